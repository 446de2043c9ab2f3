#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

struct TRunCase {
  const char* fen;
  const char* pawn;
  uint8_t expected;
};

uint8_t RunOf(TChessboard& position, const char* pawn, uint8_t* pFlag = nullptr) {
  const int square = SquareOf(pawn);
  return position.TestBlackPawnRun(square % 8, square / 8, pFlag);
}

TEST(BlackPawnRun, CodesOfTheSideToMoveAndThePath) {
  const TRunCase cases[] = {
      // A black pawn in front stops it; the front pawn itself runs.
      {"7k/8/8/3p4/3p4/8/8/7K w - - 0 1", "d5", PAWN_RUN_STOPPED},
      {"7k/8/8/3p4/3p4/8/8/7K w - - 0 1", "d4", PAWN_RUN_UNANSWERED},
      // Black to move takes the undefended rook: the knight in front does not matter.
      {"8/7k/8/8/8/8/1p6/RN2K3 b - - 0 1", "b2", PAWN_RUN_UNANSWERED},
      // The rook on a1 defended from a8: the knight blocks.
      {"R7/7k/8/8/8/8/1p6/RN5K b - - 0 1", "b2", PAWN_RUN_STOPPED},
      // The white king beside the undefended pawn takes it, yet the path is free.
      {"7k/8/8/4K3/3p4/8/8/8 w - - 0 1", "d4", PAWN_RUN_TAKEABLE},
      // The white king next to a path square Black does not hold stops it.
      {"7k/8/8/8/3p4/8/4K3/8 w - - 0 1", "d4", PAWN_RUN_STOPPED},
      // Several white officers: any attacker of a path square stops the pawn.
      {"7k/8/1Q6/8/3p4/8/8/R4B1K w - - 0 1", "d4", PAWN_RUN_STOPPED},
      // A lone bishop bearing on d3 beside the black king: contested, not stopped.
      {"8/8/8/8/3p4/4k3/8/5B1K w - - 0 1", "d4", PAWN_RUN_CONTESTED},
      // Black to move the first code is plain, but the path decides.
      {"8/8/8/8/3p4/4k3/8/5B1K b - - 0 1", "d4", PAWN_RUN_CONTESTED},
  };
  for (const TRunCase& c : cases) {
    TSearchProblem problem(c.fen, 9);
    EXPECT_EQ(RunOf(problem.Root(), c.pawn), c.expected) << c.fen << " " << c.pawn;
  }
}

TEST(BlackPawnRun, ALoneOfficerStoppingThePawnIsFlaggedUnlessItHasCompany) {
  TSearchProblem lone("7k/8/8/8/3p4/8/8/5B1K w - - 0 1", 9);
  uint8_t flag = 0;
  EXPECT_EQ(RunOf(lone.Root(), "d4", &flag), PAWN_RUN_STOPPED);
  EXPECT_EQ(flag, 1);
  // The white king below the stopped square keeps the flag clear.
  TSearchProblem escorted("7k/8/8/8/3p4/8/8/4KB2 w - - 0 1", 9);
  flag = 0;
  EXPECT_EQ(RunOf(escorted.Root(), "d4", &flag), PAWN_RUN_STOPPED);
  EXPECT_EQ(flag, 0);
}

TEST(BlackPawnRun, TheClassifiersSortRunningAndFlaggedPawnsInSquareOrder) {
  // a3 runs; d4 is stopped by the lone bishop only (flagged); h6 is blocked.
  TSearchProblem problem("7k/8/7p/7P/3p4/p7/8/5BK1 w - - 0 1", 9);
  TSquareSet running, flagged;
  problem.Root().ClassifyBlackPawns(running, flagged);
  ASSERT_EQ(running.m_nCount, 1);
  EXPECT_EQ(running.m_aSquares[0], SquareOf("a3"));
  ASSERT_EQ(flagged.m_nCount, 1);
  EXPECT_EQ(flagged.m_aSquares[0], SquareOf("d4"));
}

TEST(BlackPawnRun, APawnWhiteTakesOnlyEnPassantGetsACaptureValue) {
  TSearchProblem problem("7k/3p4/8/4P3/8/8/8/K7 b - - 0 1", 10);
  TChessboard& after = PlayVariantLine(problem.Root(), {"d7d5"});
  TSquareSet running, flagged;
  uint8_t values[TSquareSet::CAPACITY] = {};
  after.ListBlackPawnsCapturableByWhite(running, flagged, values);
  ASSERT_EQ(running.m_nCount, 1);
  EXPECT_EQ(running.m_aSquares[0], SquareOf("d5"));
  EXPECT_NE(values[0], PAWN_CAPTURE_NONE);
}

}  // namespace
