// The forced-mate levels 1, 2 and 7 to 9, the depth-11 and quicker-mate
// forms of the probe before the list, and the level-2 search of the deep
// levels after White took the black queen.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "search/search_problem_support.h"
#include "search/solve_support.h"
#include "support/positions.h"
#include "support/test_folder.h"

namespace {

constexpr const char* MATE_IN_ONE = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
// Mate in two by checks.
constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";
// Mate in three, the only key the king's step Kd7 with a discovered check.
constexpr const char* MATE_IN_THREE_BY_CHECKS = "8/8/R2K1k2/6r1/7R/Q7/8/8 w - - 0 1";
constexpr const char* LONE_KNIGHT = "8/8/8/4k3/8/8/8/K3N3 w - - 0 1";
constexpr uint16_t UNBOUNDED = 0x7ffe;
constexpr int QUICKER = 0x7fff;

using TLevelSearch = int8_t (*)(TChessboard&, uint16_t);

template <int L, int D>
int8_t Search(TChessboard& position, uint16_t moves) {
  return position.FindForcedMate<TForcedMateCell{L, 0, 0, 1, 0, D}>(moves);
}

TEST(ForcedMateLevels, AQuietMoveThatStalematesIsNoMateAtEveryLevelThatPlaysQuietMoves) {
  // Bb6 stalemates; no other move mates in two or three moves.
  const TLevelSearch searches[] = {Search<1, 9>,  Search<2, 9>,  Search<1, QUICKER>, Search<2, QUICKER>,
                                   Search<7, 11>, Search<8, 11>, Search<9, 11>,      Search<9, QUICKER>};
  for (TLevelSearch search : searches) {
    TSearchProblem stalemate("k7/2K5/8/8/3B4/8/8/8 w - - 0 1", 5);
    EXPECT_EQ(search(stalemate.Root(), 3), 0);
  }
}

// Every cell of the table runs: under word 0 it proves the mate in two by
// checks that level 0 finds too, the mate in three whose probe falls short so
// that the white move loop proves it, and nothing where White has a lone
// knight; the thread's level is the caller's afterwards.
TEST(ForcedMateLevels, EveryLevelAndFormFindsAMateByChecksAndLeavesTheLevelAsItWas) {
  struct TCase {
    const char* fen;
    uint16_t plies, whiteMoves;
    int8_t expected;
  };
  const TCase cases[] = {
      {MATE_IN_TWO, 7, UNBOUNDED, 1},
      {MATE_IN_THREE_BY_CHECKS, 5, 3, 1},
      {LONE_KNIGHT, 7, UNBOUNDED, 0},
  };
  const TTempWorkingDirectory logsFolder;  // the logging cells write their lines into the current folder
  for (const TForcedMateCellEntry& entry : ForcedMateCells()) {
    for (const TCase& c : cases) {
      TCellProblem problem(c.fen, c.plies, 2);
      TChessboard& root = problem.Root();
      root.m_SpecialHeuristics = 0;
      root.m_HeurParams = root.ComputeHeurParams();
      root.m_pSearchData->m_chVerifyHeuristics = int8_t(entry.m_Cell.m_nVerify);
      root.m_pSearchData->m_nFFMLevel = 8;
      EXPECT_EQ(entry(root, c.whiteMoves), c.expected) << ForcedMateCellName(entry.m_Cell) << ": " << c.fen;
      EXPECT_EQ(root.m_pSearchData->m_nFFMLevel, 8) << ForcedMateCellName(entry.m_Cell);
    }
  }
}

struct TChoiceCase {
  const char* m_sName;
  int m_nForm;
  uint16_t m_nDepth, m_nPlies, m_nRootPlies;
  int16_t m_shQuickerMateDepth;
  std::optional<TForcedMateProbe> m_Probe;
};

constexpr uint16_t FAR = 0x7ffd;  // the forced-mate depth of every live call
constexpr uint16_t ALL = FORCED_MATE_PROBE_ALL_PLIES;

const TChoiceCase CHOICE_CASES[] = {
    {"depth 11, 11 plies below 13", 11, FAR, 11, 13, -1, TForcedMateProbe{9, 9}},
    {"depth 11, 11 plies below 15", 11, FAR, 11, 15, -1, TForcedMateProbe{11, 11}},
    {"depth 11, 10 plies", 11, FAR, 10, 15, -1, TForcedMateProbe{11, 10}},
    {"depth 11, 14 plies: never 13", 11, FAR, 14, 15, -1, TForcedMateProbe{11, 11}},
    {"depth 11, forced-mate depth 9", 11, 9, 14, 15, -1, TForcedMateProbe{7, 7}},
    {"quicker mate in one", QUICKER, FAR, 17, 19, 1, TForcedMateProbe{1, 1}},
    {"quicker mate of 10 plies at 15", QUICKER, FAR, 15, 17, 10, TForcedMateProbe{10, 10}},
    {"quicker mate of 31 plies at 19: no probe", QUICKER, FAR, 19, 21, 31, TForcedMateProbe{19, 19}},
    {"quicker mate of 31 plies at 17: all of them", QUICKER, FAR, 17, 21, 31, TForcedMateProbe{17, 17}},
    {"quicker mate of 0: no probe", QUICKER, FAR, 17, 21, 0, TForcedMateProbe{0, 0}},
    {"unset, 13 plies: every ply left", QUICKER, FAR, 13, 15, -1, TForcedMateProbe{ALL, 13}},
    {"unset, 11 plies below 13: as the depth-9 form", QUICKER, FAR, 11, 13, -1, TForcedMateProbe{9, 9}},
    {"unset, forced-mate depth 15", QUICKER, 15, 21, 23, -1, TForcedMateProbe{11, 11}},
    {"depth 9, 11 plies below 15", 9, FAR, 11, 15, -1, TForcedMateProbe{11, 11}},
    {"depth 9, 17 plies: the position decides", 9, FAR, 17, 19, -1, std::nullopt},
    // At 11 plies left every form reaches 11 plies only above 13 at the root.
    {"depth 9, 11 plies at 14", 9, FAR, 11, 14, -1, TForcedMateProbe{11, 11}},
    {"depth 9, 11 plies at 13", 9, FAR, 11, 13, -1, TForcedMateProbe{9, 9}},
    {"depth 11, 11 plies at 14", 11, FAR, 11, 14, -1, TForcedMateProbe{11, 11}},
    {"unset, 11 plies at 14", QUICKER, FAR, 11, 14, -1, TForcedMateProbe{11, 11}},
    // The depth-11 form below 11 plies: its probe, credited the plies left.
    {"depth 11, 7 plies", 11, FAR, 7, 15, -1, TForcedMateProbe{11, 7}},
    // Near the forced-mate depth: two plies less, the plies left or 11.
    {"depth 9, forced-mate depth 13", 9, 13, 21, 23, -1, TForcedMateProbe{11, 11}},
    {"depth 9, forced-mate depth 7", 9, 7, 9, 11, -1, TForcedMateProbe{5, 5}},
    {"depth 9, forced-mate depth 15, 4 plies", 9, 15, 4, 11, -1, TForcedMateProbe{4, 4}},
    // A quicker-mate depth holds at any forced-mate depth: the smaller of it
    // and the plies left, which the probe table maps (4: the 3-ply probe).
    {"quicker mate of 4 at 9", QUICKER, FAR, 9, 11, 4, TForcedMateProbe{4, 4}},
    {"quicker mate of 4 near the forced-mate depth", QUICKER, 7, 9, 11, 4, TForcedMateProbe{4, 4}},
    {"quicker mate of 2", QUICKER, FAR, 21, 23, 2, TForcedMateProbe{2, 2}},
    {"quicker mate of 5 at 21", QUICKER, FAR, 21, 23, 5, TForcedMateProbe{5, 5}},
    {"quicker mate of 25 at 21: no probe", QUICKER, FAR, 21, 23, 25, TForcedMateProbe{21, 21}},
    {"quicker mate of 21 at 21: no probe", QUICKER, FAR, 21, 23, 21, TForcedMateProbe{21, 21}},
    {"depth 11, 9 plies: its probe, bound 9", 11, FAR, 9, 15, -1, TForcedMateProbe{11, 9}},
    {"quicker mate of 25 at 17", QUICKER, FAR, 17, 19, 25, TForcedMateProbe{17, 17}},
    {"quicker mate of 0 near the forced-mate depth", QUICKER, 7, 9, 11, 0, TForcedMateProbe{0, 0}},
    {"unset, 21 plies: every ply left", QUICKER, FAR, 21, 23, -1, TForcedMateProbe{ALL, 21}},
    {"depth 9, forced-mate depth 15, 15 plies", 9, 15, 15, 17, -1, TForcedMateProbe{11, 11}},
    {"depth 11, forced-mate depth 7, 21 plies", 11, 7, 21, 23, -1, TForcedMateProbe{5, 5}},
    {"depth 11, 21 plies: eleven of them", 11, FAR, 21, 23, -1, TForcedMateProbe{11, 11}},
    // Three moves asked at nine plies: three plies; eight asked: the near
    // rule's eleven at 21 plies, the plies left at 10.
    {"depth 9, forced-mate depth 5, 9 plies", 9, 5, 9, 11, -1, TForcedMateProbe{3, 3}},
    {"depth 11, forced-mate depth 15, 21 plies", 11, 15, 21, 23, -1, TForcedMateProbe{11, 11}},
    {"depth 11, forced-mate depth 15, 10 plies", 11, 15, 10, 23, -1, TForcedMateProbe{10, 10}},
    {"quicker mate of 9 at 21", QUICKER, FAR, 21, 23, 9, TForcedMateProbe{9, 9}},
    {"quicker mate of 4 at 7", QUICKER, FAR, 7, 9, 4, TForcedMateProbe{4, 4}},
    // The other forms with three moves asked, and the depth-9 form with
    // eight at 21 plies: the three-ply probe, and eleven plies.
    {"depth 11, forced-mate depth 5", 11, 5, 13, 15, -1, TForcedMateProbe{3, 3}},
    {"unset, forced-mate depth 5", QUICKER, 5, 13, 15, -1, TForcedMateProbe{3, 3}},
    {"depth 9, forced-mate depth 15, 21 plies", 9, 15, 21, 23, -1, TForcedMateProbe{11, 11}},
    {"depth 9, forced-mate depth 9 at 9 plies", 9, 9, 9, 11, -1, TForcedMateProbe{7, 7}},
    // The probe table runs the 11-ply probe for 12; the mate is credited 12.
    {"quicker mate of 12 at 15", QUICKER, FAR, 15, 17, 12, TForcedMateProbe{12, 12}},
};

TEST(ForcedMateForms, TheProbeBeforeTheListByTheNumbers) {
  for (const TChoiceCase& c : CHOICE_CASES) {
    const auto probe =
        ChooseForcedMateProbe(c.m_nForm, c.m_nDepth, c.m_nPlies, c.m_nRootPlies, c.m_shQuickerMateDepth);
    ASSERT_EQ(probe.has_value(), c.m_Probe.has_value()) << c.m_sName;
    if (!probe) continue;
    EXPECT_EQ(probe->m_nBound, c.m_Probe->m_nBound) << c.m_sName;
    EXPECT_EQ(probe->m_nPlies, c.m_Probe->m_nPlies) << c.m_sName;
  }
}

struct TProbeCase {
  const char* m_sName;
  TLevelSearch m_Search;
  const char* m_sFEN;
  uint16_t m_nRootPlies, m_nPlies;
  int16_t m_shQuickerMateDepth;
  uint16_t m_nStored;
};

const TProbeCase PROBE_CASES[] = {
    {"depth 11 below 13", Search<7, 11>, MATE_IN_TWO, 13, 11, -1, 9},
    {"depth 11 at 14 plies", Search<9, 11>, MATE_IN_TWO, 15, 14, -1, 11},
    {"depth 11 below 15, level 2", Search<2, 11>, MATE_IN_TWO, 15, 11, -1, 11},
    {"depth 11 below 13, level 3", Search<3, 11>, MATE_IN_TWO, 13, 11, -1, 9},
    {"quicker mate in one, level 3", Search<3, QUICKER>, MATE_IN_ONE, 13, 11, 1, 1},
    {"quicker mate of 10 at 15, level 0", Search<0, QUICKER>, MATE_IN_TWO, 17, 15, 10, 10},
    {"quicker mate of 31 at 17, level 3", Search<3, QUICKER>, MATE_IN_TWO, 19, 17, 31, 17},
    {"unset at 13 plies, level 8", Search<8, QUICKER>, MATE_IN_TWO, 15, 13, -1, 13},
};

// The probe settles the node before any list is built, and the mate goes to
// the register within the plies of the probe.
TEST(ForcedMateForms, TheProbeSettlesTheNodeBeforeItsList) {
  for (const TProbeCase& c : PROBE_CASES) {
    TSearchProblem problem(c.m_sFEN, c.m_nRootPlies, 1);
    problem.Problem().m_shLookForQuickerMateDepth = c.m_shQuickerMateDepth;
    TChessboard& node = problem.Root();
    node.m_nMoves = c.m_nPlies;
    TSearchData& data = *node.m_pSearchData;
    data.m_aMoveCount[c.m_nPlies] = 0xee;
    EXPECT_EQ(c.m_Search(node, UNBOUNDED), 1) << c.m_sName;
    EXPECT_EQ(data.m_aMoveCount[c.m_nPlies], 0xee) << c.m_sName;
    EXPECT_EQ(node.LookupInTempRegister(c.m_nStored, c.m_nStored), REGISTER_MATE) << c.m_sName;
  }
}

TEST(ForcedMateForms, AQuickerMateDepthThatMapsToNoProbeLeavesTheNodeToItsList) {
  for (int16_t depth : {int16_t(0), int16_t(31)}) {
    TSearchProblem problem(MATE_IN_TWO, 21, 1);
    problem.Problem().m_shLookForQuickerMateDepth = depth;
    TChessboard& node = problem.Root();
    node.m_nMoves = 19;
    node.m_pSearchData->m_aMoveCount[19] = 0xee;
    EXPECT_EQ((Search<3, QUICKER>(node, UNBOUNDED)), 1) << depth;
    EXPECT_NE(node.m_pSearchData->m_aMoveCount[19], 0xee) << depth;
  }
}

// The heuristics fallback of the deep levels' roots: the shallow endings
// alone within three plies; beyond them no probe of its own, straight to its
// list, whose replies the searches of the depth it names settle. The
// thread's level stays the caller's.
TEST(ForcedMateForms, TheFallbackProbesNothingAtItsOwnNode) {
  struct TCase {
    const char* fen;
    uint16_t plies;
    int8_t expected;
    bool bListBuilt;
  };
  const TCase cases[] = {
      {MATE_IN_TWO, 11, 1, true},
      {MATE_IN_TWO, 3, 1, false},  // the three-ply test
      {MATE_IN_TWO, 1, 0, false},  // the mate in one alone
      {MATE_IN_ONE, 1, 1, false},
  };
  for (const TLevelSearch search : {Search<2, -11>, Search<2, -QUICKER>}) {
    for (const TCase& c : cases) {
      TSearchProblem problem(c.fen, 13, 1);
      TChessboard& node = problem.Root();
      node.m_nMoves = c.plies;
      TSearchData& data = *node.m_pSearchData;
      data.m_nFFMLevel = 9;
      data.m_aMoveCount[c.plies] = 0xee;
      EXPECT_EQ(search(node, 0x7fff), c.expected) << c.fen << " " << c.plies;
      EXPECT_EQ(data.m_aMoveCount[c.plies] != 0xee, c.bListBuilt) << c.fen << " " << c.plies;
      EXPECT_EQ(data.m_nFFMLevel, 9);
    }
  }
}

// The level-2 search after White took the black queen. The node is handed
// an empty list, so only the side search, which builds its own list, can
// prove the mate.
class LevelTwoSideSearch : public ::testing::Test {
 protected:
  // Qxe4 takes the queen, b6, then White mates on the back rank.
  static constexpr const char* QUEEN_TAKEN = "6k1/1p6/6K1/8/4q3/8/8/R6Q w - - 0 1";
  static constexpr const char* ROOK_TAKEN = "6k1/1p6/6K1/8/4r3/8/8/R6Q w - - 0 1";

