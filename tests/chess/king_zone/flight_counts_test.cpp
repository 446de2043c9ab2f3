#include <gtest/gtest.h>

#include "support/positions.h"

TEST(FlightCounts, EdgeFlightsCountOnce) {
  TOwnedChessboard corner = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9);  // g8 and h7 on the edge, g7 inside
  EXPECT_TRUE(corner->HasBlackKingMoreFlightSquaresThanEdgeOnce(1));
  EXPECT_FALSE(corner->HasBlackKingMoreFlightSquaresThanEdgeOnce(2));
  EXPECT_EQ(corner->m_Board[SquareOf("h8")], BLACK_KING) << "the king is put back";
}

TEST(FlightCounts, CountsByCase) {
  struct Case {
    const char* fen;
    uint8_t limit;
    int8_t mode;
    uint8_t count;
  } cases[] = {
      {"7k/6N1/8/8/8/8/8/K7 w - -", 8, 0, 3},     // the undefended knight's square is a flight
      {"7k/6N1/7B/8/8/8/8/K7 w - -", 8, 0, 2},    // ... not once the bishop defends it
      {"4k3/R1B5/8/8/8/8/8/7K w - -", 8, 0, 1},   // d7-f7 held by the rook through the bishop
      {"8/1k6/8/3N4/8/8/8/2R4K w - -", 3, 0, 3},  // four edge flights held on the edge: 3
      {"8/1k6/8/3N4/8/8/8/2R4K w - -", 4, 0, 4},  // within the limit: the count
      {"7k/8/8/8/8/8/8/K7 w - -", 1, 0, 3},       // mode 0: the plain count
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->CountBlackKingFlightSquaresInclUndefendedNeighbours(c.limit, c.mode), c.count) << c.fen;
  }
  // Edge flights weigh one half: g8, h7 and g7 make 3 - 1.
  TOwnedChessboard corner = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9);
  EXPECT_EQ(corner->CountBlackKingFlightSquaresInclUndefendedNeighboursEdgeHalf(8, 0), 2);
}

TEST(FlightCounts, UndefendedNeighbourThatWhiteWinsIsTakenOffForTheRecount) {
  // c8 and e7 are free; the rook d7, undefended and attacked by the queen and
  // the knight, comes off for the recount, and then the queen covers e7.
  TOwnedChessboard position = FENPosition("3k4/Q2r4/5N2/8/8/8/8/4K3 w - -", 9);
  EXPECT_EQ(position->CountBlackKingFlightSquaresInclUndefendedNeighbours(8, 0), 2);
  EXPECT_EQ(position->CountBlackKingFlightSquaresInclUndefendedNeighbours(0, 0), 1);
  EXPECT_EQ(position->m_Board[SquareOf("d7")], BLACK_ROOK);
}

TEST(FlightCounts, InnerFlightAndCapturesBesideTheKing) {
  TOwnedChessboard corner = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9);
  EXPECT_FALSE(corner->HasBlackKingInnerFlightSquare()) << "g7, g8 and h7 lie outside c-f and 3-6";
  TOwnedChessboard centre = FENPosition("8/8/8/4k3/8/8/8/K7 w - -", 9);
  EXPECT_TRUE(centre->HasBlackKingInnerFlightSquare());

  TOwnedChessboard twice = FENPosition("4k3/3n4/8/8/8/8/3R4/3QK3 w - -", 9);  // d7: rook and queen behind it
  EXPECT_TRUE(twice->CanWhiteCaptureBlackFigureBesideBlackKing());
  TOwnedChessboard once = FENPosition("4k3/3n4/8/8/8/8/3R4/4K3 w - -", 9);
  EXPECT_FALSE(once->CanWhiteCaptureBlackFigureBesideBlackKing());
  TOwnedChessboard defended = FENPosition("4k3/3n4/4b3/8/8/8/3R4/3QK3 w - -", 9);  // the bishop e6 guards d7
  EXPECT_FALSE(defended->CanWhiteCaptureBlackFigureBesideBlackKing());
}

TEST(FlightCounts, PromotedFigureAfterTheQueenWasTaken) {
  // Qd8-d4 quietly, Rxd4, b1=Q: the new queen only replaces the lost one.
  TOwnedChessboard quiet = FENPosition("3qk3/8/8/8/8/8/1p6/3RK3 b - -", 10);
  EXPECT_FALSE(
      PlayVariantLine(*quiet, {"d8d4", "d1d4", "b2b1q"}).IsFigureFromBlackPawnMoveNotAfterQueenLoss(SquareOf("b1")));
  // The queen had just taken the knight on d4 when the rook took her.
  TOwnedChessboard capture = FENPosition("3qk3/8/8/8/3N4/8/1p6/3RK3 b - -", 10);
  EXPECT_TRUE(
      PlayVariantLine(*capture, {"d8d4", "d1d4", "b2b1q"}).IsFigureFromBlackPawnMoveNotAfterQueenLoss(SquareOf("b1")));
  TOwnedChessboard noQueen = FENPosition("4k3/8/8/8/8/8/1p6/3RK3 b - -", 10);
  EXPECT_TRUE(
      PlayVariantLine(*noQueen, {"e8f8", "d1d2", "b2b1q"}).IsFigureFromBlackPawnMoveNotAfterQueenLoss(SquareOf("b1")));
  EXPECT_FALSE(PlayVariantLine(*noQueen, {"e8f8", "d1d2"}).IsFigureFromBlackPawnMoveNotAfterQueenLoss(SquareOf("f8")));
}
