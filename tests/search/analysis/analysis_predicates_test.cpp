#include <gtest/gtest.h>

#include "search/analysis/analysis_utilities.h"
#include "support/positions.h"

// Small pawn and square predicates, and the stalemate and locked-position
// tests of the node analysis.

TEST(AnalysisPredicates, PawnScansAboveAndBelowARank) {
  const TChessboard position = MakePosition("Ka1 kh8 pb5 pa7 Pc2");
  EXPECT_TRUE(position.IsBlackPawnNearFileAboveRank(0, 3));   // b5 beside the a-file
  EXPECT_FALSE(position.IsBlackPawnNearFileAboveRank(2, 5));  // a7 is two files from c
  EXPECT_TRUE(position.IsBlackPawnNearFileAboveRank(1, 5));
  EXPECT_FALSE(position.IsBlackPawnNearFileAboveRank(0, 6));  // the eighth rank is never looked at
  EXPECT_FALSE(position.IsBlackPawnNearFileAboveRank(7, 0));
  EXPECT_TRUE(IsWhitePawnOnFileBelowRank(position.m_Board, 2, 2));
  EXPECT_FALSE(IsWhitePawnOnFileBelowRank(position.m_Board, 2, 1));
}

TEST(AnalysisPredicates, FileAttackedByBlackAboveARank) {
  const TChessboard position = MakePosition("Ka1 kh8 rb6");
  EXPECT_TRUE(position.IsFileAttackedByBlackAboveRank(4, 2));   // the rook's rank crosses e6
  EXPECT_FALSE(position.IsFileAttackedByBlackAboveRank(4, 5));  // e7 alone is left
  EXPECT_FALSE(position.IsFileAttackedByBlackAboveRank(1, 6));  // nothing above the seventh
}

TEST(AnalysisPredicates, UnattackedSquareNearTwoSquares) {
  // a1, a1: the box a1-b2 without a1 itself; the rook on the b-file holds b1, b2.
  EXPECT_EQ(MakePosition("Kh1 kh8 rb7").FindUnattackedSquareNear(0, 0), SquareOf("a2"));
  EXPECT_EQ(MakePosition("Kh1 kh8 rb7 ra6").FindUnattackedSquareNear(0, 0), NO_SQUARE);
  // Two squares on one rank take in the ranks beside it; the box is walked file by file.
  EXPECT_EQ(MakePosition("Kh1 kh8 rc8").FindUnattackedSquareNear(SquareOf("b4"), SquareOf("d4")), SquareOf("b3"));
}

TEST(AnalysisPredicates, KeyFigureAndForcedMateBitsSwitchedOff) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/K5Q1 w - - 0 1", 9);
  position->m_SpecialHeuristics = SH_KEYWHITEFIGURE | SH_FINDFORCEDMATE | SH_KEYLINE;
  position->m_HeurParams = position->ComputeHeurParams();
  position->SwitchOffKeyWhiteFigureAndFindForcedMate();
  EXPECT_EQ(position->m_SpecialHeuristics, SH_KEYLINE);
  EXPECT_EQ(position->m_HeurParams, position->ComputeHeurParams());
  position->m_HeurParams = 12345;  // untouched without either bit
  position->SwitchOffKeyWhiteFigureAndFindForcedMate();
  EXPECT_EQ(position->m_HeurParams, 12345u);
}

TEST(AnalysisStalemate, StalemateOfBlack) {
  struct Case {
    const char* fen;
    bool bStalemate;
  } cases[] = {
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", true},
      {"7k/5Q2/6K1/8/8/8/p7/8 b - - 0 1", false},   // a pawn can still move
      {"7k/5Q2/6K1/8/p7/P7/8/8 b - - 0 1", true},   // a blocked pawn cannot
      {"7k/5Q2/6K1/8/8/8/8/n7 b - - 0 1", false},   // the knight moves
      {"6Qk/8/6K1/8/8/8/8/8 b - - 0 1", false},     // in check, whatever the mobility
      {"k7/2Q5/8/8/8/8/6K1/1r6 b - - 0 1", false},  // the rook moves
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 8);
    EXPECT_EQ(position->IsBlackStalemated(), c.bStalemate) << c.fen;
  }
}

