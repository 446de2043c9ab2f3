// The screening's instances: the search log changes no result, the searches
// that verify the heuristics drop replies on the pattern evaluator's word,
// and the reporting form collects Black's refuting defences.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "board/search_data.h"
#include "problems/problem.h"
#include "registers/temporary_register.h"
#include "search/screening/defence_screening.h"
#include "search/search_problem_support.h"
#include "support/legal_moves.h"
#include "support/positions.h"
#include "support/public_problems.h"

namespace {

struct TScreened {
  int result;
  uint8_t flag;
  std::vector<TMove> moves;
};

template <int bLogMoves, int bVerifyHeuristics, int bReportDefences>
TScreened Screen(TChessboard& node, const TMove* moves, int count) {
  TScreened screened{0, 99, std::vector<TMove>(moves, moves + count)};
  screened.result = node.ScreenDefences<bLogMoves, bVerifyHeuristics, bReportDefences>(
      uint8_t(count), screened.moves.data(), &screened.flag);
  return screened;
}

bool AreSame(const TScreened& a, const TScreened& b) {
  return a.result == b.result && a.flag == b.flag &&
         std::memcmp(a.moves.data(), b.moves.data(), a.moves.size() * sizeof(TMove)) == 0;
}

// Every black node one white move below the public problems of up to six
// moves, far enough from the horizon for the whole chain, screened with and
// without the log, in a pass under special heuristics and in the exact pass.
TEST(ScreeningSwitches, SearchLogChangesNoResult) {
  int nodes = 0;
  for (const TPublicProblem& problem : LoadPublicProblems(6)) {
    TOwnedChessboard root = FENPosition(problem.m_sFEN, uint16_t(2 * problem.m_nMoves - 1));
    TMove first[MAX_SIDE_MOVES];
    const int firstCount = LegalMoves(*root, true, first);
    for (int i = 0; i < firstCount; i += 3) {
      TChessboard& node = root->CopyToNextPly();
      TMove move = first[i];
      if (node.MakeWhiteMove(move) != MM_MADE || node.m_nMoves < 4) continue;
      TMove replies[MAX_SIDE_MOVES];
      const int count = LegalMoves(node, false, replies);
      if (count < 2) continue;
      for (const uint8_t pass : {uint8_t(1), uint8_t(2)}) {
        node.m_nPass = pass;
        ++nodes;
        EXPECT_TRUE(AreSame(Screen<0, 0, 0>(node, replies, count), Screen<1, 0, 0>(node, replies, count)))
            << problem.m_sId << " " << MoveText(first[i]);
        EXPECT_TRUE(AreSame(Screen<0, 1, 0>(node, replies, count), Screen<1, 1, 0>(node, replies, count)))
            << problem.m_sId << " " << MoveText(first[i]) << " verified";
      }
    }
  }
  EXPECT_GT(nodes, 100);
}

// Kb6 and Rh1 against the cornered king under the strict edge rule: after
// a8b8 Rh8 mates, so the evaluator drops the reply; the pawn's replies are
// screened as usual.
TEST(ScreeningSwitches, VerifiedHeuristicsDropARepliesOnTheEvaluatorsWord) {
  TOwnedChessboard node = FENPosition("k7/3p4/1K6/8/8/8/8/7R b - - 0 1", 6);
  node->m_nPass = 1;
  node->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE;
  node->m_pSearchData->m_bKeepKingStrict = 1;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(*node, false, moves);
  ASSERT_EQ(count, 3);
  const TScreened verified = Screen<0, 1, 0>(*node, moves, count);
  EXPECT_EQ(verified.flag, 1);
  EXPECT_EQ(verified.result, count - 1);
  EXPECT_EQ(MoveText(verified.moves[count - 1]), "a8b8");
  EXPECT_EQ(verified.moves[count - 1].m_Priority, MOVE_DROPPED);
  EXPECT_EQ(node->m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE);

  const TScreened plain = Screen<0, 0, 0>(*node, moves, count);
  EXPECT_EQ(plain.flag, 0) << "only the verifying searches drop by the evaluator";
  EXPECT_EQ(plain.result, count);
}

TEST(ScreeningSwitches, VerifiedHeuristicsKeepTheWholeWordDuringTheScreening) {
  TOwnedChessboard node = FENPosition("k7/3p4/1K6/8/8/8/8/7R b - - 0 1", 6);
  node->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(*node, false, moves);
  const screening::TDefenceScreening<0, 1, 0> verified(*node, count, moves);
  EXPECT_EQ(node->m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE | SH_FINDFORCEDMATE);
}

// The reports a problem receives: the moves marked in its list and the
// texts handed to its callback.
struct TReports {
  std::vector<std::string> texts;
  std::vector<TMove> moves;
};

void CollectReports(TProblem& problem, TReports& reports) {
  problem.m_pfnReportDefence = [&reports](TProblem&, const TMove& defence, const std::string& text) {
    reports.moves.push_back(defence);
    reports.texts.push_back(text);
  };
}

// Ra1 mates the white king: the plain form refutes the white move; the
// reporting form reports the mate, without special heuristics or in the
// exact pass, and screens every reply.
TEST(ScreeningSwitches, ReportingFormCollectsTheMateAndScreensOn) {
  struct Case {
    TSpecialHeuristics word;
    uint8_t pass;
    bool bReported;
  } cases[] = {{0, 1, true}, {SH_KEEPKINGONTHEEDGE, 2, true}, {SH_KEEPKINGONTHEEDGE, 1, false}};
  for (const Case& c : cases) {
    TSearchProblem problem("r5k1/8/8/3N4/8/8/6PP/7K b - - 0 1", 15, c.pass);
    TChessboard& node = problem.Root();
    node.m_SpecialHeuristics = c.word;
    TReports reports;
    CollectReports(problem.Problem(), reports);
    TMove moves[MAX_SIDE_MOVES];
    const int count = LegalMoves(node, false, moves);
    if (c.word == 0) {
      EXPECT_EQ((Screen<0, 1, 0>(node, moves, count).result), SCREENING_NO_MATE);
    }
    const TScreened reported = Screen<0, 1, 1>(node, moves, count);
    EXPECT_GT(reported.result, 0) << c.word;
    const std::vector<TMove>& marked = problem.Problem().GetReportedMoves();
    const bool bMarked = !marked.empty() && MoveText(marked[0]) == "a8a1";
    EXPECT_EQ(bMarked, c.bReported) << c.word;
    EXPECT_EQ(reports.texts.size(), c.bReported ? 1u : 0u) << c.word;
    if (c.bReported && !reports.texts.empty()) {
      EXPECT_NE(reports.texts[0].find("a1"), std::string::npos);
    }
  }
}

// A reply the register knows as no mate still refutes the white move in the
// reporting form, and goes to the front of the reported moves first.
TEST(ScreeningSwitches, ReportingFormPutsTheRegisterRefutationFirst) {
  TSearchProblem problem("4k3/R7/8/8/8/8/8/4K3 b - - 0 1", 15);
  TChessboard& node = problem.Root();
  node.m_nRootMoves = node.m_nMoves;
  TChessboard& recorded = *Play(node, "e8f8").m_pChild;
  problem.Problem().m_tempRegister.Insert(recorded.m_nMoves, recorded, false);
  problem.Problem().SetBlackMoveFlag(MakeMove("e8d8"), false);
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(node, false, moves);
  EXPECT_EQ((Screen<0, 1, 1>(node, moves, count).result), SCREENING_NO_MATE);
  const std::vector<TMove>& reported = problem.Problem().GetReportedMoves();
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(MoveText(reported[0]), "e8f8");
}

// The reply back into a position of the line cuts the white move; the
// reporting form reports it first.
TEST(ScreeningSwitches, ReportingFormReportsTheRepetitionCut) {
  TSearchProblem problem("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 9, 1);
  TChessboard& node = PlayVariantLine(problem.Root(), {"e1d1", "e8d8", "d1e1"});
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(node, false, moves);
  EXPECT_EQ((Screen<0, 1, 1>(node, moves, count).result), RESULT_REPETITION);
  // The replies before it the evaluator answers "no mate" (a rook cannot
  // mate in three from there) are reported as well.
  const std::vector<TMove>& reported = problem.Problem().GetReportedMoves();
  EXPECT_TRUE(IsMoveAmong(reported.data(), int(reported.size()), MakeMove("d8e8")));
}

}  // namespace
