#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "board/results.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

// The position after White's move, Black to move, in the root's child slot.
TChessboard& AfterWhiteMove(TSearchProblem& problem, const char* move) {
  TChessboard& child = CopyToChildSlot(problem.Root());
  TMove played = MakeMove(move);
  EXPECT_EQ(child.MakeWhiteMove(played), MM_MADE) << move;
  return child;
}

TEST(FixedDepthStep, AWhiteNodeWithoutLegalMoveHasNoMate) {
  TSearchProblem problem("8/8/8/8/8/1q6/8/K1k5 w - - 0 1", 5);
  EXPECT_EQ(problem.Root().FindMateAtDepthWhiteToMove(2), STEP_NO_MATE);
}

// Checkmate is answered, stalemate escapes; at depth 1 a reply is refuted
// only by a mate in one.
TEST(FixedDepthStep, BlackNodesEndByMateStalemateOrMateInOne) {
  struct TCase {
    const char* fen;
    const char* move;
    uint16_t depth;
    uint8_t result;
  };
  const TCase cases[] = {
      {"k7/8/1K6/8/8/8/7Q/8 w - - 0 1", "h2h8", 1, STEP_MATE_NOT_EXCLUDED},
      {"k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", "c1c7", 1, STEP_NO_MATE},
      {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", "a1a2", 1, STEP_MATE_NOT_EXCLUDED},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.fen, 5);
    EXPECT_EQ(AfterWhiteMove(problem, c.move).FindMateAtDepthBlackToMove(c.depth), c.result) << c.fen;
  }
}

TEST(FixedDepthStep, AMateInTwoIsNotExcludedAtDepthTwo) {
  TSearchProblem mateInTwo("3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1", 5);
  EXPECT_EQ(mateInTwo.Root().FindMateAtDepthWhiteToMove(2), STEP_MATE_NOT_EXCLUDED);
}

// After Ng3 Kg8 Nh1 Kh8 the move Ng3 repeats a position above the node:
// the step gives no verdict and the repetition slot names the repeated
// position's plies. Every other move is refuted at the horizon by the
// pattern evaluator's verdict on the full plies left (a knight cannot mate).
TEST(FixedDepthStep, ARepetitionAboveTheNodeCutsTheStep) {
  TSearchProblem problem("7k/8/8/8/8/8/8/K6N w - - 0 1", 9);
  TChessboard& position = PlayLine(problem.Root(), {"h1g3", "h8g8", "g3h1", "g8h8"});
  EXPECT_EQ(position.FindMateAtDepthWhiteToMove(2), STEP_CUT);
  EXPECT_EQ(position.m_pSearchData->m_ashPlyValue[position.m_nMoves], 8);
}

// A stop meant for every thread cuts the step before its first move.
TEST(FixedDepthStep, AStopCutsTheStep) {
  TSearchProblem problem("3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1", 5);
  problem.Problem().SetSolvingState(SOLVING_STOP, SOLVING_OWNER_ALL);
  EXPECT_EQ(problem.Root().FindMateAtDepthWhiteToMove(2), STEP_CUT);
}

}  // namespace
