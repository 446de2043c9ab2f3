#include <gtest/gtest.h>

#include <vector>

#include "support/positions.h"

TEST(KingSurroundTests, CornerFlightPattern) {
  struct Case {
    std::vector<const char*> flights;
    bool pattern;
  } cases[] = {
      {{"a1", "a2", "b1"}, true},   // both squares beside the corner
      {{"a1", "a2", "a3"}, true},   // one beside it and an edge square next to that one
      {{"a1", "a2", "c1"}, false},  // c1 is on the edge but not next to a2
      {{"a2", "b1", "b2"}, false},  // no corner listed
      {{"h8", "g8", "g7"}, false},  // g7 is off the edge
      {{"a1", "b2"}, false},
  };
  for (const Case& c : cases) {
    std::vector<TSquare> squares;
    for (const char* name : c.flights) squares.push_back(static_cast<TSquare>(SquareOf(name)));
    EXPECT_EQ(TChessboard::IsCornerFlightPattern(squares.data(), static_cast<uint8_t>(squares.size())), c.pattern)
        << c.flights.front() << " " << c.flights.size();
  }
}

TEST(KingSurroundTests, LinesCutByWhiteHeavyFigures) {
  TOwnedChessboard rank = FENPosition("4k3/R7/8/8/8/8/8/7K w - -", 9);
  EXPECT_TRUE(rank->IsRankCutByWhiteHeavyFigure(6)) << "the rook a7, empty squares up to the e-file";
  EXPECT_FALSE(rank->IsRankCutByWhiteHeavyFigure(5));
  TOwnedChessboard blocked = FENPosition("4k3/R1n5/8/8/8/8/8/7K w - -", 9);
  EXPECT_FALSE(blocked->IsRankCutByWhiteHeavyFigure(6)) << "the knight c7 stands first";

  TOwnedChessboard file = FENPosition("8/8/8/4k3/8/8/8/3Q3K w - -", 9);
  EXPECT_TRUE(file->IsFileCutByWhiteHeavyFigure(3)) << "the queen d1 below the king's rank";
  EXPECT_FALSE(file->IsFileCutByWhiteHeavyFigure(5));
  EXPECT_FALSE(file->IsFileCutByWhiteHeavyFigure(-1));
  EXPECT_FALSE(file->IsFileCutByWhiteHeavyFigure(8));
  TOwnedChessboard level = FENPosition("8/8/8/R3k3/8/8/3P4/7K b - -", 9);
  EXPECT_TRUE(level->IsFileCutByWhiteHeavyFigure(0)) << "the rook stands on the king's rank";
  TOwnedChessboard behind = FENPosition("8/8/8/4k3/8/3P4/8/3R3K w - -", 9);
  EXPECT_FALSE(behind->IsFileCutByWhiteHeavyFigure(3)) << "the pawn d3 is met first";
}

TEST(KingSurroundTests, BlackOfficerGuardingTheKingZone) {
  EXPECT_TRUE(FENPosition("3k4/8/3n4/8/8/8/8/4K2R w - -", 9)->IsBlackKingZoneGuardedByBlackOfficer());
  EXPECT_FALSE(FENPosition("3k4/8/3n4/8/8/8/8/3RK3 w - -", 9)->IsBlackKingZoneGuardedByBlackOfficer())
      << "the knight is pinned";
  EXPECT_FALSE(FENPosition("3k4/8/4p3/8/8/8/8/4K3 w - -", 9)->IsBlackKingZoneGuardedByBlackOfficer())
      << "a pawn is no officer";
}

