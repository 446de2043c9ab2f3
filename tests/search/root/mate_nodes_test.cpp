#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "search/reference_solver_support.h"
#include "search/root/solve_position.h"
#include "search/search_log_support.h"
#include "search/search_problem_support.h"
#include "search/solve_support.h"
#include "support/positions.h"
#include "support/public_problems.h"
#include "support/scoped_setting.h"

namespace {

std::vector<std::string> Sorted(std::vector<std::string> moves) {
  std::sort(moves.begin(), moves.end());
  return moves;
}

// The black node on the start position (Black to move) with plies left.
int8_t BlackNodeOn(const char* fen, uint16_t plies, uint64_t* searched = nullptr) {
  TSearchProblem problem(fen, plies);
  const int8_t result = problem.Root().FindMateBlackNode<NODE_KIND_SOLVING, 0>();
  if (searched) *searched = problem.Problem().m_nAnalysedPositions;
  return result;
}

int8_t BlackNode(TChessboard& position) { return position.FindMateBlackNode<NODE_KIND_SOLVING, 0>(); }

int8_t WhiteNode(TChessboard& position, bool bGlobal = true) {
  return bGlobal ? position.FindMate<NODE_KIND_SOLVING, 0, 1>(true) : position.FindMate<NODE_KIND_SOLVING, 0, 0>(true);
}

struct THorizonCase {
  const char* m_sName;
  const char* m_sFEN;
  int8_t m_nExpected;
};

TEST(BlackNodeTest, AtTheHorizonOnlyCheckmateIsMate) {
  const THorizonCase cases[] = {
      {"checkmate", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 1},
      {"check with a king flight", "k6R/8/8/8/8/8/8/K7 b - - 0 1", 0},
      {"check answered by a capture", "k6R/8/1K6/8/8/8/7r/8 b - - 0 1", 0},
      {"no check", "k7/8/8/8/8/8/8/K6R b - - 0 1", 0},
      {"stalemate", "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 0},
  };
  for (const THorizonCase& c : cases) EXPECT_EQ(BlackNodeOn(c.m_sFEN, 0), c.m_nExpected) << c.m_sName;
}

TEST(BlackNodeTest, StalemateWithPliesLeftIsNoMate) {
  EXPECT_EQ(BlackNodeOn("k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 2), 0);
  EXPECT_EQ(BlackNodeOn("k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 4), 0);
}

TEST(BlackNodeTest, LoneWhiteFigureThatBlackTakesEndsTheNodeWithoutSearch) {
  const char* const capturable[] = {
      "k7/1R6/8/8/8/8/8/7K b - - 0 1",    // the king takes the unguarded rook
      "k7/8/8/8/8/1n6/8/R6K b - - 0 1",   // a knight takes the checking rook
      "8/8/8/8/3pP3/8/8/k6K b - e3 0 1",  // the pawn that just stepped twice is taken en passant
  };
  for (const char* fen : capturable) {
    uint64_t searched = 1;
    EXPECT_EQ(BlackNodeOn(fen, 4, &searched), 0) << fen;
    EXPECT_EQ(searched, 0u) << fen;
  }
  uint64_t searched = 0;
  EXPECT_EQ(BlackNodeOn("8/8/8/8/3pP3/8/8/k6K b - - 0 1", 4, &searched), 0);
  EXPECT_GT(searched, 0u) << "without the en-passant right the node searches";
}

// Under ScreenEveryExactPassNode, at four plies a king with four or more
// flights lets the node try Black's figures one at a time (the pawn a7
// first, and a6 already refutes) and a confined king has all replies
// screened at once. By default the final pass generates every reply at four
// plies for its static order, and screens none of them.
TEST(BlackNodeTest, FourPliesGenerateFigureByFigureUnlessTheKingIsConfined) {
  struct TCase {
    const char* m_sFEN;
    uint8_t m_bScreenEveryNode;
    int m_nPublished;
  };
  const TCase cases[] = {{"4k3/p7/8/8/8/8/7R/7K b - - 0 1", 1, 2},
                         {"4k3/p6R/8/8/8/8/8/7K b - - 0 1", 1, 4},
                         {"4k3/p7/8/8/8/8/7R/7K b - - 0 1", 0, 7},
                         {"4k3/p6R/8/8/8/8/8/7K b - - 0 1", 0, 7}};
  for (const TCase& c : cases) {
    TScopedSetting rule(g_bScreenEveryExactPassNode, c.m_bScreenEveryNode);
    TSearchProblem problem(c.m_sFEN, 4);
    EXPECT_EQ(BlackNode(problem.Root()), 0) << c.m_sFEN;
    EXPECT_EQ(int(problem.Root().m_pSearchData->m_aMoveCount[4]), c.m_nPublished) << c.m_sFEN << c.m_bScreenEveryNode;
  }
}

// The replies a black node of the kind tried first, as its search log shows
// them: the moves of the shallowest level (the node's own), in order.
template <int nKind>
std::vector<std::string> RepliesTried(const char* fen, uint16_t plies) {
  TSearchProblem problem(fen, plies);
  problem.Problem().m_bLookForBestDefences = 1;
  problem.Root().m_pSearchData->m_nDefenceAnalysisPlies = plies;
  TSearchLogCapture log(problem.Root(), 9100 + nKind);
  problem.Root().FindMateBlackNode<nKind, 1>();
  std::istringstream lines(log.Take());
  // A move line: its depth in tabs, the move number and the move ("1.Ne6:d4 ...", "1 ... Kh1-g2 ...").
  const std::regex moveLine(R"(^(\t+)\d+(?:\.| \.\.\. )([KQRBN]?[a-h][1-8][-:][a-h][1-8]\S*))");
  std::vector<std::pair<size_t, std::string>> moves;
  size_t shallowest = std::string::npos;
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_search(line, match, moveLine)) continue;
    shallowest = std::min(shallowest, size_t(match.length(1)));
    moves.emplace_back(match.length(1), match.str(2));
  }
  std::vector<std::string> tried;
  for (const auto& [depth, move] : moves)
    if (depth == shallowest) tried.push_back(move);
  return tried;
}

// With six plies left the final pass tries Black's check first, else the
// capture of the most valuable figure, though the generators list the
// pawn's capture before the knight's and every other figure's moves before
// the rook's.
constexpr const char* CAPTURES = "8/8/4nk2/8/1p1R4/P7/7P/7K b - - 0 1";  // bxa3 and Nxd4, no check
constexpr const char* CHECK = "6r1/8/4nk2/8/1p1R4/P7/7P/7K b - - 0 1";   // and Rg1+
TEST(BlackNodeTest, TheFinalPassTriesChecksFirstThenCapturesByValue) {
  EXPECT_EQ(RepliesTried<NODE_KIND_SOLVING>(CAPTURES, 6).front(), "Ne6:d4");
  EXPECT_EQ(RepliesTried<NODE_KIND_SOLVING>(CHECK, 6).front(), "Rg8-g1");
}

// Above six plies the screening plays every reply first; its pick, the
// knight's capture, stays ahead of the check there.
TEST(BlackNodeTest, AboveSixPliesTheScreeningsPickStaysAheadOfTheChecks) {
  EXPECT_EQ(RepliesTried<NODE_KIND_DEFENCE_REPORT>(CHECK, 8).front(), "Ne6:d4");
  EXPECT_EQ(RepliesTried<NODE_KIND_SOLVING>(CHECK, 8).front(), "Ne6:d4");
}

// The analysis's kinds, which name refutations and best defences, keep the
// screening's order (its pick is the knight's capture), and so does the
// solving kind under ScreenEveryExactPassNode; the kind that names every
// refutation lists them in the same order under either rule.
TEST(BlackNodeTest, TheAnalysisKindsAndTheScreeningRuleKeepTheScreeningsOrder) {
  const std::vector<std::string> reports = RepliesTried<NODE_KIND_DEFENCE_REPORT>(CHECK, 6);
  TSearchProblem check(CHECK, 6);
  TMove legal[MAX_SIDE_MOVES];
  ASSERT_EQ(reports.size(), size_t(LegalMoves(check.Root(), false, legal)));
  EXPECT_EQ(reports.front(), "Ne6:d4");
  EXPECT_EQ(RepliesTried<NODE_KIND_DEFENCE_PROOF>(CHECK, 6).front(), "Ne6:d4");
  TScopedSetting rule(g_bScreenEveryExactPassNode, 1);
  EXPECT_EQ(RepliesTried<NODE_KIND_SOLVING>(CHECK, 6).front(), "Ne6:d4");
  EXPECT_EQ(RepliesTried<NODE_KIND_DEFENCE_REPORT>(CHECK, 6), reports);
}

TEST(BlackNodeTest, EveryReplyMatedIsMate) {
  // Keys d1b3 and d1h5; the king's step a1a2 fails.
  TSearchProblem problem("8/3Q4/5k2/8/8/3PB1P1/8/K2B4 w - - 0 1", 3);
  for (const auto& [move, expected] : {std::pair{"d1b3", 1}, {"d1h5", 1}, {"a1a2", 0}}) {
    const TPlayed played = Play(problem.Root(), move);
    ASSERT_EQ(played.m_nResult, MM_MADE);
    EXPECT_EQ(BlackNode(*played.m_pChild), expected) << move;
  }
}

TEST(WhiteNodeTest, OnePlyIsTheMateInOneTest) {
  for (const bool bGlobal : {true, false}) {
    TSearchProblem mate("7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", 1);
    EXPECT_EQ(WhiteNode(mate.Root(), bGlobal), 1);
    // Qa8 would stalemate here, no other move checks.
    TSearchProblem stalemate("7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 1);
    EXPECT_EQ(WhiteNode(stalemate.Root(), bGlobal), 0);
  }
}

TEST(WhiteNodeTest, ThreePliesFindTheMateInTwo) {
  TSearchProblem problem("3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1", 3);
  EXPECT_EQ(WhiteNode(problem.Root()), 1);
  TSearchProblem shorter("3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1", 1);
  EXPECT_EQ(WhiteNode(shorter.Root()), ReferenceWhiteMates(shorter.Root()) ? 1 : 0);
}

// Without the global register the entry node writes the move its own loop
// proved; the register argument changes nothing there.
TEST(WhiteNodeTest, EntryWithoutGlobalRegisterWritesTheProvedMove) {
  for (const bool bProbe : {false, true}) {
    TSearchProblem problem("3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1", 3);
    EXPECT_EQ((problem.Root().FindMate<NODE_KIND_SOLVING, 0, 0>(bProbe)), 1);
    EXPECT_EQ(MoveText(problem.Root().m_pSearchData->m_LastMatingMove), "f8g7");
  }
}

// The log twins search as the plain instances do.
TEST(WhiteNodeTest, LogInstancesGiveTheSameAnswers) {
  for (const TPublicProblem& entry : LoadPublicProblems(2)) {
    TSearchProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1));
    problem.Root().m_pSearchData->m_bLogSuppressed = 1;
    EXPECT_EQ((problem.Root().FindMate<NODE_KIND_SOLVING, 1, 1>(true)), entry.m_Keys.empty() ? 0 : 1) << entry.m_sId;
  }
}

TEST(WhiteNodeTest, AMateEarlierThanTheHorizonCounts) {
  TSearchProblem problem("7k/8/6K1/8/8/8/8/1Q6 w - - 0 1", 5);
  EXPECT_EQ(WhiteNode(problem.Root()), 1);
}

// The first moves the nodes prove mating are exactly the listed keys, in
// the final pass without special heuristics.
TEST(MateNodesTest, PublicProblemsUpToThreeMovesGiveTheirKeys) {
  for (const TPublicProblem& entry : LoadPublicProblems(3)) {
    TSearchProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1));
    EXPECT_EQ(Sorted(KeysByBlackNodes(problem.Root())), Sorted(entry.m_Keys)) << entry.m_sId;
  }
}

TEST(MateNodesTest, PublicProblemsUpToThreeMovesAgreeWithTheReference) {
  for (const TPublicProblem& entry : LoadPublicProblems(3)) {
    TSearchProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1));
    EXPECT_EQ(Sorted(KeysByBlackNodes(problem.Root())), Sorted(ReferenceKeys(problem.Root()))) << entry.m_sId;
  }
}

}  // namespace

