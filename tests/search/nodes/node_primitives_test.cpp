/*
 * Checks small node helpers on hand-built positions, without starting a search. FENPosition builds
 * a root, PlayVariantLine plays moves below it and returns the node reached, and the assertions
 * read that node together with the search data it shares with its root. The DLFU list links
 * several tests: adding a square sets a flag in the heuristics word, and the listed squares then
 * feed ComputeHeurParams and are left out of the officer count. The order of calls matters,
 * because the first square added can decide whether pawns are admitted later.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

TEST(DLFUList, AddRefusesDuplicatesANinthSquareAndUnadmittedPawns) {
  TOwnedChessboard root = FENPosition("1nbqkbnr/pppppppp/8/8/8/8/8/4K3 w - -", 9);
  TSearchData& data = *root->m_pSearchData;
  EXPECT_EQ(root->AddDLFUSquare(SquareOf("b8")), 0);
  EXPECT_TRUE(root->m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
  EXPECT_EQ(root->AddDLFUSquare(SquareOf("b8")), NO_SQUARE) << "listed already";
  EXPECT_EQ(data.m_nDLFUSquares, 1);
  for (const char* square : {"c8", "d8", "f8", "g8", "h8", "a7", "b7"}) root->AddDLFUSquare(SquareOf(square));
  EXPECT_EQ(data.m_nDLFUSquares, 8) << "a pawn at the root admits pawns";
  // c7 is neither listed yet nor barred as a pawn, since a7 and b7 got in, so only the full list
  // can refuse it.
  EXPECT_EQ(root->AddDLFUSquare(SquareOf("c7")), NO_SQUARE) << "a ninth square";
}

TEST(DLFUList, StartedBelowTheRootOnAPawnAdmitsPawnsAndTracesOrigins) {
  TOwnedChessboard root = FENPosition("4k3/2p5/8/8/8/1n6/8/4K2R w - -", 9);
  TSearchData& data = *root->m_pSearchData;
  // The knight went b3-d4-f5 in the line: listed on f5, traced back to b3.
  TChessboard& below = PlayVariantLine(*root, {"h1h2", "b3d4", "h2h1", "d4f5", "h1h2"});
  EXPECT_EQ(below.AddDLFUSquare(SquareOf("c7")), 0) << "the first square admits pawns";
  EXPECT_EQ(data.m_bDLFUAdmitsPawnFigures, 1);
  EXPECT_EQ(data.m_nDLFUOpenedAtMoves, below.m_nMoves);
  EXPECT_EQ(below.AddDLFUSquare(SquareOf("f5")), 1);
  EXPECT_EQ(data.m_aDLFUOriginSquares[1], SquareOf("b3"));
  // The node's own list holds where the figure stands now, f5, while the shared origin list holds
  // b3, where it stood at the root.
  EXPECT_EQ(below.m_aDLFUSquares[1], SquareOf("f5"));

  TOwnedChessboard other = FENPosition("4k3/2p5/8/8/8/1n6/8/4K2R w - -", 9);
  TChessboard& child = PlayVariantLine(*other, {"h1h2"});
  // A knight opens this list below the root, so the pawn on c7 is refused next, although the same
  // pawn was accepted above when it came first.
  EXPECT_EQ(child.AddDLFUSquare(SquareOf("b3")), 0);
  EXPECT_EQ(child.AddDLFUSquare(SquareOf("c7")), NO_SQUARE) << "pawns were not admitted";
}

TEST(DLFUList, RemoveTakesAnEntryOutOfAllThreeLists) {
  TOwnedChessboard root = FENPosition("1nb1kbn1/8/8/8/8/8/8/4K3 w - -", 9);
  TSearchData& data = *root->m_pSearchData;
  for (const char* square : {"b8", "c8", "f8"}) root->AddDLFUSquare(SquareOf(square));
  root->RemoveDLFUSquareAt(0);
  EXPECT_EQ(data.m_nDLFUSquares, 2);
  EXPECT_EQ(data.m_aDLFUSquares[0], SquareOf("c8"));
  EXPECT_EQ(data.m_aDLFUOriginSquares[1], SquareOf("f8"));
  EXPECT_EQ(root->m_aDLFUSquares[0], SquareOf("c8"));
  root->RemoveDLFUSquareAt(1);
  EXPECT_EQ(data.m_nDLFUSquares, 1);
  EXPECT_EQ(data.m_aDLFUSquares[1], SquareOf("f8")) << "the vacated slot keeps its contents";
  uint8_t saved = 1;
  // With a counter passed in, the removal lowers that counter from 1 to 0 and leaves the shared
  // count at 1.
  root->RemoveDLFUSquareAt(0, &saved);
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(data.m_nDLFUSquares, 1);
}

TEST(HeurParams, FoldOfTheWordAndItsParameters) {
  TOwnedChessboard root = FENPosition("4k3/8/3b4/8/8/8/8/4K3 w - -", 9);
  TSearchData& data = *root->m_pSearchData;
  data.m_bKeepKingStrict = 1;
  data.m_chKingNearCorner = 3;
  // This must come before any square is added, because AddDLFUSquare sets a flag and the word
  // would no longer be empty.
  EXPECT_EQ(root->ComputeHeurParams(), 0u) << "an empty word, whatever the parameters";
  root->m_wFlags2 = 0;
  struct Case {
    TSpecialHeuristics word;
    uint32_t expected;
  } cases[] = {
      {SH_KEEPKINGONTHEEDGE, 24},     // ((1 * 4 + 2 "STRICT") * 2 + 0) * 2 + 0
      {SH_KEEPKINGNEARCORNER, 12},    // 1 * 8 + (3 + 1)
      {SH_FINDFORCEDMATE, 130},       // ((1 * 8 + 2) * 8 - 1) * 2 - 28
      {SH_SKIPWORSTWHITEMOVES, 3},    // 1 * 2 + 1
      {SH_DONTLETFIGUREUNBLOCK, 11},  // the list of d6 below
  };
  root->AddDLFUSquare(SquareOf("d6"));
  for (const Case& c : cases) {
    // Overwriting the whole word isolates one flag per case and also drops the flag set by adding
    // d6.
    root->m_SpecialHeuristics = c.word;
    EXPECT_EQ(root->ComputeHeurParams(), c.expected) << c.word;
  }
  data.m_chKingNearCorner = -2;
  root->m_SpecialHeuristics = SH_KEEPKINGNEARCORNER;
  // Without the extra 1 the result would be 7; the value 3 above gets no such addition.
  EXPECT_EQ(root->ComputeHeurParams(), 8u) << "1 * 8 + (-2 + 1) + 1";
}

TEST(HeurParams, SquaresOutsideTheListDoNotMatter) {
  TOwnedChessboard root = FENPosition("4k3/8/3b4/8/8/8/8/4K3 w - -", 9);
  root->AddDLFUSquare(SquareOf("d6"));
  root->m_HeurParams = root->ComputeHeurParams();
  // Only the kings move, so the listed bishop stays on d6 and the fold must not change.
  TChessboard& later = PlayVariantLine(*root, {"e1d1", "e8d8"});
  EXPECT_EQ(later.ComputeHeurParams(), root->m_HeurParams);
}

TEST(NodePrimitives, PawnWonAndBackAtTheRoot) {
  TOwnedChessboard root = FENPosition("7k/8/8/8/8/8/6p1/K5R1 w - -", 9);
  // The rook takes on g2 and returns while Black's king steps out and back, so the squares equal
  // the root's except for the missing pawn.
  TChessboard& back = PlayVariantLine(*root, {"g1g2", "h8h7", "g2g1", "h7h8"});
  EXPECT_TRUE(back.MatchesStoredPositionOrAncestor());
  EXPECT_FALSE(PlayVariantLine(*root, {"g1g2", "h8h7", "g2g1"}).MatchesStoredPositionOrAncestor());
  TOwnedChessboard far = FENPosition("7k/8/8/8/8/6p1/8/K5R1 w - -", 9);  // taken on the third rank, away from the king
  EXPECT_FALSE(PlayVariantLine(*far, {"g1g3", "h8h7", "g3g1", "h7h8"}).MatchesStoredPositionOrAncestor());
  TOwnedChessboard officer = FENPosition("7k/8/8/8/8/8/6n1/K5R1 w - -", 9);
  EXPECT_FALSE(PlayVariantLine(*officer, {"g1g2", "h8h7", "g2g1", "h7h8"}).MatchesStoredPositionOrAncestor());
}

TEST(NodePrimitives, BlackOfficerTests) {
  TOwnedChessboard rooks = FENPosition("4k3/8/8/8/3r4/8/8/r3K2R w - -", 9);
  EXPECT_EQ(rooks->CountBlackOfficersOutsideDLFUList(), 1) << "a1 lies on the edge";
  rooks->AddDLFUSquare(SquareOf("d4"));
  EXPECT_EQ(rooks->CountBlackOfficersOutsideDLFUList(), 0);

  TOwnedChessboard last = FENPosition("4k3/8/8/8/3n4/8/p7/4K2R w - -", 9);
  EXPECT_FALSE(PlayVariantLine(*last, {"h1h2"}).DidCaptureLeaveBlackOfficersImmobile()) << "a quiet move";
  EXPECT_FALSE(PlayVariantLine(*last, {"h1h2", "e8d8", "h2a2"}).DidCaptureLeaveBlackOfficersImmobile()) << "a pawn";
  // Taking the knight leaves Black a king and a pawn, so the test also holds when no officer
  // remains at all.
  EXPECT_TRUE(PlayVariantLine(*last, {"h1h4", "e8d8", "h4d4"}).DidCaptureLeaveBlackOfficersImmobile());
  EXPECT_FALSE(PlayVariantLine(*last, {"h1h4", "e8d8", "h4d4"}).HasMobileBlackOfficer());
  EXPECT_TRUE(last->HasMobileBlackOfficer());
}