TEST(KingSurroundTests, HeavyFigureFencingTheBlackKing) {
  struct Case {
    const char* fen;
    bool fence;
  } cases[] = {
      {"kR6/2K5/8/8/8/8/8/8 b - -", true},      // the king cannot take the guarded rook
      {"kR6/8/8/8/8/8/8/7K b - -", false},      // ... it takes it
      {"kR6/8/8/4B3/8/8/8/7K b - -", true},     // the bishop guards it
      {"kRr5/8/8/4B3/8/8/8/7K b - -", false},   // the rook c8 takes it
      {"k7/8/8/8/8/8/8/1R5K w - -", true},      // the b-file open up to b8
      {"kn6/8/8/8/8/8/8/1R5K w - -", true},     // the last square may be occupied
      {"k7/8/8/1p6/8/8/8/1R5K w - -", false},   // the pawn b5 stops it
      {"8/8/8/8/4k3/8/8/3Q3K w - -", true},     // the d-file open up to d5
      {"8/8/8/8/4k3/3p4/8/3Q3K w - -", false},  // the pawn d3 stops the queen
      {"8/8/8/8/4k3/8/8/5Q1K w - -", true},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->DoesWhiteHeavyFigureFenceBlackKing(), c.fence) << c.fen;
    EXPECT_EQ(position->m_Board[position->m_BlackKing.Square()], BLACK_KING) << c.fen;
  }
}

TEST(KingSurroundTests, RoomAroundTheBlackKing) {
  EXPECT_EQ(FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9)->CountFreeSquaresTwoFromBlackKingCapped(), 3)
      << "f8, f7, f6, g6 and h6 are capped at 3";
  EXPECT_EQ(FENPosition("7k/8/8/8/8/8/8/K4R2 w - -", 9)->CountFreeSquaresTwoFromBlackKingCapped(), 2)
      << "the rook takes the f-file";
  EXPECT_EQ(FENPosition("7k/8/R7/8/8/8/8/K4R2 w - -", 9)->CountFreeSquaresTwoFromBlackKingCapped(), 0);

  // From g7 with h8 lifted: all eight squares free, five of them on the edge.
  TOwnedChessboard corner = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9);
  EXPECT_EQ(corner->CountBlackKingFlightSquaresFromEdgeHalf(6, 6), 6);
  EXPECT_EQ(corner->m_Board[SquareOf("h8")], BLACK_KING);
  TOwnedChessboard held = FENPosition("7k/8/R7/8/8/8/8/K7 w - -", 9);
  EXPECT_EQ(held->CountBlackKingFlightSquaresFromEdgeHalf(6, 6), 3) << "f7 and four edge squares left: 5 less 2";
}

TEST(KingSurroundTests, SurroundCountByCase) {
  struct Case {
    const char* fen;
    uint8_t surround;
    uint8_t plain;  // the flight count of the special heuristics on the same
                    // position
  } cases[] = {
      {"7k/8/8/8/8/8/8/K7 w - -", 3, 3},           // g8, g7 and h7 within the limit
      {"2R5/8/8/8/3N4/8/1k6/7K w - -", 3, 3},      // a1, a2, a3, b1: the a-file held on the edge
      {"2Q5/8/8/8/3N4/8/1k6/7K w - -", 3, 3},      // ... with a queen, the corner pattern
      {"8/8/8/4k1N1/6P1/6P1/8/K6R w - -", 3, 4},   // d4, d5, d6, f6: the rook h1 takes over the d-file on d1
      {"8/8/8/4k1N1/6P1/5bP1/8/K6R w - -", 4, 4},  // ... not while the bishop f3 covers d1
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->CountBlackKingSurroundFlightSquares(3, 0), c.surround) << c.fen;
    EXPECT_EQ(position->CountBlackKingFlightSquaresInclUndefendedNeighbours(3, 0), c.plain) << c.fen;
    EXPECT_EQ(position->m_Board[position->m_BlackKing.Square()], BLACK_KING) << c.fen;
  }
}

