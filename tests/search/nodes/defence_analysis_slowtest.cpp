#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"
#include "support/public_problems.h"

namespace {

// The replies after the first move that the exact solving search (the
// kind-0 white node in the final pass) does not mate in the moves left.
std::set<std::string> RefutationsByExactSearch(const TPublicProblem& entry, const TMove& first) {
  TSearchProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1));
  TChessboard& child = CopyToChildSlot(problem.Root());
  TMove played = first;
  EXPECT_EQ(child.MakeWhiteMove(played), MM_MADE);
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(child, replies);
  std::set<std::string> refutations;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& reply = CopyToChildSlot(child);
    const uint8_t made = reply.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE || !IsMate(reply.FindMate<NODE_KIND_SOLVING, 0, 1>(true)))
      refutations.insert(MoveText(replies[i]));
  }
  return refutations;
}

struct TAnalysisRun {
  int8_t m_nResult;
  std::set<std::string> m_Announced;
};

// Black's-defence analysis at the position after the first move: the
// kind-1 black node with the statistics on, its announced refutations.
TAnalysisRun AnalyseAfter(TSearchProblem& problem, const TMove& first) {
  TProblem& owner = problem.Problem();
  TChessboard& child = CopyToChildSlot(problem.Root());
  TMove played = first;
  EXPECT_EQ(child.MakeWhiteMove(played), MM_MADE);
  TAnalysisRun run{0, {}};
  owner.m_pfnProgress = [&](const TMove& move, const std::string& text, int32_t, const std::string*) {
    EXPECT_FALSE(text.empty());
    run.m_Announced.insert(MoveText(move));
  };
  owner.m_bLookForBestDefences = 1;
  child.m_pSearchData->m_nDefenceAnalysisPlies = child.m_nMoves;
  run.m_nResult = child.FindMateBlackNode<NODE_KIND_DEFENCE_REPORT, 0>();
  owner.m_bLookForBestDefences = 0;
  owner.m_pfnProgress = nullptr;
  return run;
}

std::set<std::string> ListedRefutations(const TProblem& problem) {
  std::set<std::string> listed;
  for (size_t i = 0; i < problem.m_vDefences.size(); ++i)
    if (!problem.m_vbDefenceMarks[i]) listed.insert(MoveText(problem.m_vDefences[i]));
  return listed;
}

int CountBestDefences(const TProblem& problem) {
  int marked = 0;
  for (const bool bMark : problem.m_vbDefenceMarks) marked += bMark;
  return marked;
}

class DefenceAnalysisOnPublicProblem : public ::testing::TestWithParam<TPublicProblem> {};

// For every key and up to three tries: the analysis reports exactly the
// replies the exact search does not mate, answers 1 on keys and 0 on tries,
// names one best defence after a key, and a second run skips the reported
// refutations (nothing announced again) with the same answer.
TEST_P(DefenceAnalysisOnPublicProblem, ReportsExactlyTheRefutationsOfTheExactSearch) {
  const TPublicProblem& entry = GetParam();
  const std::set<std::string> keys(entry.m_Keys.begin(), entry.m_Keys.end());
  TSearchProblem probe(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1));
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(probe.Root(), moves);
  int tries = 0;
  for (uint8_t i = 0; i < count; ++i) {
    const bool bKey = keys.count(MoveText(moves[i])) > 0;
    if (!bKey && tries == 3) continue;
    TSearchProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1));
    TChessboard& child = CopyToChildSlot(problem.Root());
    TMove played = moves[i];
    if (child.MakeWhiteMove(played) != MM_MADE) continue;
    tries += !bKey;
    const std::string name = MoveText(moves[i]);
    const std::set<std::string> expected = RefutationsByExactSearch(entry, moves[i]);
    // A key that mates at once leaves no defence to name.
    TMove replies[SIDE_MOVE_LIST_SIZE];
    const int bestDefences = bKey && child.FilterLegalBlackMoves(replies, GenerateBlackReplyList(child, replies)) > 0;

    const TAnalysisRun first = AnalyseAfter(problem, moves[i]);
    EXPECT_EQ(first.m_nResult, bKey ? RESULT_MATE : RESULT_NO_MATE) << name;
    EXPECT_EQ(first.m_Announced, expected) << name;
    EXPECT_EQ(ListedRefutations(problem.Problem()), expected) << name;
    EXPECT_EQ(CountBestDefences(problem.Problem()), bestDefences) << name;

    const TAnalysisRun second = AnalyseAfter(problem, moves[i]);
    EXPECT_EQ(second.m_nResult, first.m_nResult) << name;
    EXPECT_TRUE(second.m_Announced.empty()) << name;
    EXPECT_EQ(ListedRefutations(problem.Problem()), expected) << name;
    EXPECT_EQ(CountBestDefences(problem.Problem()), bestDefences) << name;
  }
}

// After a first move of a mate in one no ply is left for Black's defence.
std::vector<TPublicProblem> MatesInTwoAndMore() {
  std::vector<TPublicProblem> problems = LoadPublicProblems();
  std::erase_if(problems, [](const TPublicProblem& entry) { return entry.m_nMoves < 2; });
  return problems;
}

INSTANTIATE_TEST_SUITE_P(MatesInTwoAndMore, DefenceAnalysisOnPublicProblem, ::testing::ValuesIn(MatesInTwoAndMore()),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

}  // namespace
