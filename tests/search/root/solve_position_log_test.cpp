/*
 * Runs the root driver with its search log switched on, reads the log back, and then checks small
 * move-list helpers. A fixture moves each log test into a temporary folder, so that the file the
 * driver writes is found there and removed afterwards. The tests also follow m_pLogFile in the
 * root's search data, which must be set during a run and null once the driver has returned.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "board/record/search_data.h"
#include "search/current_line.h"
#include "search/root/solve_position.h"
#include "search/solve_support.h"
#include "support/positions.h"

namespace {

// Runs in a folder of its own: the search logs go to the current folder.
class SolveWithLog : public ::testing::Test {
 protected:
  // The old folder is remembered before the switch, because TearDown has to return to it. The seed
  // and the test name in the path keep the folders of different tests apart.
  void SetUp() override {
    m_Previous = std::filesystem::current_path();
    m_Folder = std::filesystem::temp_directory_path() /
               ("corvanel-solve-log-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_Folder);
    std::filesystem::current_path(m_Folder);
  }
  void TearDown() override {
    // Leave the folder before deleting it: some platforms refuse to remove a current directory.
    std::filesystem::current_path(m_Previous);
    std::filesystem::remove_all(m_Folder);
  }

  // A log that cannot be opened gives an empty vector, so a missing file shows up as a line that
  // is not found.
  static std::vector<std::string> LogLines(const TSearchProblem& search) {
    const TChessboard& root = const_cast<TSearchProblem&>(search).Root();
    std::ifstream file(
        SearchLogFileName(const_cast<TSearchProblem&>(search).Problem().m_nId, root.m_pSearchData->m_shWorkerId));
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path m_Previous, m_Folder;
};

// The black bishop e7 guards h4: a white rook leaving the first rank for it
// is pruned by SH_SWEEPINGWHITEROOK at the root in the pass of the heuristics.
constexpr const char* SWEEPING_ROOK = "k7/4b3/1K6/8/8/8/8/7R w - - 0 1";

TEST_F(SolveWithLog, ARootMovePrunedByAHeuristicIsLoggedAsRootLineAndDoubtfulLine) {
  TSearchProblem search(SWEEPING_ROOK, 3);
  TChessboard& root = search.Root();
  root.m_SpecialHeuristics = SH_SWEEPINGWHITEROOK;
  root.m_HeurParams = root.ComputeHeurParams();
  EXPECT_TRUE(SolveKeys(search, false, true).contains("h1h8"));
  EXPECT_EQ(root.m_pSearchData->m_pLogFile, nullptr) << "the driver closed its log";

  const std::vector<std::string> lines = LogLines(search);
  auto pruned = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("\t1.Rh1-h4") && line.find("Pass 1") != std::string::npos;
  });
  // These two asserts end the test before pruned[1] is read past the end, and they keep pruned + 2
  // a valid start for the search below.
  ASSERT_NE(pruned, lines.end());
  ASSERT_NE(pruned + 1, lines.end());
  EXPECT_TRUE(pruned[1].starts_with("\t1.doubtful (")) << pruned[1];
  EXPECT_NE(pruned[1].find("SWEEPINGWHITEROOK"), std::string::npos) << pruned[1];
  // The final pass searches the move like any other.
  EXPECT_TRUE(std::any_of(pruned + 2, lines.end(), [](const std::string& line) {
    return line.starts_with("\t1.Rh1-h4") && line.find("Pass 2") != std::string::npos;
  }));
}

TEST_F(SolveWithLog, TheLogIsClosedOnEveryWayOut) {
  // A first key ends the run.
  TSearchProblem keyEnds(SWEEPING_ROOK, 3);
  keyEnds.Problem().m_nSolveMode = SOLVE_SINGLE_SOLUTION;
  TMoveList keys;
  TChessboard& root = keyEnds.Root();
  EXPECT_EQ(root.SolveProblemPosition<1>(3, &keys, {.nPassKind = 2}), DRIVER_KEY_FOUND);
  EXPECT_EQ(root.m_pSearchData->m_pLogFile, nullptr);

  // A stop ends it while the log is open.
  TSearchProblem stopped(SWEEPING_ROOK, 3);
  stopped.Problem().m_pfnProgress = [&](const TMove&, const std::string&, int32_t, const std::string*) {
    EXPECT_NE(stopped.Root().m_pSearchData->m_pLogFile, nullptr) << "the log is open during the run";
    stopped.Problem().StopAllSolving();
  };
  stopped.Problem().m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  // The list still holds the key of the first run.
  keys.clear();
  // A stop is not reported as a found key: in the mode for all solutions the run still returns
  // DRIVER_DONE.
  EXPECT_EQ(stopped.Root().SolveProblemPosition<1>(3, &keys, {.nPassKind = 2}), DRIVER_DONE);
  EXPECT_EQ(stopped.Root().m_pSearchData->m_pLogFile, nullptr);
}

}  // namespace

TEST(RootMoveLists, KeyListContainsIgnoresTheMarksAndLastIsTheNewest) {
  TMoveList keys;
  keys.Add({12, 28, 0, 0});
  keys.Add({52, 60, QUEEN | 0x20, 0});
  EXPECT_TRUE(keys.Contains(52, 60, QUEEN));
  EXPECT_TRUE(keys.Contains(52, 60, QUEEN | 0x80));
  EXPECT_FALSE(keys.Contains(52, 60, KNIGHT));
  EXPECT_FALSE(keys.Contains(28, 12, 0));
  EXPECT_EQ(keys.Last()->m_To, 60);
}

TEST(RootMoveLists, MarkedMovesCountOnlyWithAPriority) {
  // 200 is above 127, so a count held in a signed byte would fail here.
  std::vector<TMove> moves(200, TMove{12, 28, 0x80, 5});
  EXPECT_EQ(CountMarkedRootMoves(200, moves.data()), 200);
  moves[0].m_Priority = 0;
  moves[1].m_Promotion = QUEEN;
  // One move lost its priority and another its 0x80 mark when the promotion was overwritten, so
  // 200 - 2 = 198 remain.
  EXPECT_EQ(CountMarkedRootMoves(200, moves.data()), 198);
  EXPECT_EQ(CountMarkedRootMoves(0, moves.data()), 0);
}
