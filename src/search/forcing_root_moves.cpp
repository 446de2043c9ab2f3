/*
 * Counts the listed white moves that give check or threaten mate, trying each on a child copy; a
 * check spares both threat probes.
 */
#include "search/side_move_lists.h"

uint8_t TChessboard::CountForcingRootMoves(uint8_t count, TMove* moves) {
  uint8_t forcing = 0;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    const bool bCheck = child.m_BlackKingChecker != CHECKER_NONE;
    if (bCheck || child.DoesWhiteThreatenMateInOne2() || child.DoesWhiteThreatenMateAfterBlackPass()) ++forcing;
  }
  return forcing;
}
