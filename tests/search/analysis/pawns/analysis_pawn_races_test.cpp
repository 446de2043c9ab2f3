#include <gtest/gtest.h>

#include "search/analysis/analysis_utilities.h"
#include "support/positions.h"

// White pawn promotion races of the node analysis.

TEST(AnalysisPawnRaces, WhitePawnFreeToPromote) {
  struct Case {
    const char* fen;
    const char* pawn;
    bool bFree;
  } cases[] = {
      {"7k/8/8/8/8/8/P7/K7 w - - 0 1", "a2", true},       // the king is outside the square
      {"8/8/8/8/8/k7/P7/K7 w - - 0 1", "a2", false},      // on the file next to it
      {"8/8/8/2p4k/8/8/P7/K7 w - - 0 1", "a2", true},     // the c-file is not looked at
      {"8/8/8/1p5k/8/8/P7/K7 w - - 0 1", "a2", false},    // a black pawn beside the path
      {"8/8/8/6p1/7k/8/7P/K7 w - - 0 1", "h2", false},    // for the h-file the g-file
      {"3b3k/8/8/n7/8/8/7P/K7 w - - 0 1", "h2", false},   // a bishop and a knight
      {"n6k/8/8/8/8/8/7P/K7 w - - 0 1", "h2", false},     // a knight alone
      {"7k/8/8/8/8/8/P7/K7 w - - 0 1", "a2", true},
      {"7k/p7/8/8/8/8/P7/K7 w - - 0 1", "a2", false},     // a black pawn on the path
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 15);
    const int pawn = SquareOf(c.pawn);
    EXPECT_EQ(position->IsWhitePawnFreeToPromote(FileOf(pawn), RankOf(pawn)), c.bFree) << c.fen;
  }
}

TEST(AnalysisPawnRaces, MovedPawnRaceAgainstTheBlackKingAndKnights) {
  // The king on g2 is six steps from a8: after a2-a4 the race is counted
  // from a3, five moves, so the pawn runs; on e3 it is five steps and catches it.
  TOwnedChessboard far = FENPosition("7K/8/8/8/P7/8/6k1/8 b - - 0 1", 14);
  EXPECT_TRUE(far->IsMovedWhitePawnUnstoppable(1, 0, 3));
  TOwnedChessboard near = FENPosition("7K/8/8/8/P7/4k3/8/8 b - - 0 1", 14);
  EXPECT_FALSE(near->IsMovedWhitePawnUnstoppable(1, 0, 3));
  // A black knight counts only when it can catch the pawn on its way: from
  // h1 it is too late for a7-a8, from b6 it covers a8.
  EXPECT_TRUE(FENPosition("7K/P7/8/8/8/8/6k1/7n b - - 0 1", 14)->IsMovedWhitePawnUnstoppable(5, 0, 6));
  EXPECT_FALSE(FENPosition("7K/P7/1n6/8/8/8/6k1/8 b - - 0 1", 14)->IsMovedWhitePawnUnstoppable(5, 0, 6));
}

TEST(AnalysisPawnRaces, BlackBishopAgainstAWhitePawn) {
  // The bishop on the pawn's file above it, or one move from the promotion square, stops it.
  TOwnedChessboard above = FENPosition("k7/1b6/8/8/1P6/8/8/K7 b - - 0 1", 14);
  EXPECT_TRUE(above->CanBlackBishopStopWhitePawn(SquareOf("b7"), 1, 3));
  TOwnedChessboard diagonal = FENPosition("k7/8/8/8/1P6/8/7b/K7 b - - 0 1", 14);
  EXPECT_TRUE(diagonal->CanBlackBishopStopWhitePawn(SquareOf("h2"), 1, 3));
  // White to move on the seventh rank: the bishop must see the promotion square.
  TOwnedChessboard seventh = FENPosition("7k/1P6/8/8/8/8/6b1/K7 w - - 0 1", 15);
  EXPECT_FALSE(seventh->CanBlackBishopStopWhitePawn(SquareOf("g2"), 1, 6));  // b8 is dark, the bishop light
  TOwnedChessboard sees = FENPosition("7k/1P6/8/8/8/6b1/8/K7 w - - 0 1", 15);
  EXPECT_TRUE(sees->CanBlackBishopStopWhitePawn(SquareOf("g3"), 1, 6));
}

TEST(AnalysisPawnRaces, OtherWhitePawnMoves) {
  // The pawn on c3 can take on d4, the one on its own rank (b2) is below.
  TOwnedChessboard position = FENPosition("7k/8/8/8/3p4/2P5/1P6/K7 w - - 0 1", 15);
  EXPECT_EQ(position->HasOtherWhitePawnSafeMove(SquareOf("h3")), 1);
  EXPECT_EQ(position->HasOtherWhitePawnSafeMove(SquareOf("c3")), 0);  // only c3 from the third rank up
  EXPECT_TRUE(HasPassedWhitePawnBelowOnFile(position->m_Board, SquareOf("b6")));
  EXPECT_FALSE(HasPassedWhitePawnBelowOnFile(position->m_Board, SquareOf("c6")));  // d4 is ahead of c3
}

TEST(AnalysisPawnRaces, PromotionSquareHeldBySingleGuard) {
  TOwnedChessboard single = FENPosition("6b1/2Pk2P1/8/8/8/8/8/K7 w - - 0 1", 15);
  EXPECT_EQ(single->IsPromotionSquareHeldBySingleBlackGuard(SquareOf("c8")), 1);
  // A white rook behind the pawn guards c8 through the pawn's square.
  TOwnedChessboard rook = FENPosition("8/2Pk4/8/8/8/8/8/K1R5 w - - 0 1", 15);
  EXPECT_EQ(rook->IsPromotionSquareHeldBySingleBlackGuard(SquareOf("c8")), 0);
  EXPECT_EQ(single->IsPromotionSquareHeldBySingleBlackGuard(SquareOf("g8")), 0);  // not empty
}

TEST(AnalysisPawnRaces, PawnsAboveARankAndBelowOnAFile) {
  TOwnedChessboard position = FENPosition("7k/8/8/P7/8/8/8/K7 w - - 0 1", 15);
  EXPECT_TRUE(position->HasUnstoppableWhitePawnAboveRank(SquareOf("h3")));
  EXPECT_FALSE(position->HasUnstoppableWhitePawnAboveRank(SquareOf("h5")));
  EXPECT_TRUE(position->IsFirstFigureBelowUnstoppableWhitePawn(0, 6));
  EXPECT_FALSE(position->IsFirstFigureBelowUnstoppableWhitePawn(1, 6));
}

TEST(AnalysisPawnRaces, LastMoveFreesAWhitePawn) {
  // The white knight takes the bishop on c7, the pawn on c5 runs.
  TOwnedChessboard start = FENPosition("7k/2b5/8/1NP5/8/8/8/K7 w - - 0 1", 15);
  TChessboard& after = PlayVariantLine(*start, {"b5c7"});
  EXPECT_EQ(after.DidLastMoveFreeWhitePawnPath(), 1);
  TChessboard& other = PlayVariantLine(*start, {"a1b1"});
  EXPECT_EQ(other.DidLastMoveFreeWhitePawnPath(), 0);
}
