#include <gtest/gtest.h>

#include "board/search_data.h"
#include "chess/candidate_analysis.h"
#include "search_problem_support.h"
#include "support/positions.h"

namespace {

struct TSubSearchCase {
  const char* fen;
  const char* candidate;  // "e1e1" is White's pass
  int16_t result;
  bool bMate;
};

// The answers that need no search below the candidate: a mate, a stalemate,
// a move the king's pin forbids, and a pass out of check.
TEST(CandidateSubSearch, CandidatesThatEndOrCannotBePlayed) {
  const TSubSearchCase cases[] = {
      {"k7/8/1K6/8/8/8/8/7R w - - 0 1", "h1h8", 0, true},
      {"k7/2K5/8/8/8/8/8/1Q6 w - - 0 1", "b1b6", 0, false},
      {"4r2k/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2d2", SUBSEARCH_ILLEGAL, false},
      {"4r2k/8/8/8/8/8/8/4K3 w - - 0 1", "e1e1", SUBSEARCH_ILLEGAL, false},
  };
  for (const TSubSearchCase& c : cases) {
    TSearchProblem problem(c.fen, 9, 1);
    TCandidateMoveAnalysis record(MakeMove(c.candidate));
    EXPECT_EQ((problem.Root().SubSearchCandidateMove<0, 0>(record, false, false, false)), c.result) << c.fen;
    EXPECT_EQ(record.m_bMate, c.bMate) << c.fen;
    EXPECT_EQ(record.m_nLegalReplies, 0) << c.fen;
    EXPECT_EQ(record.m_pChild, &problem.Root().m_pSearchData->m_pPlyStack[problem.Root().m_nMoves]) << c.fen;
  }
}

}  // namespace
