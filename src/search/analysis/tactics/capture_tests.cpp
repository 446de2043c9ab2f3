// Whether a side could capture on a square now: the two capture tests the
// node analysis asks for many squares per call. They look at the figure on the
// square only for en passant, so the same test answers "can Black take this
// white figure", "is this black figure defended" and "does Black control this
// empty square for a capture".

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

constexpr int DOUBLE_STEP = 16;

bool IsKingNextTo(const TKingSquare& king, int square) {
  return SquareDistance(king.m_File, king.m_Rank, FileOf(square), RankOf(square)) <= 1;
}

}  // namespace

bool TChessboard::CanBlackTakeOn(int file, int rank) {
  const int target = MakeSquare(file, rank);
  const int king = m_BlackKing.Square();
  const auto kingTakes = [&] {
    return IsKingNextTo(m_BlackKing, target) &&
           !IsSquareAttackedByWhiteWithSquareEmptied(file, rank, king);
  };
  // In check from another figure (or twice) only the king's capture answers.
  if (m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != target) return kingTakes();
  if (kingTakes()) return true;
  uint8_t attacker = 0;
  if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker)) return true;
  // En passant, only right after the white pawn's double step and with Black to move.
  if (m_Board[target] != WHITE_PAWN || rank != 3 || m_LastMove.m_To != target ||
      m_LastMove.m_To - m_LastMove.m_From != DOUBLE_STEP || m_nMoves % 2 != 0)
    return false;
  for (int side : {-1, +1}) {
    const int from = target + side;
    if (!IsOnBoard(file + side, rank) || m_Board[from] != BLACK_PAWN) continue;
    const TMove capture{TSquare(from), TSquare(target - 8), 0, 0};
    if (!IsBlackEnPassantIllegal(capture)) return true;
  }
  return false;
}

bool TChessboard::CanWhiteTakeOn(int file, int rank) {
  const int target = MakeSquare(file, rank);
  const int king = m_WhiteKing.Square();
  const auto kingTakes = [&] {
    return IsKingNextTo(m_WhiteKing, target) && !IsSquareAttackedByBlackWithSquareEmptied(file, rank, king);
  };
  // A capture on the checking line blocks the check too, so it still counts.
  const uint8_t checker = m_WhiteKingChecker;
  if (checker != CHECKER_NONE && checker != target &&
      (checker == CHECKER_DOUBLE || !IsSquareBetween(target, king, checker)))
    return kingTakes();
  if (kingTakes()) return true;
  uint8_t attacker = 0;
  if (FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker)) return true;
  if (m_Board[target] != BLACK_PAWN || rank != 4 || !m_pParent || m_LastMove.m_To != target ||
      m_LastMove.m_From - m_LastMove.m_To != DOUBLE_STEP || m_nMoves % 2 != 1)
    return false;
  for (int side : {-1, +1}) {
    const int from = target + side;
    if (!IsOnBoard(file + side, rank) || m_Board[from] != WHITE_PAWN) continue;
    const TMove capture{TSquare(from), TSquare(target + 8), 0, 0};
    if (!DoesWhiteMoveExposeKing(capture)) return true;
  }
  return false;
}
