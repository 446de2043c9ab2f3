// Where a black figure stands safe after its move: no white figure but the
// king attacks its new square, and the white king cannot take it there. The
// questions of the defence screening built on it: whether a black figure can
// step to safety, which safe black moves concern a square, and whether a
// black move threatens a white officer that White cannot save by taking the
// attacker. Every move is played in place and the record written back.

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

bool IsWhiteOfficer(TFigureCode figure) { return IsWhite(figure) && KindOf(figure) >= BISHOP && KindOf(figure) != KING; }
bool IsWhiteHeavyFigure(TFigureCode figure) { return KindOf(figure) == ROOK || KindOf(figure) == QUEEN; }

// Steps of the black figure safety questions.
bool IsBlackMoveSafeFromWhite(TChessboard& position, const TMove& move) {
  const TChessboardRestorer restorer(&position);
  position.PlayMoveInPlace(move);
  const int to = move.m_To, file = FileOf(to), rank = RankOf(to);
  if (position.IsSquareAttackedByWhiteExceptKing(file, rank)) return false;
  // The mover stands on the square, so a guard of it is another black figure.
  return SquareDistance(position.m_WhiteKing.Square(), to) > 1 || position.IsSquareAttackedByBlack(file, rank);
}

uint8_t KeepBlackMovesSafeFromWhite(TChessboard& position, TMove* pMoves, uint8_t count) {
  uint8_t kept = 0;
  for (uint8_t i = 0; i < count; ++i)
    if (IsBlackMoveSafeFromWhite(position, pMoves[i])) pMoves[kept++] = pMoves[i];
  return kept;
}

uint8_t GenerateLegalMovesOfBlackFigure(TChessboard& position, int square, TMove* pMoves) {
  const TFigureCode figure = position.m_Board[square];
  if (!IsBlack(figure) || figure == BLACK_PAWN) return 0;
  return position.FilterLegalBlackMoves(pMoves, position.GenerateBlackFigureMoves(square, pMoves));
}

}  // namespace

bool TChessboard::CanBlackFigureMoveToSafety(int file, int rank) {
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateLegalMovesOfBlackFigure(*this, MakeSquare(file, rank), moves);
  for (uint8_t i = 0; i < count; ++i)
    if (IsBlackMoveSafeFromWhite(*this, moves[i])) return true;
  return false;
}

uint8_t TChessboard::ListBlackMovesForSquare(int file, int rank, TMove* pMoves) {
  const int square = MakeSquare(file, rank);
  uint8_t count = 0;
  if (!IsBlack(m_Board[square])) {
    // The other figures' moves onto the square; the king's are not asked for.
    const uint8_t onto = GenerateLegalBlackMovesToSquare(square, pMoves);
    for (uint8_t i = 0; i < onto; ++i)
      if (pMoves[i].m_From != m_BlackKing.Square()) pMoves[count++] = pMoves[i];
  } else {
    count = GenerateLegalMovesOfBlackFigure(*this, square, pMoves);
  }
  return KeepBlackMovesSafeFromWhite(*this, pMoves, count);
}

bool TChessboard::DoesBlackMoveThreatenWhiteOfficer(int to, const TMove& move) {
  const TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  const int king = m_BlackKing.Square();
  // A mover pinned to its king attacks only along the pin line.
  const bool bPinned = ShareLine(to, king) && WouldVacatingSquareExposeBlackKing(FileOf(to), RankOf(to));
  bool bTakerChecked = false, bWhiteTakesMover = false;
  for (int target = 0; target < 64; ++target) {
    const TFigureCode figure = m_Board[target];
    if (!IsWhiteOfficer(figure) || !IsSquareAttackedByFigureAt(target, to)) continue;
    if (bPinned && !IsAlongLine(king, to, FileOf(target) - FileOf(to), RankOf(target) - RankOf(to))) continue;
    if (IsWhiteHeavyFigure(figure)) return true;
    if (!bTakerChecked) {
      bWhiteTakesMover = CanWhiteTakeOnSquare(to);
      bTakerChecked = true;
    }
    if (!bWhiteTakesMover) return true;
  }
  return false;
}
