#include "problems/solving/best_defence.h"

#include <gtest/gtest.h>

#include "problems/problem.h"
#include "problems/problem_support.h"

namespace {

TMove M(const char* from, const char* to) {
  return TMove{static_cast<TSquare>(Sq(from)), static_cast<TSquare>(Sq(to)), 0, 0};
}

// The defence marked as Black's best, or a pass when none is.
TMove MarkedDefence(const TProblem& problem) {
  for (size_t i = 0; i < problem.m_vDefences.size(); ++i)
    if (problem.m_vbDefenceMarks[i]) return problem.m_vDefences[i];
  return TMove{0, 0, 0, 0};
}

struct TChoiceCase {
  std::vector<TDefenceRecord> records;
  TMove expected;
};

class BestDefence : public ::testing::TestWithParam<TChoiceCase> {};

TEST_P(BestDefence, MarksTheDefenceThatCostMost) {
  TProblem problem;
  ChooseBestDefence({GetParam().records, &problem});
  EXPECT_TRUE(MarkedDefence(problem).IsSameMove(GetParam().expected));
}

const TMove A = M("e7", "e6"), B = M("d7", "d6"), C = M("c7", "c6"), NONE{0, 0, 0, 0};
INSTANTIATE_TEST_SUITE_P(Cases, BestDefence,
                         ::testing::Values(
                             // The first defence after the first one with a mate that was not
                             // short replaces it outright; 40 ms is too short for the time rule.
                             TChoiceCase{{{A, 30, 40, 0}, {B, 10, 20, 0}}, B},
                             // Few positions and one defence far slower: the slowest is marked.
                             TChoiceCase{{{A, 30, 200, 0}, {B, 10, 20, 0}}, A},
                             // Short mates compete by their positions.
                             TChoiceCase{{{A, 30, 10, 1}, {B, 10, 20, 1}, {C, 300, 30, 1}}, C},
                             TChoiceCase{{{A, 0, 10, 0}}, NONE}));

TEST(BestDefenceEffort, IsRecordedAndAKnownDefenceIsKept) {
  TProblem problem;
  ChooseBestDefence({{{A, 30, 40, 0}, {B, 0, 20, 1}}, &problem});
  EXPECT_EQ(problem.m_mapDefenceEffort.size(), 1u);
  EXPECT_EQ(problem.m_mapDefenceEffort.at(DefenceKey(A)), 30);
  ASSERT_EQ(problem.m_vDefences.size(), 1u);

  ChooseBestDefence({{{C, 99, 40, 0}}, &problem});
  EXPECT_TRUE(MarkedDefence(problem).IsSameMove(A)) << "a defence is already held";
  EXPECT_EQ(problem.m_mapDefenceEffort.size(), 1u);
}

}  // namespace
