#include <gtest/gtest.h>

#include "search/analysis/analysis_utilities.h"
#include "support/positions.h"

// Black pawn promotion guards and the census of White's attacks on the black pawns.

namespace {

TSquareSet SetOf(std::initializer_list<const char*> names) {
  TSquareSet set;
  for (const char* name : names) set.AddUnique(TSquare(SquareOf(name)));
  return set;
}

}  // namespace

TEST(AnalysisBlackPawns, SoleGuardsOfPromotionSquares) {
  TOwnedChessboard position = FENPosition("K3k3/8/8/8/8/8/2p5/7R w - - 0 1", 9);
  EXPECT_FALSE(position->DoesWhiteMoveKeepSoleGuardsOfPromotionSquares(SquareOf("h1"), SquareOf("h5")));
  EXPECT_TRUE(position->DoesWhiteMoveKeepSoleGuardsOfPromotionSquares(SquareOf("h1"), SquareOf("g1")));
  // A push square with two guards is not examined; no pawn on the second rank, nothing to keep.
  TOwnedChessboard twoGuards = FENPosition("K3k3/8/8/8/8/B7/2p5/7R w - - 0 1", 9);
  EXPECT_TRUE(twoGuards->DoesWhiteMoveKeepSoleGuardsOfPromotionSquares(SquareOf("h1"), SquareOf("h5")));
  TOwnedChessboard none = FENPosition("K3k3/8/8/8/2p5/8/8/7R w - - 0 1", 9);
  EXPECT_TRUE(none->DoesWhiteMoveKeepSoleGuardsOfPromotionSquares(SquareOf("h1"), SquareOf("h5")));
}

TEST(AnalysisBlackPawns, PromotionsStillCoveredAfterAWhiteMove) {
  // The rook on c5 covers c1 through the pawn once the pawn is lifted.
  TOwnedChessboard position = FENPosition("K3k3/8/8/2R5/8/8/2p5/8 w - - 0 1", 9);
  const TChessboard before = PlainCopyOf(*position);
  EXPECT_TRUE(position->DoesWhiteMoveStillCoverBlackPromotions(SquareOf("c5"), SquareOf("c4")));
  EXPECT_FALSE(position->DoesWhiteMoveStillCoverBlackPromotions(SquareOf("c5"), SquareOf("h5")));
  EXPECT_TRUE(position->DoesWhiteMoveStillCoverBlackPromotions(SquareOf("c5"), SquareOf("c2")));  // the pawn is taken
  EXPECT_TRUE(HasSameRecord(before, *position));
  // The capture onto b1 must stay covered too.
  TOwnedChessboard capture = FENPosition("K3k3/8/8/2R5/8/8/2p5/1N6 w - - 0 1", 9);
  EXPECT_FALSE(capture->DoesWhiteMoveStillCoverBlackPromotions(SquareOf("c5"), SquareOf("c4")));
}

TEST(AnalysisBlackPawns, UnstoppableAdvancedBlackPawn) {
  EXPECT_EQ(FENPosition("K7/8/8/8/8/8/2p5/7k w - - 0 1", 9)->FindUnstoppableAdvancedBlackPawn(), SquareOf("c2"));
  EXPECT_EQ(FENPosition("K7/8/8/8/8/8/2p4k/2Q5 w - - 0 1", 9)->FindUnstoppableAdvancedBlackPawn(), NO_SQUARE);
  EXPECT_EQ(FENPosition("8/8/8/8/8/8/2p5/K6k w - - 0 1", 9)->FindUnstoppableAdvancedBlackPawn(), NO_SQUARE);
  EXPECT_EQ(FENPosition("K7/8/8/8/8/2p5/1P6/7k w - - 0 1", 9)->FindUnstoppableAdvancedBlackPawn(), NO_SQUARE);
}

