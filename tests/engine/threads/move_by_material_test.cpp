/*
 * Checks the choice of a move by material alone, first on bare positions and then through the move
 * thread's procedure. That procedure is called directly on the test's own thread, so the board and
 * status line can be checked as soon as it returns.
 */
#include <gtest/gtest.h>

#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_threads_support.h"
#include "engine/threads/position_tests.h"
#include "registers/move_list.h"
#include "support/positions.h"

namespace {

TEST(MoveByMaterial, AHeavyFigureOnTheFarRankStartsFromMinusEighty) {
  // After Ra1-a8 (or Na1-a8): White a rook (knight) up, nothing to capture,
  // no attacker in the centre.
  struct TCase {
    const char* fen;
    uint16_t plies;
    int32_t score;
  };
  // The first two rows differ only in the ply count: at 254 the rook's 500 drops to 420, at 200 it
  // stays whole.
  const TCase cases[] = {
      {"R7/8/8/8/8/7k/8/5K2 b - - 0 1", 254, 500 - 80},
      {"R7/8/8/8/8/7k/8/5K2 b - - 0 1", 200, 500},  // past the opening: material alone
      {"N7/8/8/8/8/7k/8/5K2 b - - 0 1", 254, 300},  // a knight gets no base
  };
  for (const TCase& test : cases) {
    // The move has already been made here, so Black is to move and the ply counts are even.
    TOwnedChessboard after = FENPosition(test.fen, test.plies);
    EXPECT_EQ(after->EvaluateMoveByMaterial(MakeMove("a1a8")), test.score) << test.fen << " " << test.plies;
  }
}

TEST(MoveByMaterial, TakesTheFreeFigureAndLeavesTheDefendedOne) {
  // The queen takes the loose rook on a8, not the knight on e5 that the pawn
  // guards.
  TOwnedChessboard position = FENPosition("r6k/8/5p2/4n3/8/8/8/Q6K w - - 0 1", 101);
  TMoveList moves;
  position->FindMoveByMaterial(moves);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_TRUE(moves[0].IsSameMove(MakeMove("a1a8")));
  // Counted in pawns: the rook is worth 5 here, but 500 in the move scores above.
  EXPECT_EQ(position->BestCaptureGainForWhite(), 5);
  EXPECT_FALSE(position->AreFiguresSafe(BLACK));
  EXPECT_FALSE(position->AreFiguresSafe(WHITE)) << "the rook attacks the queen";
}

TEST(MoveByMaterial, EqualScoresKeepTheFirstMoveAndNoMoveGivesNone) {
  TOwnedChessboard bare = FENPosition("7k/8/8/8/8/8/8/K7 w - - 0 1", 101);
  TMove first[256];
  // A tie needs at least two moves; the king on a1 has three, and none changes the material.
  ASSERT_GT(ListWhiteMoves(*bare, first), 1);
  TMoveList moves;
  bare->FindMoveByMaterial(moves);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_TRUE(moves[0].IsSameMove(first[0]));

  // The king is not in check, but a2, b1 and b2 are all covered, so White has no legal move.
  TOwnedChessboard stalemate = FENPosition("8/8/8/8/8/1q6/2k5/K7 w - - 0 1", 101);
  TMoveList none;
  stalemate->FindMoveByMaterial(none);
  EXPECT_TRUE(none.empty());
}

class MoveThread : public EngineThreadTest {};

TEST_F(MoveThread, PlaysTheMoveAndNamesIt) {
  TProblem& problem = ShowProblem("r6k/8/5p2/4n3/8/8/8/Q6K w - - 0 1", 50);
  problem.m_nType = PROBLEM_MOVES_ONLY;
  EngineMoveThreadProc();
  // The colon marks a capture; a quiet move is written with a hyphen.
  EXPECT_EQ(GetStatusText(), "Qa1:a8");
  EXPECT_TRUE(g_pCurrentChessboard.load()->m_LastMove.IsSameMove(MakeMove("a1a8")));
  EXPECT_FALSE(IsCurrentProblemRunning());
}

TEST_F(MoveThread, NoMoveLeavesTheBoardAndAnEmptyStatus) {
  TProblem& problem = ShowProblem("8/8/8/8/8/1q6/2k5/K7 w - - 0 1", 50);
  problem.m_nType = PROBLEM_MOVES_ONLY;
  EngineMoveThreadProc();
  EXPECT_EQ(GetStatusText(), "");
  // A played move would have put another board in the global, so the same pointer shows that
  // nothing was played.
  EXPECT_EQ(g_pCurrentChessboard.load(), problem.GetStartChessboard());
  EXPECT_TRUE(m_Host.Messages().empty());
}

}  // namespace
