#include <gtest/gtest.h>

#include "support/positions.h"

// The mobility balance near the black king: ray and jump scores of both
// sides and the verdict that White's pressure dominates.

TEST(MobilityBalance, RayScores) {
  // Rook a1, black king b3: a2 and a3 lie next to the king (two points
  // each), a4 holds a black pawn (scored, then the ray stops); b1 to g1
  // score one each, the own king on h1 nothing.
  const TChessboard position = MakePosition("Kh1 Ra1 kb3 pa4");
  EXPECT_EQ(position.ScoreWhiteRookLines(0, 0), 6 + 6);
  EXPECT_EQ(position.ScoreWhiteBishopLines(0, 0), 2 + 2 + 5) << "b2 and c3 beside the king";
  // Seen as a black rook on a4: a3 and a2 beside the king score 2 each, the
  // white rook on a1 one; a5 to a8 one each; b4 and c4 beside the king 2
  // each, d4 to h4 one each.
  EXPECT_EQ(position.ScoreBlackRookLines(0, 3), 2 + 2 + 1 + 4 + 2 + 2 + 5);
}

TEST(MobilityBalance, BlackKingHeldAboveWhitePawn) {
  // Flights b8 and b7 (a7 is the pawn's square, guarded by nothing? it holds
  // a white pawn the king may take): the pawn under the king cancels them all.
  const TChessboard held = MakePosition("Kh1 ka8 Pa7 Nf1");
  TChessboard copy = held;
  EXPECT_EQ(copy.ScoreBlackMobilityNearBlackKing(), 0);
  TChessboard free = MakePosition("Kh1 ka8 Pb6 Nf1");
  EXPECT_GT(free.ScoreBlackMobilityNearBlackKing(), 0);
}

TEST(MobilityBalance, Dominance) {
  // Three heavy figures against no black queen or rook dominate at once.
  TChessboard heavy = MakePosition("Kh1 Qa1 Ra2 Rb2 ke5 be6 ne4 pd5 pf5");
  EXPECT_TRUE(heavy.IsWhiteMobilityDominant());
  // Black's score 0 (the king held above a white pawn): White's 20 is never
  // enough, 21 with three officers is. Knights score their jumps, the pawn
  // a7 near the black king one, the white king on h1 nothing.
  TChessboard twenty = MakePosition("Kh1 Pa7 ka8 Ne4 Nd4 Nh2");
  EXPECT_EQ(twenty.ScoreWhiteMobilityNearBlackKing(), 1 + 8 + 8 + 3);
  EXPECT_FALSE(twenty.IsWhiteMobilityDominant());
  TChessboard twentyOne = MakePosition("Kh1 Pa7 ka8 Ne4 Nd4 Nh3");
  EXPECT_EQ(twentyOne.ScoreWhiteMobilityNearBlackKing(), 21);
  EXPECT_TRUE(twentyOne.IsWhiteMobilityDominant());
  TChessboard answered = MakePosition("Kh1 Qa1 Ra2 Rb2 ke5 re6 ne4 pd5 pf5");
  EXPECT_FALSE(answered.IsWhiteMobilityDominant());
}
