#include <gtest/gtest.h>

#include "board/search_data.h"
#include "support/positions.h"

TEST(QueenBox, RecordOfTheQueenPinningARook) {
  // The queen e5 pins the rook g7 to the king h8; the king's reflection is b2.
  TOwnedChessboard pin = FENPosition("7k/6r1/8/4Q3/8/8/8/K7 w - -");
  pin->ComputeQueenPinRecord(SquareOf("e5"));
  const TQueenRookPattern &record = pin->m_pSearchData->m_QueenRookPattern;
  EXPECT_EQ(record.m_aQueenSquares[0], SquareOf("b2"));
  EXPECT_EQ(record.m_aQueenSquares[3], SquareOf("e5"));
  EXPECT_EQ(record.m_aQueenSquares[1], NO_SQUARE) << "from h2 the queen leaves the king g8";
  EXPECT_EQ(record.m_aQueenSquares[2], NO_SQUARE) << "from b8 the queen leaves the king h7";
  EXPECT_EQ(record.m_aRookSquares[0], SquareOf("g7"));
  EXPECT_EQ(record.m_aRookSquares[1], SquareOf("h7"));
  EXPECT_EQ(record.m_aRookSquares[2], SquareOf("g8"));

  // Without a rook on the diagonal only the queen's own square is kept.
  TOwnedChessboard free = FENPosition("7k/8/8/4Q3/8/8/8/K7 w - -");
  free->ComputeQueenPinRecord(SquareOf("e5"));
  const TQueenRookPattern &freeRecord = free->m_pSearchData->m_QueenRookPattern;
  EXPECT_EQ(freeRecord.m_aQueenSquares[0], NO_SQUARE);
  EXPECT_EQ(freeRecord.m_aQueenSquares[3], SquareOf("e5"));
  // Off the king's diagonals there is no box at all.
  TOwnedChessboard file = FENPosition("7k/6r1/8/7Q/8/8/8/K7 w - -");
  file->ComputeQueenPinRecord(SquareOf("h5"));
  EXPECT_EQ(file->m_pSearchData->m_QueenRookPattern.m_aQueenSquares[3], NO_SQUARE);
}

TEST(PinWins, WhitePawnsAndLineFiguresForThePin) {
  // The knight d5: the pawn c3 steps to c4, or the pawn e2 double-steps to e4.
  TOwnedChessboard pawns = FENPosition("4k3/8/8/3n4/8/2P5/4P3/4K3 w - -");
  EXPECT_TRUE(pawns->CanWhitePawnGuardSquare(SquareOf("d5"), SquareOf("a8"), SquareOf("a8")));
  // c4 lies on the pin line between b3 and e6; e4 is still open.
  EXPECT_TRUE(pawns->CanWhitePawnGuardSquare(SquareOf("d5"), SquareOf("b3"), SquareOf("e6")));
  TOwnedChessboard single = FENPosition("4k3/8/8/3n4/8/2P5/8/4K3 w - -");
  EXPECT_FALSE(single->CanWhitePawnGuardSquare(SquareOf("d5"), SquareOf("b3"), SquareOf("e6")));
  EXPECT_FALSE(pawns->CanWhitePawnGuardSquare(SquareOf("d3"), SquareOf("a8"), SquareOf("a8"))) << "the third rank";
  EXPECT_FALSE(pawns->CanWhitePawnAdvanceSafelyTo(SquareOf("e4"))) << "nothing would take back on e4";
  TOwnedChessboard backed = FENPosition("4k3/8/8/3n4/8/3P4/4P3/4K3 w - -");
  EXPECT_TRUE(backed->CanWhitePawnAdvanceSafelyTo(SquareOf("e4"))) << "the pawn d3 takes back";

  TOwnedChessboard rooks = FENPosition("4k3/8/8/8/R6R/8/8/4K3 w - -");
  uint8_t squares[4];
  EXPECT_EQ(rooks->ListWhiteRooksReachingSquare(3, 3, squares), 2);
  TOwnedChessboard pinned = FENPosition("4r2k/8/8/8/8/8/4R3/4K3 w - -");
  EXPECT_EQ(pinned->ListWhiteRooksReachingSquare(4, 3, nullptr), 1) << "along its pin line";
  EXPECT_EQ(pinned->ListWhiteRooksReachingSquare(0, 1, nullptr), 0) << "off it";
}
