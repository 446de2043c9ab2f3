#include <gtest/gtest.h>

#include "support/positions.h"

// King geometry of the node analysis.

TEST(AnalysisKingGeometry, BlackKingEdgeCodes) {
  struct Case {
    const char* king;
    uint8_t code;
  } cases[] = {
      {"ka5", 1}, {"kb5", 1}, {"kh4", 3}, {"kg4", 3}, {"kd1", 0}, {"kd2", 0}, {"ke8", 2}, {"ke7", 2},
      {"kb2", 255}, {"kg7", 255}, {"ka1", 255}, {"kh8", 255}, {"kd4", 255}, {"kc3", 255},
  };
  for (const Case& c : cases) {
    const TChessboard position = MakePosition(std::string("Kh1 ") + c.king);
    EXPECT_EQ(position.GetBlackKingEdgeCode(), c.code) << c.king;
  }
}

TEST(AnalysisKingGeometry, OppositionStepOfTheWhiteKing) {
  // The routine the node analysis shares with the screening: e2, d2, f2 free
  // and unattacked, e3 free with the white king lifted.
  EXPECT_TRUE(MakePosition("Ke4 ke1").CanWhiteKingStepToOppositionSquare());
  EXPECT_TRUE(MakePosition("Ke1 ke4").CanWhiteKingStepToOppositionSquare());
  EXPECT_FALSE(MakePosition("Ka1 ka4").CanWhiteKingStepToOppositionSquare());  // the edge file
}

TEST(AnalysisKingGeometry, WhiteKingStepsOverItsDistanceMap) {
  TChessboard open = MakePosition("Ka1 kh8");
  EXPECT_EQ(open.GetWhiteKingStepsToBlackKing(), 7 - 2);
  TChessboard next = MakePosition("Kf6 kh8");
  EXPECT_EQ(next.GetWhiteKingStepsToBlackKing(), 0);  // two steps away already
  // The black rook holds the whole third rank and the queen the second:
  // the walled-in white king never reaches the black king, and stays on a1.
  TChessboard walled = MakePosition("Ka1 kh8 rh3 qh2");
  const TChessboard before = PlainCopyOf(walled);
  EXPECT_EQ(walled.GetWhiteKingStepsToBlackKing(), 255);
  EXPECT_TRUE(HasSameRecord(before, walled));
}

TEST(AnalysisKingGeometry, PassagesThroughCommonNeighbours) {
  // Kings far apart; Black's rook on the f-file covers f3, f4, f5.
  const TChessboard position = MakePosition("Ka1 kh8 rf7");
  uint8_t counter = 0;
  position.CountWhiteKingPassagesBetween(counter, 4, 3, 6, 3);  // e4 - g4
  EXPECT_EQ(counter, 0);
  position.CountWhiteKingPassagesBetween(counter, 4, 3, 4, 5);  // e4 - e6: d5, e5 free
  EXPECT_EQ(counter, 1);
  const TSquare list[] = {TSquare(SquareOf("e4")), TSquare(SquareOf("c2"))};
  EXPECT_FALSE(position.IsSquareWithinSafeWhiteKingStepOfList(list, 2, SquareOf("g4")));
  EXPECT_TRUE(position.IsSquareWithinSafeWhiteKingStepOfList(list, 2, SquareOf("c6")));  // via d5
  // The last listed square counts only when next to the square.
  EXPECT_FALSE(position.IsSquareWithinSafeWhiteKingStepOfList(list + 1, 1, SquareOf("a4")));
}

TEST(AnalysisKingGeometry, TwoLinePiecesOnARayFromTheBlackKing) {
  // Rook and queen on the e-file above the king, a knight between them.
  const TChessboard position = MakePosition("Ka1 ke2 Re4 Ne5 Qe8 Bg4");
  EXPECT_TRUE(position.AreTwoWhiteLinePiecesOnBlackKingRay(0, 1));
  EXPECT_FALSE(position.AreTwoWhiteLinePiecesOnBlackKingRay(1, 1));  // the bishop alone on f3-g4
}

TEST(AnalysisKingGeometry, BlackKingReachAndEscapes) {
  TChessboard position = MakePosition("Ka1 ke1 Rh2");
  EXPECT_EQ(position.CanBlackKingReachSquareInTwoSteps(SquareOf("d2")), 1);
  EXPECT_EQ(position.CanBlackKingReachSquareInTwoSteps(SquareOf("e3")), 0);  // d2, e2, f2 held by the rook
  EXPECT_EQ(position.CanBlackKingReachSquareInTwoSteps(SquareOf("e5")), 0);
  EXPECT_EQ(position.CanBlackKingStepOffEdgeOrCapture(), 0);  // the second rank is the rook's
  TChessboard free = MakePosition("Ka1 ke1 Rh3");
  EXPECT_EQ(free.CanBlackKingStepOffEdgeOrCapture(), 1);
  TChessboard takes = MakePosition("Ka1 ke1 Rh2 Bd1");
  EXPECT_EQ(takes.CanBlackKingStepOffEdgeOrCapture(), 1);  // the bishop hangs
}

TEST(AnalysisKingGeometry, BlackKingRegionAndItsWidth) {
  // The guarded rook on the second rank keeps the king on the first: one rank wide.
  TChessboard confined = MakePosition("Kg3 ke1 Rh2");
  EXPECT_EQ(confined.GetBlackKingRegionWidth(), 1);
  TSquareList64 region;
  confined.CollectBlackKingRegion(region);
  EXPECT_EQ(region.m_aSquares[0], SquareOf("e1"));  // its own square first
  // In check its own square is left out.
  TChessboard checked = MakePosition("Ka3 ke1 Rh1");
  checked.CollectBlackKingRegion(region);
  EXPECT_FALSE(region.Contains(TSquare(SquareOf("e1"))));
  // Once the rook leaves the second rank the king has room; the record is put back.
  const TChessboard before = PlainCopyOf(confined);
  EXPECT_GT(confined.GetBlackKingRegionWidthAfterMove(SquareOf("h2"), SquareOf("h8")), 1);
  EXPECT_TRUE(HasSameRecord(before, confined));
  EXPECT_EQ(confined.CountLinesOfListedSquares(), 1);
}

TEST(AnalysisKingGeometry, WhiteKingRouteToTheBlackKing) {
  TOwnedChessboard open = FENPosition("7k/8/8/8/8/8/8/K7 w - - 0 1", 31);
  const TChessboard::TKingRoute route = open->FindWhiteKingRouteToBlackKing();
  EXPECT_EQ(route.m_nLength, 7);
  EXPECT_EQ(route.m_FirstStep, SquareOf("b2"));
  EXPECT_EQ(open->GetWhiteKingRouteLength(), 7);
  // A black rook and queen wall off the second and third ranks.
  TOwnedChessboard walled = FENPosition("7k/8/8/8/8/7r/7q/K7 w - - 0 1", 31);
  EXPECT_EQ(walled->FindWhiteKingRouteToBlackKing().m_FirstStep, NO_SQUARE);
  EXPECT_EQ(walled->GetWhiteKingRouteLength(), 255);
}
