/*
 * Checks how far white and black figures reach towards the enemy king, and how sliders line up
 * through a given square. The boards hold little beyond the kings and the figures in question, so
 * an expected value can be worked out by counting files and ranks. Most questions are asked of a
 * fresh board; the cached queen question is instead asked twice around a board change.
 */
#include <gtest/gtest.h>

#include "support/positions.h"

// Figures reaching the king zones and the line tests of node analysis, on
// the positions that show each rule.

TEST(KingZoneReach, QueensRooksAndKnights) {
  struct Case {
    const char* fen;
    int queens;  // white queens reaching the black king's zone
  } queens[] = {
      {"8/8/8/4k3/3p4/2Q5/8/K7 w - -", 1},  // two squares diagonally, a figure between
      {"4k3/4p3/8/8/8/8/8/K3Q3 w - -", 1},  // six ranks away on an open file, e7 may be held
      {"4k3/8/4p3/8/8/8/8/K3Q3 w - -", 0},  // e6 stops the file
      {"7k/6p1/8/8/8/8/1Q6/K7 w - -", 1},   // the diagonal walk ends on the occupied g7
  };
  // In the third case e6 blocks the queen before she reaches e7, the zone square on her file; in
  // the second the blocker stands on e7 itself.
  for (const auto& c : queens)
    EXPECT_EQ(FENPosition(c.fen, 9)->CountWhiteQueensReachingBlackKingZone(), c.queens) << c.fen;

  TOwnedChessboard knights = FENPosition("8/8/8/4k3/8/8/1N6/K7 w - -", 9);
  EXPECT_FALSE(knights->IsFigureNearBlackKingZone(SquareOf("b2"))) << "file and rank distance 3";
  TOwnedChessboard near = FENPosition("8/8/8/4k3/8/1N6/8/K7 w - -", 9);
  EXPECT_TRUE(near->IsFigureNearBlackKingZone(SquareOf("b3"))) << "3 and 2";
  // The limit depends on the kind of figure. The rook c3, two files and two ranks from e5, is too
  // far, although the knight b3 passed with 3 and 2; the rook d3 is one file and two ranks away.
  TOwnedChessboard rooks = FENPosition("8/8/8/4k3/8/3R4/8/K7 w - -", 9);
  EXPECT_TRUE(rooks->IsFigureNearBlackKingZone(SquareOf("d3")));
  TOwnedChessboard far = FENPosition("8/8/8/4k3/8/2R5/8/K7 w - -", 9);
  EXPECT_FALSE(far->IsFigureNearBlackKingZone(SquareOf("c3")));
  EXPECT_EQ(rooks->CountWhiteHeavyFiguresNearBlackKing(), 1);

  // The value -1 stands for no answer yet, and the first call replaces it with 1. Later calls
  // return the stored value even after the queen is gone, so a caller must reset the cache when
  // the board changes.
  int8_t cache = -1;
  TOwnedChessboard black = FENPosition("k7/8/8/8/8/8/8/1q5K w - -", 9);
  EXPECT_TRUE(black->CanBlackQueenReachWhiteKingZoneCached(&cache));
  EXPECT_EQ(cache, 1);
  black->SetSquare(SquareOf("b1"), EMPTY);
  EXPECT_TRUE(black->CanBlackQueenReachWhiteKingZoneCached(&cache)) << "the stored answer";
  EXPECT_FALSE(black->CanBlackQueenReachWhiteKingZone());
}

TEST(NodeAnalysisLines, CutLinesAndSlidersBehind) {
  // The move need not be legal here; a1d5 only supplies d5 as the target. That square lies on the
  // d-file below the rook d8 and on the diagonal from the bishop a8.
  TOwnedChessboard cut = FENPosition("b2r4/8/8/8/8/8/8/K6k w - -", 9);
  EXPECT_TRUE(cut->DoesMoveCutTwoBlackLines(MakeMove("a1d5"))) << "the rook's file and the bishop's diagonal";
  TOwnedChessboard file = FENPosition("3r4/8/8/8/8/8/8/K2r3k w - -", 9);
  EXPECT_FALSE(file->DoesMoveCutTwoBlackLines(MakeMove("a1d5"))) << "d4 and d6 lie on one file through d5";
  TOwnedChessboard edge = FENPosition("8/8/8/7r/8/8/8/K6k w - -", 9);
  EXPECT_FALSE(edge->DoesMoveCutTwoBlackLines(MakeMove("a5a5")));

  TOwnedChessboard queen = FENPosition("8/8/8/4q3/8/8/8/K6k w - -", 9);
  // Seen from the target a1, the diagonal runs on behind c3 over d4 to e5. A queen there slides
  // along it; the rook of the next board does not.
  EXPECT_TRUE(queen->IsBlackSliderBehindSquareFromMoveTarget(MakeMove("h1a1"), SquareOf("c3")));
  TOwnedChessboard rook = FENPosition("8/8/8/4r3/8/8/8/K6k w - -", 9);
  EXPECT_FALSE(rook->IsBlackSliderBehindSquareFromMoveTarget(MakeMove("h1a1"), SquareOf("c3")));

  TOwnedChessboard officers = FENPosition("3q3r/8/8/8/8/8/8/K6k w - -", 9);
  EXPECT_EQ(officers->FindFirstBlackOfficerSquare(), SquareOf("h8")) << "rooks before the queen";

  // Of the neighbours g8, h7 and g7 only g7 is off the edge. The king on e5 below has d4, e4 and
  // d5 beside it.
  TOwnedChessboard corner = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9);
  EXPECT_TRUE(corner->HasUnattackedInnerKingNeighbour()) << "g7";
  EXPECT_FALSE(corner->HasUnattackedCentralKingNeighbour());
  TOwnedChessboard centre = FENPosition("8/8/8/4k3/8/8/8/K7 w - -", 9);
  EXPECT_TRUE(centre->HasUnattackedCentralKingNeighbour());
}

TEST(KingZoneReach, HeavyFiguresBearingOnTheBlackKing) {
  // That diagonal crosses e4 and d5, both neighbours of the king. The rook on b1 further down
  // fails because neither the b-file nor the first rank touches the zone of e5.
  TOwnedChessboard far = FENPosition("8/8/8/4k3/8/8/8/K6Q w - -", 9);
  EXPECT_EQ(far->CountWhiteHeavyFiguresBearingOnBlackKing(), 1) << "the open diagonal h1-a8 passes next to e5";
  TOwnedChessboard rook = FENPosition("8/8/8/4k3/8/8/8/K2R4 w - -", 9);
  EXPECT_EQ(rook->CountWhiteHeavyFiguresBearingOnBlackKing(), 1) << "the d-file up to d4";
  TOwnedChessboard none = FENPosition("8/8/8/4k3/8/8/8/KR6 w - -", 9);
  EXPECT_EQ(none->CountWhiteHeavyFiguresBearingOnBlackKing(), 0);
}
