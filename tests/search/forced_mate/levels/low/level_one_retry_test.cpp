// The level-3 retry of the level-1 search: after White's knight checks came
// round in a cycle that took a black pawn, a reply that level 1 cannot mate
// is searched again at level 3, which plays the quiet move the mate needs;
// without the cycle the node's repetition flag is clear, the failed reply
// is never retried, and the node is no mate. Every level-1 cell of the
// quicker-mate form retries so, with its own switches, and gives the level
// byte back.

#include <gtest/gtest.h>

#include "search/forced_mate/cells/forced_mate_cells_support.h"

namespace {

TEST(LevelOneRetry, AFailedReplyIsRetriedAtLevelThreeOnlyAfterACaptureCycle) {
  ExpectFailedReplyRetriedAtLevelThreeAfterACaptureCycle(1);
}

}  // namespace
