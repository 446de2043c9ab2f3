// The depth-9 form's choice of its probe by the position, and the test of
// a black queen checking the white king that it weighs.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "board/record/search_data.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "search/forced_mate/probe_choice.h"
#include "search/instances/ffm_cells.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

using forced_mate::CanWinCheckingQueen;
using forced_mate::ChooseProbePliesByPosition;

constexpr TSpecialHeuristics ROOKS_ONLY = SH_SWEEPINGWHITEROOK;

// The black queen on e8 checks the white king on e1 down the file; a white
// pawn on d7 attacks it.
constexpr const char* PAWN_TAKES = "4q2k/3P2pp/8/8/8/8/8/4K3 w - - 0 1";

TEST(CheckingQueen, WonByTheCheapestAttackerTheKingOrAnExchange) {
  struct TCase {
    const char* name;
    const char* fen;
    const char* queen;
    TSpecialHeuristics word;
    bool expected;
  };
  const TCase cases[] = {
      {"a pawn attacks it", PAWN_TAKES, "e8", 0, true},
      {"nothing attacks it", "4q2k/6pp/8/8/8/8/8/4K3 w - - 0 1", "e8", 0, false},
      // Under the sweeping rook's rule only rooks win the queen.
      {"a pawn, only rooks counting", PAWN_TAKES, "e8", ROOKS_ONLY, false},
      {"a pawn and a rook, only rooks counting", "R3q2k/3P2pp/8/8/8/8/8/4K3 w - - 0 1", "e8", ROOKS_ONLY, true},
      // The king alone takes a queen that nothing guards.
      {"the king, the black king far", "7k/8/8/8/8/8/4q3/4K3 w - - 0 1", "e2", 0, true},
      {"the king, the black king beside the queen", "8/8/8/8/8/4k3/4q3/4K3 w - - 0 1", "e2", 0, false},
      {"the king, the black king two squares off", "8/8/8/8/4k3/8/4q3/4K3 w - - 0 1", "e2", 0, true},
      // A rook on the queen's rank takes it, unless the bishop on a5 pins
      // the rook to its king.
      {"a rook", "7k/8/8/8/1R2q3/8/8/4K3 w - - 0 1", "e4", 0, true},
      {"a pinned rook", "7k/8/8/b7/1R2q3/8/8/4K3 w - - 0 1", "e4", 0, false},
      {"the king, a knight guards", "7k/8/8/8/8/2n5/4q3/4K3 w - - 0 1", "e2", 0, false},
      // A knight takes it beside the black king too, unless pinned to its king.
      {"a knight, the black king beside", "8/8/8/8/8/4k3/4q3/2N1K3 w - - 0 1", "e2", 0, true},
      {"a pinned knight, the black king beside", "8/8/8/8/8/4k3/4q3/r1N1K3 w - - 0 1", "e2", 0, false},
      // The bishop on d3 is pinned to its king on h7 by the bishop on b1;
      // pinned or not it guards e2 against the king.
      {"the king, a pinned bishop guards", "8/7k/8/8/8/3b4/4q3/1B2K3 w - - 0 1", "e2", 0, false},
      // The white queen alone against the checking queen: unguarded, won
      // unless the black king stands beside it.
      {"a queen, nothing guards", "7k/8/8/Q3q3/8/8/8/4K3 w - - 0 1", "e5", 0, true},
      {"a queen, the black king beside", "8/8/5k2/Q3q3/8/8/8/4K3 w - - 0 1", "e5", 0, false},
      // One free attacker against a guard: no exchange wins it.
      {"a queen, a knight guards", "7k/8/8/Q3q3/2n5/8/8/4K3 w - - 0 1", "e5", 0, false},
      // Two white queens against a rook's guard: the exchange loses White's
      // queen for a rook; against a queen's guard it comes out even.
      {"two queens, a rook guards", "1k2r3/8/8/Q3q2Q/8/8/8/4K3 w - - 0 1", "e5", 0, false},
      {"two queens, a queen guards", "1k2q3/8/8/Q3q2Q/8/8/8/4K3 w - - 0 1", "e5", 0, true},
      {"two queens, a queen guards, the black king beside", "4q3/8/5k2/Q3q2Q/8/8/8/4K3 w - - 0 1", "e5", 0,
       false},
      {"three queens, a queen guards, the black king beside", "4q3/8/5k2/Q3q2Q/8/8/1Q6/4K3 w - - 0 1", "e5", 0,
       true},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, 15, 1);
    TChessboard& node = problem.Root();
    ASSERT_EQ(node.m_WhiteKingChecker, SquareOf(c.queen)) << c.name;
    node.m_SpecialHeuristics = c.word;
    std::array<TFigureCode, 64> before;
    std::copy(node.m_Board.begin(), node.m_Board.end(), before.begin());
    EXPECT_EQ(CanWinCheckingQueen(node, SquareOf(c.queen)), c.expected) << c.name;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), node.m_Board.begin())) << c.name;
  }
}

