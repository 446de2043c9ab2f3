#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "support/positions.h"

// The logging instance of the pattern evaluator: the same verdicts as the
// plain one, and the rule that decided left in the doubtful-reason word for
// the search log.

namespace {

struct TEvaluated {
  int verdict;
  int32_t reason;
};

// Both instances on the same position: the plain one first, then the logging
// one with a marker in the reason word, which it keeps unless a rule decided.
std::pair<int, TEvaluated> EvaluateBoth(TChessboard& position) {
  const int plain = position.EvaluateMatePatterns<0>(nullptr);
  position.m_pSearchData->m_nDoubtfulReason = 77;
  const int logged = position.EvaluateMatePatterns<1>(nullptr);
  return {plain, {logged, position.m_pSearchData->m_nDoubtfulReason}};
}

TEST(MatePatternsLogging, BothInstancesAgreeAndTheDecidingRuleIsNamed) {
  struct TCase {
    const char* fen;
    uint16_t plies, rootPlies;
    TSpecialHeuristics heuristics;
    int verdict;
    int32_t reason;  // 77: nothing recorded
  };
  const TCase cases[] = {
      // One ply: the mate in one is recorded as such, its absence is not.
      {"k7/8/1K6/8/8/8/8/7R w - - 0 1", 1, 9, 0, PATTERN_UNDECIDED, REASON_MATE_IN_ONE},
      {"k7/8/8/8/8/8/8/K6R w - - 0 1", 1, 9, 0, PATTERN_DOUBTFUL, 77},
      // A checkmated White is no rule's verdict.
      {"7k/8/8/8/8/8/PP6/K6r w - - 0 1", 5, 9, SH_CAPTUREKNIGHT, PATTERN_NO_MATE, 77},
      // A heuristic block names its heuristic.
      {"8/6k1/8/8/3n4/8/8/K6R w - - 0 1", 5, 5, SH_CAPTUREKNIGHT, PATTERN_DOUBTFUL, int32_t(SH_CAPTUREKNIGHT)},
      {"8/6k1/8/8/3n4/8/8/K2R4 w - - 0 1", 5, 5, SH_CAPTUREKNIGHT, PATTERN_UNDECIDED, 77},
      // The material tail, behind a heuristic block that does not decide.
      {"8/8/8/8/4k1r1/8/8/K1N5 w - - 0 1", 3, 9, 0, PATTERN_NO_MATE, REASON_SINGLE_MINOR},
      {"8/8/8/8/4k1r1/8/8/K1N5 w - - 0 1", 3, 5, SH_CAPTUREKNIGHT, PATTERN_NO_MATE, REASON_SINGLE_MINOR},
      {"8/8/8/4k3/8/8/8/K6R w - - 0 1", 7, 9, 0, PATTERN_NO_MATE, REASON_LONE_ROOK_TOO_FAR},
      {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 7, 9, 0, PATTERN_UNDECIDED, 77},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, c.plies);
    position->m_SpecialHeuristics = c.heuristics;
    position->m_nRootMoves = c.rootPlies;
    const auto [plain, logged] = EvaluateBoth(*position);
    EXPECT_EQ(plain, c.verdict) << c.fen;
    EXPECT_EQ(logged.verdict, plain) << c.fen;
    EXPECT_EQ(logged.reason, c.reason) << c.fen;
    EXPECT_EQ(position->m_pSearchData->m_bLogSuppressed, 0) << c.fen;
  }
}

// A block of several heuristics names the one whose rule cut, not the first
// in force: the king on b3 stays within the corner zone (3 squares) but has
// left the edge.
TEST(MatePatternsLogging, TheLaterHeuristicOfABlockIsNamedWhenItDecides) {
  TOwnedChessboard position = FENPosition("8/8/8/8/8/1k6/8/K6R w - - 0 1", 5);
  position->m_nRootMoves = 9;
  position->m_pSearchData->m_chKingNearCorner = 3;
  position->m_pSearchData->m_bKeepKingStrict = 0;
  position->m_SpecialHeuristics = SH_KEEPKINGNEARCORNER | SH_KEEPKINGONTHEEDGE;
  const auto [plain, logged] = EvaluateBoth(*position);
  EXPECT_EQ(plain, PATTERN_DOUBTFUL);
  EXPECT_EQ(logged.verdict, plain);
  EXPECT_EQ(logged.reason, int32_t(SH_KEEPKINGONTHEEDGE));
}

// The search log prints what the logging instance recorded after "doubtful".
TEST(MatePatternsLogging, SearchLogPrintsTheRecordedReason) {
  TProblem problem;
  problem.m_nId = 9400 + ::testing::UnitTest::GetInstance()->current_test_info()->line();
  TOwnedChessboard root;
  root->m_pProblem = &problem;
  TSearchData& data = *root->m_pSearchData;
  data.m_shWorkerId = 3;
  TChessboard logged;
  logged.m_pProblem = &problem;
  logged.m_pSearchData = &data;
  logged.m_nRootMoves = 700;
  logged.m_nMoves = 697;
  logged.LogSearchMove(TMove{12, 28, 0, 0}, false);

  TOwnedChessboard knight = FENPosition("8/8/8/8/4k1r1/8/8/K1N5 w - - 0 1", 3);
  knight->m_nRootMoves = 9;
  ASSERT_EQ(knight->EvaluateMatePatterns<1>(nullptr), PATTERN_NO_MATE);
  data.m_nDoubtfulReason = knight->m_pSearchData->m_nDoubtfulReason;
  logged.LogSearchResult(RESULT_DOUBTFUL);
  // The edge heuristic, not in its strict form (which the log calls
  // SH_DONTLETKINGMOVE), with the corner included.
  data.m_nDoubtfulReason = int32_t(SH_KEEPKINGONTHEEDGE);
  data.m_bKeepKingStrict = false;
  data.m_bEdgeInclCorner = true;
  logged.LogSearchResult(RESULT_DOUBTFUL);
  data.CloseLogFile();

  const std::string path = SearchLogFileName(problem.m_nId, 3);
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  std::filesystem::remove(path);
  EXPECT_NE(text.str().find("2.doubtful/impossible (-3)\n"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("2.doubtful (SH_KEEPKINGONTHEEDGE(incl.corner))\n"), std::string::npos) << text.str();
}

}  // namespace
