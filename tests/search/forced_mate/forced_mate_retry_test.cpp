// The level-3 retry of the level-0 search: after White's knight checks came
// round in a cycle that took a black pawn, a reply that the checks alone
// cannot mate is searched again at level 3, which plays the quiet move the
// mate needs; the same position reached without the cycle is no mate at
// level 0. Every level-0 cell of the quicker-mate form retries so, with its
// own switches, and gives the level byte back.

#include <gtest/gtest.h>

#include "search/forced_mate/cells/forced_mate_cells_support.h"

namespace {

TEST(ForcedMateRetry, AfterACaptureCycleALevelZeroNodeRetriesAFailedReplyAtLevelThree) {
  ExpectFailedReplyRetriedAtLevelThreeAfterACaptureCycle(0);
}

}  // namespace
