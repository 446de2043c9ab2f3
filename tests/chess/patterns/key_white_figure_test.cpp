#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The key white figure of SH_KEYWHITEFIGURE.

TEST(KeyWhiteFigure, RookHoldingAFigureAgainstTheKing) {
  struct {
    const char* m_szFen;
    const char* m_szWhite;  // nullptr: no key figure
    const char* m_szBlack;
  } const cases[] = {
      {"4k3/8/8/4n3/8/8/8/K3R3 w - -", "e1", "e5"},     // knight held on the file
      {"4k3/8/8/4n3/4p3/8/8/K3R3 w - -", nullptr, ""},  // a black pawn in between as well
      {"4k3/8/4b3/4b3/8/8/8/K3R3 w - -", nullptr, ""},  // two bishops in between
      {"4k3/8/8/4n3/8/4N3/8/K3R3 w - -", "e1", "e5"},   // one white knight may stand before it
      {"4k3/8/8/4n3/8/8/8/K2QR3 w - -", nullptr, ""},   // White has a queen: not without a pawn shelter
      {"7k/8/5r2/8/8/8/1B6/K7 w - -", "b2", "f6"},      // a bishop holding a rook on the diagonal
  };
  for (const auto& entry : cases) {
    TOwnedChessboard position = FENPosition(entry.m_szFen, 9);
    const bool bTaken = position->TrySelectKeyWhiteFigure();
    EXPECT_EQ(bTaken, entry.m_szWhite != nullptr) << entry.m_szFen;
    EXPECT_EQ(bool(position->m_SpecialHeuristics & SH_KEYWHITEFIGURE), bTaken) << entry.m_szFen;
    if (!bTaken) continue;
    const TSearchData& data = *position->m_pSearchData;
    EXPECT_EQ(data.m_sqKeyWhiteFigure, SquareOf(entry.m_szWhite)) << entry.m_szFen;
    EXPECT_EQ(data.m_sqKeyPinnedFigure, SquareOf(entry.m_szBlack)) << entry.m_szFen;
    EXPECT_EQ(data.m_bKeyWhiteFigureIsRook, position->m_Board[data.m_sqKeyWhiteFigure] == WHITE_ROOK);
  }
}

// A first-rank bishop boxed in by its own pawns is held anyway: such a pair
// is taken only when no other is found.
TEST(KeyWhiteFigure, BoxedFirstRankBishopIsTheLastResort) {
  TOwnedChessboard alone = FENPosition("8/8/8/8/8/K7/1p1p4/1kb4R w - -", 9);
  ASSERT_TRUE(alone->TrySelectKeyWhiteFigure());
  EXPECT_EQ(alone->m_pSearchData->m_sqKeyPinnedFigure, SquareOf("c1"));
}

TEST(KeyWhiteFigure, TwoMajorsReachingASquare) {
  EXPECT_TRUE(FENPosition("4k3/8/8/8/8/8/8/QQ2K3 w - -")->CanTwoWhiteMajorsReachSquare(5, 5))
      << "two queens reach any square";
  EXPECT_TRUE(FENPosition("4k3/8/8/8/8/8/8/R3K2R w - -")->CanTwoWhiteMajorsReachSquare(3, 5))
      << "both rooks over a free corner";
  EXPECT_FALSE(FENPosition("4k3/8/8/8/8/8/8/R3K3 w - -")->CanTwoWhiteMajorsReachSquare(3, 5)) << "one rook";
  EXPECT_FALSE(FENPosition("4k3/8/8/8/8/8/PP4PP/R3K2R w - -")->CanTwoWhiteMajorsReachSquare(3, 5))
      << "the h1 rook is shut in by its pawn and its king";
}

TEST(KeyWhiteFigure, PawnShelterOfTheBlackKing) {
  EXPECT_TRUE(FENPosition("8/8/8/8/8/3K4/4p3/4k3 w - -")->IsBlackKingShelteredByPawn());
  EXPECT_FALSE(FENPosition("8/8/8/8/8/3K4/8/4k3 w - -")->IsBlackKingShelteredByPawn());
  EXPECT_FALSE(FENPosition("4k3/4p3/8/8/8/3K4/8/8 w - -")->IsBlackKingShelteredByPawn()) << "far from rank 1";
}
