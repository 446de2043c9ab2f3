// White's promotion tactics beside the black king: a white pawn on the
// seventh rank next to the king on that rank promotes unless Black still
// has a safe move after White's quiet preparation.

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/geometry.h"

bool TChessboard::TestWhitePawnPromotionBesideBlackKing() {
  if (m_BlackKing.m_Rank != 6) return true;
  for (const int side : {-1, +1}) {
    const int file = m_BlackKing.m_File + side;
    if (file < 0 || file > 7) continue;
    const int pawn = MakeSquare(file, 6), promotion = pawn + 8;
    if (m_Board[pawn] != WHITE_PAWN || m_Board[promotion] != EMPTY || IsFigurePinnedForMove<WHITE>(pawn, promotion))
      continue;
    TLiftedFigure lifted(*this, TSquare(pawn));
    if (HasWhitePreparationLeavingBlackNoSafeMove(promotion)) return false;
  }
  return true;
}

// The pawn lifted: White takes the single black guard of the promotion
// square, or brings a guard to it, and Black has no safe move left. Two
// black guards hold the square.
bool TChessboard::HasWhitePreparationLeavingBlackNoSafeMove(int promotion) {
  const int file = FileOf(promotion), rank = RankOf(promotion);
  uint8_t guards[32];
  const uint8_t guardCount = ListBlackAttackersOfSquare<NoKing, SkipPinned, XRay>(file, rank, guards);
  if (guardCount >= 2) return false;
  auto leavesNoSafeMove = [&](TMove* pMoves, uint8_t count) {
    count = FilterLegalWhiteMoves(pMoves, count);
    for (int i = 0; i < count; ++i)
      if (!pMoves[i].PromotedKind() && !HasBlackSafeMoveAfterMove(pMoves[i])) return true;
    return false;
  };
  TMove moves[PAWN_STOP_LIST_SIZE];
  if (guardCount == 1 && leavesNoSafeMove(moves, GenerateWhiteMovesOntoSquare(TSquare(guards[0] & 63), moves)))
    return true;
  return !IsSquareAttackedByWhite(file, rank) && leavesNoSafeMove(moves, ListWhiteMovesGuardingSquare(promotion, moves));
}