TEST(ProbeChoiceByPosition, TheFirstRuleThatHoldsChoosesTheBound) {
  struct TCase {
    const char* name;
    const char* fen;
    uint16_t rootPlies;
    std::initializer_list<const char*> line;  // played from the root to the node
    bool bListMatch;
    uint16_t expected;
  };
  constexpr const char* QUIET = "7k/8/8/8/8/8/8/R3K3 w - - 0 1";
  constexpr const char* QUEEN_ON_A2 = "7k/8/8/8/8/8/q7/R3K3 w - - 0 1";
  const TCase cases[] = {
      {"nothing of note", QUIET, 15, {}, false, 9},
      {"the list reaches further", QUIET, 15, {}, true, 13},
      {"nine plies left, whatever else", QUIET, 9, {}, true, 9},
      {"the last black queen taken", QUEEN_ON_A2, 15, {"a1a2", "h8g8"}, false, 13},
      {"a queen taken, another left", "7k/8/8/7q/8/8/q7/R3K3 w - - 0 1", 15, {"a1a2", "h8g8"}, false, 9},
      {"a checking queen that can be won", PAWN_TAKES, 15, {}, false, 13},
      {"a checking queen that cannot", "4q2k/6pp/8/8/8/8/8/4K3 w - - 0 1", 15, {}, false, 11},
      {"a knight's check", "7k/8/8/8/8/3n4/8/4K3 w - - 0 1", 15, {}, false, 11},
      {"a double check", "7k/8/8/8/8/3n4/8/r3K3 w - - 0 1", 15, {}, false, 11},
      // At White's second move the black king's step out of the corner.
      {"the king left the corner", QUIET, 15, {"a1a2", "h8g7"}, false, 11},
      {"the king stayed on the edge", QUIET, 15, {"a1a2", "h8h7"}, false, 9},
      {"the king left the a8 corner", "k7/8/8/8/8/8/8/4K2R w - - 0 1", 15, {"h1h2", "a8b7"}, false, 11},
      {"the king stayed on the a-file", "k7/8/8/8/8/8/8/4K2R w - - 0 1", 15, {"h1h2", "a8a7"}, false, 9},
      {"the king left the corner later", QUIET, 17, {"a1a2", "h8g8", "a2a3", "g8h8", "a3a4", "h8g7"}, false, 9},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, c.rootPlies, 1);
    TChessboard& node = c.line.size() == 0 ? problem.Root() : PlayVariantLine(problem.Root(), c.line);
    EXPECT_EQ(ChooseProbePliesByPosition(node, c.bListMatch), c.expected) << c.name;
  }
}

// Rh8 cuts the black king off on its rank: a mate in six that no probe of
// nine plies sees, and no check begins. The depth-9 cells of level 0 find
// it only where the line-move probe follows the failed 9-ply probe, above
// 15 plies left, and store it within 11 plies.
TEST(ProbeChoiceByPosition, TheLineMoveProbeFollowsOnlyAboveFifteenPlies) {
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(0)) {
    const auto [level, verify, log, probe, cap, depth] = row.m_Cell;
    if (depth != FFM_DEPTH_BY_POSITION || log != 0) continue;
    for (const uint16_t plies : {uint16_t(15), uint16_t(16), uint16_t(17)}) {
      const std::string name = "verify " + std::to_string(verify) + " probe " + std::to_string(probe) + " cap " +
                               std::to_string(cap) + " at " + std::to_string(plies);
      TSearchProblem problem("2k5/8/K7/8/8/8/8/7R w - - 0 1", 17, 1);
      TChessboard& node = problem.Root();
      node.m_nMoves = plies;
      const bool bLineProbe = plies > 15;
      EXPECT_EQ(row(node, 0x7ffe), bLineProbe ? 1 : 0) << name;
      EXPECT_EQ(node.LookupInTempRegister(11, 11), bLineProbe && probe ? REGISTER_MATE : REGISTER_UNKNOWN) << name;
    }
  }
}

// The probe table: no probe at 0; the mate in one at 1 and 2; from 3 to 18
// the probe of the odd depth at most k; none from 19 up. Probed on mates in
// one, two and three with room for every depth.
TEST(ProbeTable, EachBoundRunsTheProbeOfItsOddDepth) {
  struct TCase {
    const char* fen;
    uint16_t matePlies;
  };
  const TCase cases[] = {
      {"k7/8/1K6/8/8/8/8/7R w - - 0 1", 1},
      {"3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1", 3},
      {"8/8/R2K1k2/6r1/7R/Q7/8/8 w - - 0 1", 5},
  };
  for (const TCase& c : cases) {
    for (uint16_t k = 0; k <= 21; ++k) {
      TSearchProblem problem(c.fen, 21, 1);
      TChessboard& node = problem.Root();
      node.m_SpecialHeuristics = 0;
      node.m_HeurParams = node.ComputeHeurParams();
      const uint16_t depth = k <= 2 ? 1 : uint16_t(k - (k % 2 == 0));
      const bool bExpected = k >= 1 && k <= 18 && depth >= c.matePlies;
      EXPECT_EQ(node.FindMateByIterativeDeepeningWithin(k), bExpected) << c.fen << " at " << k;
    }
  }
}

}  // namespace
