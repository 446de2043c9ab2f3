// Twin cells of the forced-mate search, over the whole cell table: where the
// switch that tells two cells apart cannot act, they give the same answers
// and leave the same temporary register. Without the register probe a node
// neither reads nor stores its own verdicts, which the register's gate
// refuses anyway with 9 plies or fewer at the search root; the queen-move cap
// cuts only replies that would get more than four moves; and the three depth
// forms choose the same probe within 15 plies of the forced-mate depth
// unless a quicker mate is asked. A wider table of nodes is in
// forced_mate_twins_slowtest.cpp.

#include <gtest/gtest.h>

#include "app/settings.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "support/scoped_setting.h"

namespace {

using namespace twin_nodes;

constexpr int16_t UNSET = -1;


// With three moves asked the probe falls one ply short of the mate in
// three, so the move loops prove it; with four it settles the quiet key that
// level 0's loop never finds; the stalemate fails through the lists.
TEST(ForcedMateTwins, WithoutTheRegisterProbeTheSameAnswersBelowTenRootPlies) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  ExpectTwinsAlike(RegisterProbeTwinOf,
                   {{MATE_IN_THREE, 5, 7, 3}, {QUIET_KEY, 7, 9, 4}, {STALEMATE, 5, 9, 3}}, UNSET, 360);
}

// Above nine root plies, so both twins store.
TEST(ForcedMateTwins, TheQueenMoveCapChangesNothingUpToFiveMoves) {
  ExpectTwinsAlike(QueenMoveCapTwinOf, {{MATE_IN_TWO, 9, 11, 5}, {QUIET_KEY, 5, 11, 3}, {STALEMATE, 5, 11, 3}},
                   3, 360);
}

TEST(ForcedMateTwins, TheDepthFormsAgreeWithinFifteenPliesWithoutAQuickerMate) {
  const std::initializer_list<TTwinNode> nodes = {
      {MATE_IN_THREE, 5, 13, 3}, {QUIET_KEY, 13, 15, 4}, {NO_CHECKS, 13, 15, 8}};
  ExpectTwinsAlike(DeepLevelsFormTwinOf, nodes, UNSET, 243);
  ExpectTwinsAlike(QuickerMateFormTwinOf, nodes, UNSET, 240);
}

}  // namespace
