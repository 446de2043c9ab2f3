/*
 * Asks the board's pawn-promotion predicates on small positions. Where the answer depends on the
 * last moves, PlayVariantLine plays them from the root of a TSearchProblem and the question goes
 * to the board it returns; otherwise it goes to the root itself.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

TEST(PromotionTerms, TheWhiteKingEscortsAPawnOnlyWhenItHasJustArrived) {
  const struct {
    const char* fen;
    const char* move;
    bool expected;
  } cases[] = {
      // The king comes to f7; the rook on a8 is e8's only guard.
      {"r6k/4P3/5K2/8/8/8/8/8 w - - 0 1", "f6f7", true},
      // A second guard of e8 (the knight on c7).
      {"r6k/2n1P3/5K2/8/8/8/8/8 w - - 0 1", "f6f7", false},
      // The king stood beside e8 before its move.
      {"r4K1k/4P3/8/8/8/8/8/8 w - - 0 1", "f8f7", false},
  };
  for (const auto& c : cases) {
    TSearchProblem problem(c.fen, 9);
    TChessboard& after = PlayVariantLine(problem.Root(), {c.move});
    EXPECT_EQ(after.CanWhiteKingEscortPawnToPromotion(), c.expected) << c.fen;
  }
}

TEST(PromotionTerms, AFreeWhitePawnOnTheSeventh) {
  TSearchProblem free("8/P7/8/8/8/8/8/K6k w - - 0 1", 9), guarded("8/P7/8/8/8/8/8/Kr5k w - - 0 1", 9);
  EXPECT_TRUE(free.Root().HasFreeWhitePawnOnSeventh());
  EXPECT_FALSE(guarded.Root().HasFreeWhitePawnOnSeventh()) << "the rook comes to b8";
}

TEST(PromotionTerms, AFigureFromARecentBlackPawnMove) {
  TSearchProblem problem("7k/4p3/8/8/8/8/8/K7 b - - 0 1", 10);
  EXPECT_FALSE(problem.Root().IsFigureFromRecentBlackPawnMove(SquareOf("e7"))) << "the root of an ordinary solve";
  // The same pawn makes both black moves, e7-e5 and e5-e4, with the white king's a1-b1 between
  // them, so it stands on e4 when asked about. h8 holds the black king, which has not moved.
  TChessboard& after = PlayVariantLine(problem.Root(), {"e7e5", "a1b1", "e5e4"});
  EXPECT_TRUE(after.IsFigureFromRecentBlackPawnMove(SquareOf("e4")));
  EXPECT_FALSE(after.IsFigureFromRecentBlackPawnMove(SquareOf("h8")));
}

TEST(PromotionTerms, ABlackPawnBesideItsKingWithAFreeMove) {
  for (const char* side : {"b", "w"}) {
    // The ply count goes with the side to move, 10 for Black and 9 for White. The white pawn on g6
    // is all that the blocked position adds.
    TSearchProblem free(std::string("6k1/6p1/8/8/8/8/8/K7 ") + side + " - - 0 1", *side == 'b' ? 10 : 9);
    TSearchProblem blocked(std::string("6k1/6p1/6P1/8/8/8/8/K7 ") + side + " - - 0 1", *side == 'b' ? 10 : 9);
    EXPECT_TRUE(free.Root().HasBlackPawnBesideKingFreeMove()) << side;
    EXPECT_FALSE(blocked.Root().HasBlackPawnBesideKingFreeMove()) << side;
  }
}

}  // namespace