TEST(AnalysisStalemate, EveryWhiteCaptureOnASquareStalemates) {
  // fxg6 leaves the black king on h8 without a move.
  TOwnedChessboard stalemating = FENPosition("5K1k/8/6b1/5P2/8/8/8/8 w - - 0 1", 9);
  EXPECT_TRUE(stalemating->DoAllWhiteCapturesOnSquareStalemateBlack(SquareOf("g6")));
  TOwnedChessboard knightLeft = FENPosition("5K1k/8/6b1/5P2/8/8/8/n7 w - - 0 1", 9);
  EXPECT_FALSE(knightLeft->DoAllWhiteCapturesOnSquareStalemateBlack(SquareOf("g6")));
  // No capture at all: true.
  EXPECT_TRUE(stalemating->DoAllWhiteCapturesOnSquareStalemateBlack(SquareOf("a8")));
}

TEST(AnalysisStalemate, BlockingTheLastBlackPawn) {
  // The black king on h8 is boxed in by the king on f7 and the pawn on g6;
  // the bishop blocking the pawn on b4 leaves Black without a move, the pawn
  // on g6 would give h7 free. A black knight always has a move.
  TChessboard position = MakePosition("Kf7 kh8 pb4 Bc4 Pg6");
  const TChessboard before = PlainCopyOf(position);
  EXPECT_EQ(position.WouldBlockingLastBlackPawnLeaveNoFlight(1, 3, SquareOf("c4")), 1);
  EXPECT_EQ(position.WouldBlockingLastBlackPawnLeaveNoFlight(1, 3, SquareOf("g6")), 0);
  const TSquare both[] = {TSquare(SquareOf("c4")), TSquare(SquareOf("g6"))};
  EXPECT_EQ(position.WouldBlockingLastBlackPawnLeaveNoFlightFromList(1, 3, both, 2), 0);
  EXPECT_TRUE(HasSameRecord(before, position));
  EXPECT_EQ(MakePosition("Kf7 kh8 pb4 Bc4 Pg6 na8").WouldBlockingLastBlackPawnLeaveNoFlight(1, 3, SquareOf("c4")), 0);
}

TEST(AnalysisStalemate, BlackPawnMovesAgainstTheQueen) {
  struct Case {
    const char* fen;
    bool bHarmless;
  } cases[] = {
      {"k7/2Q4p/8/8/8/8/8/4K3 b - - 0 1", true},
      {"k7/2Qp4/8/8/8/8/8/4K3 b - - 0 1", false},   // next to the queen's file
      {"k7/2Q3pp/8/8/8/8/8/4K3 b - - 0 1", false},  // two pawns side by side
      {"k7/2Q4p/8/8/8/8/8/6K1 b - - 0 1", false},   // next to the white king's file
      {"k7/2Q5/8/8/8/8/7p/4K3 b - - 0 1", false},   // too far down for the queen's distance
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 8);
    EXPECT_EQ(position->AreBlackPawnMovesHarmless(), c.bHarmless) << c.fen;
  }
}

TEST(AnalysisStalemate, BlackKingShuttleInALockedPosition) {
  // The black king goes between h8 and g8, the white king keeps moving.
  TOwnedChessboard shuttle = FENPosition("7k/4K2p/7P/8/8/8/8/8 w - - 0 1", 9);
  EXPECT_TRUE(shuttle->IsBlackKingShuttleInLockedPosition());
  TOwnedChessboard wayOn = FENPosition("7k/7p/4K2P/8/8/8/8/8 w - - 0 1", 9);
  EXPECT_FALSE(wayOn->IsBlackKingShuttleInLockedPosition());  // f8 and f7 open from g8
  TOwnedChessboard twoFree = FENPosition("7k/8/8/p7/P2K4/8/8/8 w - - 0 1", 9);
  EXPECT_FALSE(twoFree->IsBlackKingShuttleInLockedPosition());
}
