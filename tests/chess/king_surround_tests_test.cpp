#include <gtest/gtest.h>

#include <vector>

#include "support/positions.h"

TEST(KingSurroundTests, CornerFlightPattern) {
  struct Case {
    std::vector<const char *> flights;
    bool pattern;
  } cases[] = {
      {{"a1", "a2", "b1"}, true}, // both squares beside the corner
      {{"a1", "a2", "a3"},
       true}, // one beside it and an edge square next to that one
      {{"a1", "a2", "c1"}, false}, // c1 is on the edge but not next to a2
      {{"a2", "b1", "b2"}, false}, // no corner listed
      {{"h8", "g8", "g7"}, false}, // g7 is off the edge
      {{"a1", "b2"}, false},
  };
  for (const Case &c : cases) {
    std::vector<TSquare> squares;
    for (const char *name : c.flights)
      squares.push_back(static_cast<TSquare>(SquareOf(name)));
    EXPECT_EQ(TChessboard::IsCornerFlightPattern(
                  squares.data(), static_cast<uint8_t>(squares.size())),
              c.pattern)
        << c.flights.front() << " " << c.flights.size();
  }
}

TEST(KingSurroundTests, LinesCutByWhiteHeavyFigures) {
  TOwnedChessboard rank = FENPosition("4k3/R7/8/8/8/8/8/7K w - -", 9);
  EXPECT_TRUE(rank->IsRankCutByWhiteHeavyFigure(6))
      << "the rook a7, empty squares up to the e-file";
  EXPECT_FALSE(rank->IsRankCutByWhiteHeavyFigure(5));
  TOwnedChessboard blocked = FENPosition("4k3/R1n5/8/8/8/8/8/7K w - -", 9);
  EXPECT_FALSE(blocked->IsRankCutByWhiteHeavyFigure(6))
      << "the knight c7 stands first";

  TOwnedChessboard file = FENPosition("8/8/8/4k3/8/8/8/3Q3K w - -", 9);
  EXPECT_TRUE(file->IsFileCutByWhiteHeavyFigure(3))
      << "the queen d1 below the king's rank";
  EXPECT_FALSE(file->IsFileCutByWhiteHeavyFigure(5));
  EXPECT_FALSE(file->IsFileCutByWhiteHeavyFigure(-1));
  EXPECT_FALSE(file->IsFileCutByWhiteHeavyFigure(8));
  TOwnedChessboard level = FENPosition("8/8/8/R3k3/8/8/3P4/7K w - -", 9);
  EXPECT_TRUE(level->IsFileCutByWhiteHeavyFigure(0))
      << "the rook stands on the king's rank";
  TOwnedChessboard behind = FENPosition("8/8/8/4k3/8/3P4/8/3R3K w - -", 9);
  EXPECT_FALSE(behind->IsFileCutByWhiteHeavyFigure(3))
      << "the pawn d3 is met first";
}

TEST(KingSurroundTests, BlackOfficerGuardingTheKingZone) {
  EXPECT_TRUE(FENPosition("3k4/8/3n4/8/8/8/8/4K2R w - -", 9)
                  ->IsBlackKingZoneGuardedByBlackOfficer());
  EXPECT_FALSE(FENPosition("3k4/8/3n4/8/8/8/8/3RK3 w - -", 9)
                   ->IsBlackKingZoneGuardedByBlackOfficer())
      << "the knight is pinned";
  EXPECT_FALSE(FENPosition("3k4/8/4p3/8/8/8/8/4K3 w - -", 9)
                   ->IsBlackKingZoneGuardedByBlackOfficer())
      << "a pawn is no officer";
}

TEST(KingSurroundTests, HeavyFigureFencingTheBlackKing) {
  struct Case {
    const char *fen;
    bool fence;
  } cases[] = {
      {"kR6/2K5/8/8/8/8/8/8 b - -",
       true}, // the king cannot take the guarded rook
      {"kR6/8/8/8/8/8/8/7K b - -", false},    // ... it takes it
      {"kR6/8/8/4B3/8/8/8/7K b - -", true},   // the bishop guards it
      {"kRr5/8/8/4B3/8/8/8/7K b - -", false}, // the rook c8 takes it
      {"k7/8/8/8/8/8/8/1R5K w - -", true},    // the b-file open up to b8
      {"kn6/8/8/8/8/8/8/1R5K w - -", true},   // the last square may be occupied
      {"k7/8/8/1p6/8/8/8/1R5K w - -", false}, // the pawn b5 stops it
      {"8/8/8/8/4k3/8/8/3Q3K w - -", true},   // the d-file open up to d5
      {"8/8/8/8/4k3/3p4/8/3Q3K w - -", false}, // the pawn d3 stops the queen
      {"8/8/8/8/4k3/8/8/5Q1K w - -", true},
  };
  for (const Case &c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->DoesWhiteHeavyFigureFenceBlackKing(), c.fence) << c.fen;
    EXPECT_EQ(position->m_Board[position->m_BlackKing.Square()], BLACK_KING)
        << c.fen;
  }
}

TEST(KingSurroundTests, RoomAroundTheBlackKing) {
  EXPECT_EQ(FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9)
                ->CountFreeSquaresTwoFromBlackKingCapped(),
            3)
      << "f8, f7, f6, g6 and h6 are capped at 3";
  EXPECT_EQ(FENPosition("7k/8/8/8/8/8/8/K4R2 w - -", 9)
                ->CountFreeSquaresTwoFromBlackKingCapped(),
            2)
      << "the rook takes the f-file";
  EXPECT_EQ(FENPosition("7k/8/R7/8/8/8/8/K4R2 w - -", 9)
                ->CountFreeSquaresTwoFromBlackKingCapped(),
            0);

  // From g7 with h8 lifted: all eight squares free, five of them on the edge.
  TOwnedChessboard corner = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9);
  EXPECT_EQ(corner->CountBlackKingFlightSquaresFromEdgeHalf(6, 6), 6);
  EXPECT_EQ(corner->m_Board[SquareOf("h8")], BLACK_KING);
  TOwnedChessboard held = FENPosition("7k/8/R7/8/8/8/8/K7 w - -", 9);
  EXPECT_EQ(held->CountBlackKingFlightSquaresFromEdgeHalf(6, 6), 3)
      << "f7 and four edge squares left: 5 less 2";
}
