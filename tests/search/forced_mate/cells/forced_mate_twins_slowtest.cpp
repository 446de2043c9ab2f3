// The twin cells of forced_mate_twins_test.cpp on a wider table of nodes:
// deeper nodes, probes that settle the node before its list, nodes without
// a mate, and for the register-probe and cap twins a quicker-mate depth
// that leaves the quicker-mate form to its move loop.

#include <gtest/gtest.h>

#include "search/forced_mate/cells/forced_mate_cells_support.h"

namespace {

constexpr uint16_t UNBOUNDED = 0x7ffe;
constexpr int16_t UNSET = -1;

constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";
// Mate in three, the only key the king's step Kd7 with a discovered check.
constexpr const char* MATE_IN_THREE = "8/8/R2K1k2/6r1/7R/Q7/8/8 w - - 0 1";
// Mate in three whose key is quiet: level 0 never finds it.
constexpr const char* QUIET_KEY = "R7/2P3K1/6P1/8/8/8/8/6k1 w - - 0 1";
// Bb6 stalemates; no other move mates in three.
constexpr const char* STALEMATE = "k7/2K5/8/8/3B4/8/8/8 w - - 0 1";
constexpr const char* KNIGHT_CHECKS = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";
// White has no check to give: level 0's list stays empty.
constexpr const char* NO_CHECKS = "7k/8/8/8/8/8/P7/K7 w - - 0 1";

TEST(ForcedMateTwinsWide, WithoutTheRegisterProbeTheSameAnswersBelowTenRootPlies) {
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
