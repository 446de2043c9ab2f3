// The screened short mate probes: quick answers for the scoring of White's
// candidate moves. They share the body of the shortcut searches
// (shortcut_searches.cpp); here stand their entries and the test over every
// black reply.

#include "board/search_data.h"

bool TChessboard::HasScreenedMateWithinFivePlies() { return FindShortMateWithin<5, TShortMateSearch::ScreenedProbe>(); }
bool TChessboard::HasScreenedMateWithinSevenPlies() { return FindShortMateWithin<7, TShortMateSearch::ScreenedProbe>(); }

bool TChessboard::DoesEveryBlackReplyAllowQuickMate() {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  // Below five plies the five-ply probe is the capped three-ply test itself.
  return SweepListedBlackReplies(*this, count, replies, [](TChessboard& child, const TMove&) {
           return child.HasWhiteMateInOne() || (child.m_nMoves > 1 && child.HasMateWithinThreePliesCapped()) ||
                  (child.m_nMoves >= 5 && child.HasScreenedMateWithinFivePlies());
         }) != TReplySweep::Failed;
}