  int8_t SearchNode(const char* fen, bool bFallback) { return SearchNode(fen, 7, {"h1e4", "b7b6"}, bFallback); }

  // The node five plies from the end after the line; searchRootAbove: the
  // plies from the node up to the root of its search, when not the line's.
  int8_t SearchNode(const char* fen, uint16_t rootPlies, std::initializer_list<const char*> line, bool bFallback,
                    uint16_t searchRootAbove = 0) {
    m_pProblem = std::make_unique<TSearchProblem>(fen, rootPlies, 1);
    m_pProblem->Problem().m_shLookForQuickerMateDepth = 0;  // no probe before the list
    TChessboard& node = PlayVariantLine(m_pProblem->Root(), line);
    if (searchRootAbove != 0) node.m_nRootMoves = uint16_t(node.m_nMoves + searchRootAbove);
    TSearchData& data = *node.m_pSearchData;
    data.m_bHeuristicsFallback = bFallback;
    data.m_nFFMLevel = 8;
    data.m_pRootCandidates = &m_NoMove;
    data.m_nRootCandidates = 0;
    data.m_nRootListMode = 1;
    const int8_t result = node.FindForcedMate<TForcedMateCell{8, 0, 0, 1, 0, QUICKER}>(3);
    EXPECT_EQ(data.m_nFFMLevel, 8);
    EXPECT_EQ(data.m_nRootListMode, 0);
    return result;
  }

