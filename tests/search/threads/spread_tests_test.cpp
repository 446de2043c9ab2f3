#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/solve_support.h"

namespace {

// The officers' escape test spread over threads answers as the one thread's:
// a position where no officer escapes, one where every thread may find the
// escape, and real problems whose officer moves each cost a deep search.
TEST(SpreadEscapeTest, AnswersAsTheOneThreadTest) {
  struct TCase {
    const char* fen;
    uint16_t plies;
    bool bEscape;
  };
  const TCase cases[] = {
      {"7k/8/6K1/8/8/8/8/R6n w - - 0 1", 9, false},  // each knight move lets Ra8 mate
      {"7k/8/6K1/8/8/8/8/R5r1 w - - 0 1", 9, true},  // the rook takes White's
      {"4r1n1/3r1N1p/1p5b/3p1R2/PB1P2kN/1P4P1/K2R1pPP/8 w - - 0 1", 11, true},
      // The first officer move escapes, each of White's answers costing a
      // deep search.
      {"4k3/1pp2pp1/8/b1B1pB2/rp6/p5N1/3R4/R2bK3 w Q - 0 1", 11, true},
  };
  for (const TCase& c : cases) {
    TSearchProblem alone(c.fen, c.plies);
    EXPECT_EQ(alone.Root().HasBlackOfficerEscapingQuickMate() != 0, c.bEscape) << c.fen;
    for (const uint8_t threads : {2, 8}) {
      TSearchProblem spread(c.fen, c.plies);
      spread.Root().m_pSearchData->m_nPreparationThreads = threads;
      EXPECT_EQ(spread.Root().HasBlackOfficerEscapingQuickMateOnThreads(), c.bEscape) << c.fen << " " << int(threads);
      EXPECT_EQ(spread.Root().m_pSearchData->m_nPreparationThreads, threads);
    }
  }
}

}  // namespace
