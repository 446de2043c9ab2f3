// The twin cells of forced_mate_twins_test.cpp on a wider table of nodes:
// deeper nodes, probes that settle the node before its list, nodes without
// a mate, and for the register-probe and cap twins a quicker-mate depth
// that leaves the quicker-mate form to its move loop.

#include <gtest/gtest.h>

#include "app/settings.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "support/scoped_setting.h"

namespace {

using namespace twin_nodes;

constexpr uint16_t UNBOUNDED = 0x7ffe;
constexpr int16_t UNSET = -1;

constexpr const char* KNIGHT_CHECKS = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";

TEST(ForcedMateTwinsWide, WithoutTheRegisterProbeTheSameAnswersBelowTenRootPlies) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  const std::initializer_list<TTwinNode> nodes = {
      {MATE_IN_TWO, 5, 9, 2},          {MATE_IN_THREE, 7, 9, UNBOUNDED}, {QUIET_KEY, 7, 9, 4},
      {STALEMATE, 7, 9, UNBOUNDED},    {KNIGHT_CHECKS, 7, 9, UNBOUNDED}, {NO_CHECKS, 5, 7, UNBOUNDED}};
  for (const int16_t quickerMateDepth : {UNSET, int16_t(3)})
    ExpectTwinsAlike(RegisterProbeTwinOf, nodes, quickerMateDepth, 360);
}

TEST(ForcedMateTwinsWide, TheQueenMoveCapChangesNothingUpToFiveMoves) {
  const std::initializer_list<TTwinNode> nodes = {
      {MATE_IN_THREE, 9, 13, 5}, {MATE_IN_THREE, 5, 11, 3}, {STALEMATE, 9, 11, 5},
      {KNIGHT_CHECKS, 9, 11, 5}, {NO_CHECKS, 9, 11, 5}};
  for (const int16_t quickerMateDepth : {UNSET, int16_t(3)})
    ExpectTwinsAlike(QueenMoveCapTwinOf, nodes, quickerMateDepth, 360);
}

TEST(ForcedMateTwinsWide, TheDepthFormsAgreeWithinFifteenPliesWithoutAQuickerMate) {
  const std::initializer_list<TTwinNode> nodes = {
      {MATE_IN_THREE, 11, 13, 3}, {MATE_IN_THREE, 15, 17, 8}, {QUIET_KEY, 5, 13, 3},
      {STALEMATE, 11, 13, 6},     {KNIGHT_CHECKS, 11, 13, 6}, {MATE_IN_TWO, 15, 17, 8}};
  ExpectTwinsAlike(DeepLevelsFormTwinOf, nodes, UNSET, 243);
  ExpectTwinsAlike(QuickerMateFormTwinOf, nodes, UNSET, 240);
}

}  // namespace
