#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/solve_support.h"
#include "support/public_problems.h"

namespace {

class PublicProblemWithDLFU : public ::testing::TestWithParam<TPublicProblem> {};

// Every public problem solved by all passes with SH_DONTLETFIGUREUNBLOCK
// forced on for the passes with special heuristics, every black officer
// listed (the strongest pruning the list can give): the final pass without
// heuristics still decides, so the keys are exactly the listed ones.
TEST_P(PublicProblemWithDLFU, KeysAreExactlyTheListedOnes) {
  const TPublicProblem& entry = GetParam();
  TSearchProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1), 1);
  TChessboard& root = problem.Root();
  std::vector<TSquare> officers;
  for (int square = 0; square < 64 && officers.size() < 8; ++square)
    if (IsBlack(root.m_Board[square]) && KindOf(root.m_Board[square]) >= BISHOP)
      officers.push_back(static_cast<TSquare>(square));
  root.SetDLFUList(static_cast<int>(officers.size()), officers.data());
  EXPECT_EQ(SolveKeys(problem, false), AsSet(entry.m_Keys));
}

INSTANTIATE_TEST_SUITE_P(All, PublicProblemWithDLFU, ::testing::ValuesIn(LoadPublicProblems()),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

}  // namespace
