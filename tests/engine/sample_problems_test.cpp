// The bundled sample_problems.cp holds real directmates with their full key
// sets, as tests/data/public_problems.tsv gives them.

#include <gtest/gtest.h>

#include <map>

#include "problems/files/problem_file.h"
#include "solving_support.h"

namespace {

// Each bundled problem is paired with its published row through the name that opens its
// description, then compared field by field.
TEST(SampleProblems, MatchThePublicProblemsWithTheirFullKeySets) {
  std::map<std::string, TPublicProblem> published;
  for (const TPublicProblem& problem : LoadPublicProblems()) published[problem.m_sId] = problem;
  TProblemCollection problems;
  ReadProblemFile(std::string(CORVANEL_TEST_DATA) + "/../../sample_problems.cp", problems, false);
  // Without a minimum count, an empty collection would skip the loop and pass.
  ASSERT_GE(problems.size(), 8u);
  for (const auto& [id, problem] : problems) {
    // The name ends before the first colon or space; with neither, find_first_of gives npos and
    // substr keeps the whole description.
    const std::string name = problem->m_wsDescription.substr(0, problem->m_wsDescription.find_first_of(": "));
    SCOPED_TRACE(name);
    // Must precede the operator[] below, which would insert an empty entry for an unknown name.
    ASSERT_TRUE(published.contains(name));
    const TPublicProblem& source = published[name];
    // White moves first and last, so a mate in 3 takes 5 plies.
    EXPECT_EQ(problem->m_nPlies, 2 * source.m_nMoves - 1);
    EXPECT_GE(source.m_nMoves, 2);
    EXPECT_LE(source.m_nMoves, 5);
    // Only the FEN's first field, the piece placement, is compared.
    EXPECT_EQ(problem->GetStartChessboard()->GetFEN(true), source.m_sFEN.substr(0, source.m_sFEN.find(' ')));
    EXPECT_TRUE(problem->m_nOptions & ProblemOption::Answer);
    EXPECT_TRUE(TMoveList::SameMovesAnyOrder(problem->m_vAnswer, MoveListOf(source.m_Keys)));
    EXPECT_EQ((problem->m_nOptions & ProblemOption::AllSolutions) != 0, source.m_Keys.size() > 1);
  }
}

}  // namespace
