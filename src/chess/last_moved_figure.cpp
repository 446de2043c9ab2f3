/*
 * Judges from attackers and defenders, without playing the capture, whether the side to move wins
 * the figure that just moved. An even m_nMoves means Black is to move and gets a short test;
 * White's answer first deals with checks, then weighs the attacker lists. A last move that was
 * itself a capture gives false for both sides.
 */
#include "board/board_tables.h"
#include "board/chessboard.h"
#include "board/geometry.h"

namespace {

bool CapturedOnLastMove(const TChessboard& position) {
  // Equal squares mean no figure moved; without this test the parent's board would show the
  // standing figure as captured.
  return position.m_pParent && position.m_LastMove.m_From != position.m_LastMove.m_To &&
         position.m_pParent->m_Board[position.m_LastMove.m_To] != EMPTY;
}

// The capture by the white figure on `attacker` onto target uncovers a check
// on the black king from a white line figure behind it.
bool CaptureDiscoversCheck(const TChessboard& position, int attacker, int target) {
  const int king = position.m_BlackKing.Square();
  if (position.FindLineFigureBehind(WHITE, attacker, king) == NO_SQUARE) return false;
  const bool straight = FileOf(attacker) == FileOf(king) || RankOf(attacker) == RankOf(king);
  // With a rook on e1 and the black king on e8, a knight going from e4 to d6 opens the file, while
  // a target on the e-file would keep it shut.
  const bool targetOnLine = straight ? (FileOf(attacker) == FileOf(king) ? FileOf(target) == FileOf(king)
                                                                         : RankOf(target) == RankOf(king))
                                     : ShareDiagonal(target, attacker) && ShareDiagonal(target, king);
  return !targetOnLine;
}

}  // namespace

bool TChessboard::CanSideToMoveWinLastMovedFigure() const {
  const int target = m_LastMove.m_To;
  const int file = FileOf(target), rank = RankOf(target);
  const TFigureCode figure = m_Board[target];
  if (!(m_nMoves & 1)) {
    if (figure == WHITE_KING || CapturedOnLastMove(*this)) return false;
    return !IsSquareAttackedByWhite(file, rank) && IsSquareAttackedByBlack(file, rank);
  }
  if (figure == BLACK_KING || CapturedOnLastMove(*this)) return false;

  uint8_t found;
  const uint8_t checker = m_WhiteKingChecker;
  if (checker == CHECKER_DOUBLE)
    return AreAdjacentOrEqual(target, m_WhiteKing.Square()) && !IsSquareAttackedByBlack(file, rank);
  // Another figure gives the check, so the answer turns on taking that checker. A lone taker must
  // not face any unpinned defender, king included; with two takers the black king cannot take
  // back, so he is left out.
  if (checker != CHECKER_NONE && checker != target) {
    uint8_t takers[40];
    const uint8_t count = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(checker), RankOf(checker), takers);
    if (count == 0) return false;
    if (count == 1) return !FindBlackAttackerOfSquare<King, SkipPinned>(FileOf(checker), RankOf(checker), found);
    return !FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(checker), RankOf(checker), found);
  }
  if (figure >= BLACK_BISHOP && IsSquareAttackedByUnpinnedWhitePawn(file, rank)) return true;

  uint8_t white[40];
  const uint8_t whiteCount = ListWhiteAttackersOfSquare<King, SkipPinned, XRay>(file, rank, white);
  int direct = 0;
  // Entries of 64 and above are not direct attackers, but they still count in whiteCount as
  // support behind the first capture.
  for (int i = 0; i < whiteCount; ++i) direct += white[i] < 64;
  if (direct == 0) return false;
  // Pinned defenders count here, because even a pinned figure keeps a king off the square.
  if (direct == 1 && white[0] == m_WhiteKing.Square())
    return !FindBlackAttackerOfSquare<King, MarkPinned>(file, rank, found);

  uint8_t black[40];
  const uint8_t blackCount = ListBlackAttackersOfSquare<King, MarkPinned, NoXRay>(file, rank, black);
  if (blackCount == 0) return true;
  const bool kingNextToTarget = AreAdjacentOrEqual(target, m_BlackKing.Square());
  // Black must answer the uncovered check, so other defenders do not matter. A king beside the
  // target could still take back unless White has a second attacker.
  for (int i = 0; i < whiteCount; ++i)
    if (white[i] < 64 && CaptureDiscoversCheck(*this, white[i], target)) return !kingNextToTarget || whiteCount > 1;

  int defenders = 0, defender = -1;
  for (int i = 0; i < blackCount; ++i)
    if (black[i] < 64) {
      ++defenders;
      defender = black[i];
    }
  if (defenders == 0) return true;
  if (defenders >= 2 || whiteCount == 1) return false;
  // White has a second attacker by now, so a lone king cannot take back.
  if (m_Board[defender] == BLACK_KING) return true;
  if (m_Board[defender] != BLACK_QUEEN) return false;
  if (direct < 2) return false;
  // Against a lone queen a cheap figure can take first, since the second attacker then wins the
  // queen if she takes back.
  for (int i = 0; i < whiteCount; ++i)
    if (white[i] < 64 && g_abFigureValue[KindOf(m_Board[white[i]])] <= 3) return true;
  return false;
}