TEST(KingSurroundTests, TakeoverOfTheLineNextToTheBlackKing) {
  TOwnedChessboard position = FENPosition("8/8/8/4k1N1/6P1/6P1/8/K6R w - -", 9);
  const int d5 = SquareOf("d5");
  EXPECT_TRUE(position->CanWhiteFigureTakeOverFileNextToBlackKing(FileOf(d5), RankOf(d5), SquareOf("h1")));
  EXPECT_FALSE(position->CanWhiteFigureTakeOverRankNextToBlackKing(FileOf(d5), RankOf(d5), SquareOf("h1")));
  // On the line already: through one white figure, or a black one that it may
  // take undefended.
  TOwnedChessboard through = FENPosition("8/8/8/4k3/8/3P4/8/K2R4 w - -", 9);
  EXPECT_TRUE(through->CanWhiteFigureTakeOverFileNextToBlackKing(3, 4, SquareOf("d1")));
  TOwnedChessboard black = FENPosition("8/8/8/4k3/8/3n4/8/K2R4 w - -", 9);
  EXPECT_TRUE(black->CanWhiteFigureTakeOverFileNextToBlackKing(3, 4, SquareOf("d1")));
  TOwnedChessboard defended = FENPosition("8/8/8/4k3/8/3n4/8/K2R2b1 w - -",
                                          9);  // the bishop g1 misses d3
  EXPECT_TRUE(defended->CanWhiteFigureTakeOverFileNextToBlackKing(3, 4, SquareOf("d1")));
  TOwnedChessboard guarded = FENPosition("8/8/8/4k3/8/3n4/8/K2R1b2 w - -",
                                         9);  // the bishop f1 guards d3
  EXPECT_FALSE(guarded->CanWhiteFigureTakeOverFileNextToBlackKing(3, 4, SquareOf("d1")));
  // A queen also comes diagonally: from h1 to d5 beside the king on e5, its
  // rank shut by its own knight; a rook there has no way.
  TOwnedChessboard queen = FENPosition("8/8/8/4k3/8/8/8/K4N1Q w - -", 9);
  EXPECT_TRUE(queen->CanWhiteFigureTakeOverFileNextToBlackKing(3, 4, SquareOf("h1")));
  TOwnedChessboard rook = FENPosition("8/8/8/4k3/8/8/8/K4N1R w - -", 9);
  EXPECT_FALSE(rook->CanWhiteFigureTakeOverFileNextToBlackKing(3, 4, SquareOf("h1")));
}

TEST(SurroundSideTests, WhiteKingStepLeavingBlackWithoutMoves) {
  struct Case {
    const char* fen;
    bool stalemate;
  } cases[] = {
      {"k7/3K4/1P6/8/8/8/8/8 w - -", true},   // Kc7 or Kc8 leaves the king on a8 no move
      {"k7/3K4/8/8/8/8/8/8 w - -", false},    // a7 stays free
      {"k7/2K5/1P6/8/8/8/8/8 w - -", false},  // kings two apart
      {"k7/8/1P6/4K3/8/8/8/8 w - -", false},  // kings four apart
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    const TKingSquare king = position->m_WhiteKing;
    EXPECT_EQ(position->CanWhiteKingStepLeaveBlackWithoutMoves(), c.stalemate) << c.fen;
    EXPECT_EQ(position->m_WhiteKing.Square(), king.Square()) << c.fen;
    EXPECT_EQ(position->m_Board[king.Square()], WHITE_KING) << c.fen;
    EXPECT_EQ(position->m_nMoves, 9) << c.fen;
  }
}

TEST(SurroundSideTests, BlackOfficerGuardsNextToTheKing) {
  EXPECT_EQ(FENPosition("4k3/r7/8/8/8/8/8/4K3 w - -", 9)->CountBlackOfficerGuardsNextToBlackKing(), 3)
      << "the rook a7 covers d7, e7 and f7";
  EXPECT_EQ(FENPosition("4k3/4b3/8/8/8/8/8/4RK2 w - -", 9)->CountBlackOfficerGuardsNextToBlackKing(), 0)
      << "the bishop e7 is pinned";
  EXPECT_EQ(FENPosition("4k3/3p4/8/8/8/8/8/4K3 w - -", 9)->CountBlackOfficerGuardsNextToBlackKing(), 0)
      << "a pawn is no officer";
}

TEST(SurroundSideTests, PromotionAfterTakingTheChecker) {
  struct Case {
    const char* fen;
    const char* checker;
    bool promotes;
  } cases[] = {
      {"8/P7/8/7k/8/8/4r3/4K3 w - -", "e2", true},   // Kxe2 and a8 cannot be stopped
      {"8/Pk6/8/8/8/8/4r3/4K3 w - -", "e2", false},  // ... the king b7 takes the pawn
      {"8/8/P7/7k/8/8/4r3/4K3 w - -", "e2", false},  // no pawn on the seventh rank
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->CanWhitePromoteAfterCapturingChecker(SquareOf(c.checker)), c.promotes) << c.fen;
    EXPECT_EQ(position->m_Board[SquareOf(c.checker)], BLACK_ROOK) << c.fen;
  }
}