TEST(AnalysisBlackPawns, PathsBlocksAndColumns) {
  TOwnedChessboard position = FENPosition("K6k/8/3n4/2p5/2p5/8/8/3R4 w - - 0 1", 9);
  EXPECT_FALSE(position->IsBlackPawnPathFreeAndUnguarded(SquareOf("c4")));  // the rook holds c1
  EXPECT_EQ(position->IsFileBelowSquareControlledByWhite(SquareOf("c4")), 1);
  EXPECT_TRUE(HasBlockedBlackPawnOnFile(position->m_Board, 2));  // c5 stands on c4
  EXPECT_FALSE(HasBlockedBlackPawnOnFile(position->m_Board, 7));
  EXPECT_EQ(IsBlackPawnColumnGuardedByOfficer(position->m_Board, SquareOf("c3")), 1);  // the knight guards c4
  EXPECT_EQ(IsBlackPawnColumnGuardedByOfficer(position->m_Board, SquareOf("d3")), 0);  // no pawn above
  TOwnedChessboard free = FENPosition("K6k/8/8/8/7p/8/8/8 w - - 0 1", 9);
  EXPECT_TRUE(free->IsBlackPawnPathFreeAndUnguarded(SquareOf("h4")));
  EXPECT_EQ(free->IsFileBelowSquareControlledByWhite(SquareOf("h4")), 0);
}

TEST(AnalysisBlackPawns, UndefendedPawnsStoppedOrFree) {
  // The knight holds c4 below the c-pawn; nothing bears on the h-file.
  TOwnedChessboard position = FENPosition("K7/8/8/2p5/7p/8/k2N4/8 w - - 0 1", 9);
  TSquareSet stopped{}, free{};
  position->ClassifyUndefendedBlackPawns(stopped, free);
  EXPECT_EQ(stopped.m_nCount, 1);
  EXPECT_TRUE(stopped.Contains(TSquare(SquareOf("c5"))));
  EXPECT_EQ(free.m_nCount, 1);
  EXPECT_TRUE(free.Contains(TSquare(SquareOf("h4"))));
}

TEST(AnalysisBlackPawns, WhiteFigureAgainstBlackPawns) {
  TOwnedChessboard position = FENPosition("K7/8/8/8/3p4/8/3N4/7k w - - 0 1", 9);
  const TSquareSet empty{};
  EXPECT_EQ(position->RateWhiteFigureAgainstBlackPawns(SquareOf("a3"), NO_SQUARE, empty, empty), 2);
  EXPECT_EQ(position->RateWhiteFigureAgainstBlackPawns(SquareOf("d2"), SquareOf("d4"), empty, empty), 1);
  EXPECT_EQ(position->RateWhiteFigureAgainstBlackPawns(SquareOf("d2"), NO_SQUARE, SetOf({"d4"}), empty), 1);
  EXPECT_EQ(position->RateWhiteFigureAgainstBlackPawns(SquareOf("e3"), NO_SQUARE, empty, empty), 0);  // the pawn takes
}

TEST(AnalysisBlackPawns, CensusOfWhiteAttacks) {
  TChessboard::TBlackPawnCensus census;
  TOwnedChessboard position = FENPosition("K6k/8/8/8/8/8/8/8 w - - 0 1", 9);
  const TSquareSet gone = SetOf({"a5"});
  EXPECT_EQ(position->CountWhiteAttacksOnBlackPawns(census, &gone), 0);
  EXPECT_EQ(census.m_nAttacked, 0);
  EXPECT_EQ(census.m_nNearestKingDistance, 8);
  EXPECT_EQ(census.m_nNearestUndefendedKingDistance, 8);
  // Only the white king attacks d3 and the black king stands beside it.
  TOwnedChessboard kingAttack = FENPosition("8/8/8/8/4K3/3p4/2k5/8 w - - 0 1", 9);
  EXPECT_EQ(kingAttack->CountWhiteAttacksOnBlackPawns(census, nullptr), 1);
  EXPECT_EQ(census.m_nAttacked, 1);
  EXPECT_EQ(census.m_nCapturable, 0);
  EXPECT_EQ(census.m_nLowAttacked, 1);
  EXPECT_EQ(census.m_nNearestUndefendedKingDistance, 1);
  EXPECT_EQ(census.m_nNearestKingDistance, 8);  // the black king stands next to it
  // A pawn defended by a pawn is not capturable by a piece; on the seventh rank no pawn defends.
  TOwnedChessboard defended = FENPosition("7k/8/8/8/2p5/3p4/8/K2R4 w - - 0 1", 9);
  defended->CountWhiteAttacksOnBlackPawns(census, nullptr);
  EXPECT_EQ(census.m_nAttacked, 1);
  EXPECT_EQ(census.m_nCapturable, 0);
  TOwnedChessboard seventh = FENPosition("7k/3p4/4p3/8/8/8/8/K2R4 w - - 0 1", 9);
  seventh->CountWhiteAttacksOnBlackPawns(census, nullptr);
  EXPECT_EQ(census.m_nCapturable, 1);  // d7 is attacked by the rook and never counts as defended
}