  std::unique_ptr<TSearchProblem> m_pProblem;
  TMove m_NoMove{};
};

TEST_F(LevelTwoSideSearch, RunsAfterTheQueenCaptureWithTheFallbackOn) {
  EXPECT_EQ(SearchNode(QUEEN_TAKEN, true), 1);
  EXPECT_EQ(SearchNode(QUEEN_TAKEN, false), 0) << "no side search without the fallback";
  EXPECT_EQ(SearchNode(ROOK_TAKEN, true), 0) << "no side search after a rook capture";
}

// The side search runs with the thread's level as it found it: the white
// nodes of its probes report the current line and see level 8, as do those
// of the node's own probe.
std::vector<uint8_t> g_LevelsSeen;

TEST_F(LevelTwoSideSearch, SeesTheLevelOfTheNodeThroughout) {
  // Rxb2 takes the queen, b6: no mate within eleven plies.
  constexpr const char* FAR_FROM_MATE = "8/1p6/8/3k4/8/8/1q6/1R5K w - - 0 1";
  std::vector<size_t> reports;
  const TCurrentLineHook previous = CurrentLineHook.exchange([](TChessboard* position, const char*, const TChessboard*) {
    g_LevelsSeen.push_back(position->m_pSearchData->m_nFFMLevel);
  });
  for (const bool bFallback : {false, true}) {
    g_LevelsSeen.clear();
    m_pProblem = std::make_unique<TSearchProblem>(FAR_FROM_MATE, 13, 1);
    m_pProblem->Problem().m_shLookForQuickerMateDepth = 9;
    TChessboard& node = PlayVariantLine(m_pProblem->Root(), {"b1b2", "b7b6"});
    TSearchData& data = *node.m_pSearchData;
    data.m_bHeuristicsFallback = bFallback;
    data.m_nFFMLevel = 8;
    data.m_pRootCandidates = &m_NoMove;
    data.m_nRootCandidates = 0;
    data.m_nRootListMode = 1;
    EXPECT_EQ((node.FindForcedMate<TForcedMateCell{8, 0, 0, 1, 0, QUICKER}>(UNBOUNDED)), 0);
    EXPECT_EQ(data.m_nFFMLevel, 8);
    for (uint8_t level : g_LevelsSeen) EXPECT_EQ(level, 8);
    reports.push_back(g_LevelsSeen.size());
  }
  CurrentLineHook.store(previous);
  EXPECT_GT(reports[0], 0u);
  EXPECT_GT(reports[1], reports[0]) << "the side search probed too";
}

TEST_F(LevelTwoSideSearch, NotAfterTakingAQueenPromotedOnTheLine) {
  constexpr const char* PROMOTING = "6k1/1p6/6K1/8/8/8/4p3/R6Q w - - 0 1";
  EXPECT_EQ(SearchNode(PROMOTING, 9, {"a1a2", "e2e1q", "h1e1", "b7b6"}, true), 0);
  EXPECT_EQ(SearchNode(PROMOTING, 9, {"a1a2", "e2e1r", "h1e1", "b7b6"}, true), 0) << "a rook";
  // Two plies below the root of its search the queen's origin is not asked.
  EXPECT_EQ(SearchNode(PROMOTING, 9, {"a1a2", "e2e1q", "h1e1", "b7b6"}, true, 2), 1) << "the capture a root move";
  EXPECT_EQ(SearchNode("6k1/1p6/6K1/8/8/8/4q3/R6Q w - - 0 1", 9, {"a1a2", "e2e1", "h1e1", "b7b6"}, true), 1)
      << "a queen that was there from the start";
  EXPECT_EQ(SearchNode(PROMOTING, 9, {"a1a2", "e2e1q", "h1e1", "b7b6"}, true, 3), 0) << "three plies: asked";
}

}  // namespace
