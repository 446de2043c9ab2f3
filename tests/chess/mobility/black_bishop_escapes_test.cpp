/*
 * Asks for the safe squares of a black bishop on hand-made positions, then tries two helpers for
 * White. TBishopSets holds the sets that the query fills, so a test asks once and then reads them.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// Escape squares of a black bishop under quick-mate threats.

namespace {

// Ask does not clear the sets, so each test takes a fresh object; a second call would start with
// the squares of the first.
struct TBishopSets {
  TSquareSet m_Safe{}, m_Tied{}, m_Guards{}, m_Excluded{};
  TSquareList64 m_Listed{};
  bool Ask(TChessboard& position, const char* bishop) {
    const int square = SquareOf(bishop);
    return position.IsBlackBishopShortOfSafeSquares(FileOf(square), RankOf(square), m_Safe, m_Tied, m_Guards,
                                                    m_Excluded, m_Listed);
  }
};

}  // namespace

// Ra8 mates behind the pawns f7, g7 and h7. The false answer comes with m_Safe still empty,
// without even the bishop's own square.
TEST(BlackBishopEscapes, MateInOneAtOnceLooksAtNoSquare) {
  TOwnedChessboard position = FENPosition("6k1/5ppp/8/8/2b5/8/8/R5K1 w - -", 1);
  TBishopSets sets;
  EXPECT_FALSE(sets.Ask(*position, "c4"));
  EXPECT_EQ(sets.m_Safe.m_nCount, 0);
}

// All four neighbours on the diagonals (b1, d1, b3, d3) hold black figures, so the one entry is
// the bishop's own square.
TEST(BlackBishopEscapes, BishopBlockedByItsOwnFigures) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/1p1p4/2b5/1n1nK3 w - -", 9);
  TBishopSets sets;
  EXPECT_TRUE(sets.Ask(*position, "c2"));
  ASSERT_EQ(sets.m_Safe.m_nCount, 1);
  EXPECT_EQ(sets.m_Safe.m_aSquares[0], SquareOf("c2"));
}

TEST(BlackBishopEscapes, FreeBishopHasEscapes) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/2b5/4K3 w - -", 9);
  TBishopSets sets;
  EXPECT_FALSE(sets.Ask(*position, "c2")) << "a bishop in the open";
  EXPECT_EQ(sets.m_Safe.m_nCount, 3) << "its square and the first two escapes";
}

// File and rank count from 0: (3, 3) is d4, where the call succeeds and changes no square, and (4,
// 0) is e1, which the king has to leave.
TEST(BlackBishopEscapes, WhiteKingSteps) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/4K3 w - -", 9);
  const TChessboard before = PlainCopyOf(*position);
  EXPECT_TRUE(position->StepWhiteKingOffSquare(3, 3)) << "the king does not stand on d4";
  EXPECT_EQ(position->m_WhiteKing.Square(), before.m_WhiteKing.Square());
  EXPECT_TRUE(std::equal(std::begin(position->m_Board), std::end(position->m_Board), std::begin(before.m_Board)));
  EXPECT_TRUE(position->StepWhiteKingOffSquare(4, 0));
  EXPECT_NE(position->m_WhiteKing.Square(), SquareOf("e1"));
  EXPECT_EQ(position->m_Board[SquareOf("e1")], EMPTY);
}

TEST(BlackBishopEscapes, CaptureThatMatesAtOnce) {
  TOwnedChessboard position = FENPosition("r5k1/5ppp/8/8/8/8/8/R5K1 w - -", 5);
  EXPECT_TRUE(position->FindWhiteCaptureWithQuickMate());
  EXPECT_EQ(MoveText(position->m_pSearchData->m_FoundMove), "a1a8");
}
