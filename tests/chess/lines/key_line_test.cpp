/*
 * Sets up small FEN positions and puts direct questions to the board's key-line, queen-pattern and
 * safe-mode methods. The state those methods depend on is prepared first: the key figure is
 * written into the search data by hand, a heuristic bit is set on the board, or a line of moves is
 * played so that earlier checks can be counted.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The key-line slider of SH_KEYWHITEFIGURE and the black queen patterns.

TEST(KeyLine, RookBehindAMarkingFigure) {
  // Before and after are counted from the black king on e8 down the file, so e7 comes before the
  // knight on e6.
  struct {
    const char* m_szFen;
    TSquare m_Expected;
  } const cases[] = {
      {"4k3/8/4n3/4B3/8/8/8/K3R3 w - -", static_cast<TSquare>(SquareOf("e1"))},  // bishop after the knight
      {"4k3/4B3/4n3/8/8/8/8/K3R3 w - -", static_cast<TSquare>(SquareOf("e1"))},  // bishop before it
      {"4k3/8/4n3/8/4p3/8/8/K3R3 w - -", static_cast<TSquare>(SquareOf("e1"))},  // a black pawn after it
      {"4k3/4p3/4n3/8/8/8/8/K3R3 w - -", NO_SQUARE},                             // a black pawn before it
      {"4k3/8/8/8/8/8/8/K3R3 b - -", NO_SQUARE},                                 // nothing marks the line
  };
  for (const auto& entry : cases) {
    TOwnedChessboard position = FENPosition(entry.m_szFen, 9);
    position->m_pSearchData->m_sqKeyWhiteFigure = static_cast<TSquare>(SquareOf("e1"));
    position->m_pSearchData->m_bKeyWhiteFigureIsRook = 1;
    TSquareAndFlag slider{};
    EXPECT_EQ(position->FindWhiteSliderPinningOnKeyLine(slider).m_Square, entry.m_Expected) << entry.m_szFen;
    // The out-parameter's flag must be zero whether or not a slider was found.
    EXPECT_EQ(slider.m_Flag, 0);
    position->m_pSearchData->m_bKeyWhiteFigureIsRook = 0;
    EXPECT_EQ(position->FindWhiteSliderPinningOnKeyLine(slider).m_Square, NO_SQUARE) << "a rook line needs the flag";
  }
}

TEST(KeyLine, QueenAndPawnBoxOnTheSeventh) {
  // The queen covers g6 and g8 and the pawn h8, leaving the black king only h6; from f5 the white
  // king guards g6, from d5 it does not.
  EXPECT_TRUE(FENPosition("8/5QPk/8/5K2/8/8/8/8 b - -", 10)->IsBlackKingBoxedByQueenAndPawnOnSeventh());
  EXPECT_FALSE(FENPosition("8/5QPk/8/3K4/8/8/8/8 b - -", 10)->IsBlackKingBoxedByQueenAndPawnOnSeventh());
  EXPECT_TRUE(FENPosition("8/kPQ5/8/2K5/8/8/8/8 b - -", 10)->IsBlackKingBoxedByQueenAndPawnOnSeventh()) << "mirrored";
  EXPECT_FALSE(FENPosition("8/r4QPk/8/5K2/8/8/8/8 b - -", 10)->IsBlackKingBoxedByQueenAndPawnOnSeventh())
      << "the rook takes the queen";
}

TEST(KeyLine, SingleQueenCheckIsNoRun) {
  TOwnedChessboard root = FENPosition("4k3/8/8/8/8/8/1q6/4K3 b - -", 10);
  TChessboard& checked = PlayVariantLine(*root, {"b2b1"});
  EXPECT_FALSE(checked.HasBlackQueenCheckedRepeatedly(4));
  // With b2b1 these make four queen checks, from b1, b5, b3 and d5.
  TChessboard& run = PlayVariantLine(checked, {"e1e2", "b1b5", "e2e3", "b5b3", "e3e4", "b3d5"});
  EXPECT_TRUE(run.HasBlackQueenCheckedRepeatedly(4));
  // Replayed from the first check, this shorter line holds only three.
  EXPECT_FALSE(PlayVariantLine(checked, {"e1e2", "b1b5", "e2e3", "b5b3"}).HasBlackQueenCheckedRepeatedly(4));
}

TEST(KeyLine, NoSafeModeWithTwoWhiteFiguresOrAListedHeuristic) {
  TOwnedChessboard two = FENPosition("4k3/8/8/8/8/8/3PP3/4K3 w - -", 9);
  EXPECT_EQ(two->SetSafeModeForSingleWhiteFigure(), 0);
  // A lone pawn meets the figure count, so here the heuristic bit is what is tested.
  TOwnedChessboard one = FENPosition("4k3/8/8/8/8/8/4P3/4K3 w - -", 9);
  one->m_SpecialHeuristics |= SH_SINGLEQUEENMATE;
  EXPECT_EQ(one->SetSafeModeForSingleWhiteFigure(), 0);
}