// Small random positions: the nodes' mates in two are the reference's.
TEST(MateNodesTest, RandomMiniaturesAgreeWithTheReference) {
  int positions = 0, withKeys = 0;
  for (uint32_t seed = 1; positions < 500; ++seed) {
    const std::unique_ptr<TSearchProblem> problem = TryMakeSearchProblem(RandomMiniatureFEN(seed), 3);
    if (!problem) continue;
    ++positions;
    const std::vector<std::string> keys = Sorted(ReferenceKeys(problem->Root()));
    withKeys += !keys.empty();
    EXPECT_EQ(Sorted(KeysByBlackNodes(problem->Root())), keys) << RandomMiniatureFEN(seed);
  }
  EXPECT_GT(withKeys, 20);
}

// A pass thread whose first move another thread has proved a key stops its
// search as a winner: it gives the stop back afterwards, and nothing the
// stopped search saw is stored.
TEST(WhiteNodeTest, AFirstMoveFoundAsKeyElsewhereEndsItsSearchWithAStopToGiveBack) {
  TSearchProblem problem("8/8/8/4k3/8/8/8/K5QR w - - 0 1", 9);
  TChessboard& root = problem.Root();
  TSearchData& data = *root.m_pSearchData;
  TFoundKeyMoves found;
  found.Append(MakeMove("h1h5"));
  problem.Problem().m_pFoundKeyMoves = &found;
  data.m_nAnalysedRootMove = MakeMove("h1h5");
  data.m_shWorkerId = 3;
  EXPECT_EQ((root.FindMate<NODE_KIND_SOLVING, 0, 1>(true)), 0);
  EXPECT_EQ(data.m_bWonStop, 1);
  EXPECT_EQ(problem.Problem().GetSolvingState(), (TSolvingState{SOLVING_STOP, 3}));
  EXPECT_EQ(problem.Problem().m_tempRegister.Lookup(9, root.m_Board, 0, 0), REGISTER_UNKNOWN);
  root.GiveBackWonStop();
  EXPECT_EQ(problem.Problem().GetSolvingState().m_nState, SOLVING_RUN);
}
