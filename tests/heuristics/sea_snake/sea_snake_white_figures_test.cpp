#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The white side of the sea-snake pattern.

TEST(SeaSnakeWhiteFigures, BoxedIn) {
  struct Case {
    const char* fen;
    const char* square;
    bool boxed;
    bool boxedKingCounts;
    const char* why;
  } cases[] = {
      {"7k/8/8/8/8/1P6/2P5/N6K w - -", "a1", true, true, "both knight jumps hold white pawns"},
      {"7k/8/8/8/8/1P6/2K5/N7 w - -", "a1", false, true, "the king on c2 blocks only when it counts"},
      {"7k/8/8/8/8/8/P7/RB5K w - -", "a1", true, true, "the rook between a pawn and a bishop"},
      {"7k/8/8/8/8/8/P7/R6K w - -", "a1", false, false, "b1 is free"},
      {"8/8/8/8/8/k7/2P5/1B5K w - -", "b1", true, true, "a2 is a trap: the black king would take the bishop"},
      {"7k/8/8/8/8/8/2P5/1B5K w - -", "b1", false, false, "a2 free and no black king beside it"},
      {"6k1/8/8/8/8/8/P7/QB5K w - -", "a1", false, false, "the queen's diagonal b2 is free"},
      {"7k/8/8/8/8/8/P7/7K w - -", "a2", false, false, "a pawn is never boxed in"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(position->IsWhiteFigureBoxedIn(SquareOf(c.square)), c.boxed) << c.why;
    EXPECT_EQ(position->IsWhiteFigureBoxedInKingCounts(SquareOf(c.square)), c.boxedKingCounts) << c.why;
  }
}

TEST(SeaSnakeWhiteFigures, SoleGuardSquaresAndFreePawns) {
  TOwnedChessboard position = FENPosition("7k/8/8/r7/4N3/8/8/7K w - -");
  TSquareSet others{};
  TSoleGuardMap guards;
  EXPECT_FALSE(position->CollectSoleGuardSquares(SquareOf("e4"), others, guards)) << "no free black figure";
  others.AddUnique(TSquare(SquareOf("a5")));
  ASSERT_TRUE(position->CollectSoleGuardSquares(SquareOf("e4"), others, guards));
  ASSERT_EQ(guards.size(), 1u);
  const TSquareSet& squares = guards[TSquare(SquareOf("a5"))];
  ASSERT_EQ(squares.m_nCount, 2) << "c5 and g5: the rook's squares only the knight guards";
  EXPECT_EQ(squares.m_aSquares[0], SquareOf("c5"));
  EXPECT_EQ(squares.m_aSquares[1], SquareOf("g5"));
  // A black rook that can take the knight empties the map and still succeeds.
  TOwnedChessboard taken = FENPosition("7k/8/8/8/r3N3/8/8/7K w - -");
  TSquareSet rook{};
  rook.AddUnique(TSquare(SquareOf("a4")));
  EXPECT_TRUE(taken->CollectSoleGuardSquares(SquareOf("e4"), rook, guards));
  EXPECT_TRUE(guards.empty());

  struct Case {
    const char* fen;
    const char* pawn;
    bool free;
    bool soleGuard;
  } pawns[] = {
      {"7k/8/8/3n4/4P3/8/8/7K w - -", "e4", true, false},   // it can take the knight
      {"7k/8/4p3/8/4P3/8/8/7K w - -", "e4", false, false},  // a black pawn in front
      {"7k/8/8/8/4P3/8/8/7K w - -", "e4", true, false},
      {"7k/8/6P1/8/8/8/8/K7 w - -", "g6", false, true},  // the only guard of h7
      {"7k/R7/6P1/8/8/8/8/K7 w - -", "g6", true, false},  // the rook guards h7 too
  };
  for (const Case& c : pawns) {
    bool soleGuard = true;
    EXPECT_EQ(FENPosition(c.fen)->IsWhitePawnFree(SquareOf(c.pawn), soleGuard), c.free) << c.fen;
    EXPECT_EQ(soleGuard, c.soleGuard) << c.fen;
  }
}

TEST(SeaSnakeWhiteFigures, PinnedRookOnTheKingsRoute) {
  // The rook on d4, defended by the e5 pawn, closes the d file to the white
  // king's walk from a1 to the pendulum on h1; without the pawn the king
  // walks through d4.
  EXPECT_TRUE(FENPosition("7k/8/8/4p3/3r4/8/8/K6b w - -")
                  ->DoesPinnedRookBlockKingRoute(SquareOf("d4"), SquareOf("h1"), NO_SQUARE));
  EXPECT_FALSE(FENPosition("7k/8/8/8/3r4/8/8/K6b w - -")
                   ->DoesPinnedRookBlockKingRoute(SquareOf("d4"), SquareOf("h1"), NO_SQUARE));
  TSeaSnakeRecord record;
  EXPECT_EQ(FENPosition("7k/8/8/4p3/3r4/8/8/K6b w - -")->FindPinnedBlackRookBlockingRoute(record), NO_SQUARE)
      << "no pendulum squares";
}

TEST(SeaSnakeWhiteFigures, Classification) {
  std::vector<TSeaSnakeRouteStep> route;
  TSeaSnakeFigureSquares figureSquares;
  {
    // The e3 pawn, held by the black pawn up its file and guarding nothing
    // beside the black king, is idle.
    TOwnedChessboard position = FENPosition("k7/8/8/4p3/8/4P3/8/7K w - -", 17);
    TSeaSnakeRecord record{};
    TSeaSnakeWorkLists lists;
    TSquareSet idle{};
    ASSERT_TRUE(position->ClassifyWhiteFiguresForSeaSnake(record, lists, idle, figureSquares, route));
    ASSERT_EQ(idle.m_nCount, 1);
    EXPECT_EQ(idle.m_aSquares[0], SquareOf("e3"));
    EXPECT_EQ(record.m_nPinnedRookSquare, -1);
    EXPECT_TRUE(route.empty());
    // The pattern lists it in its idle pawns even when no approach is found.
    TSeaSnakePattern pattern{};
    TKingStepMap steps;
    record.m_nPendulumSquare = TSquare(SquareOf("a8"));
    position->BuildSeaSnakePattern(pattern, record, lists, idle, steps);
    ASSERT_EQ(pattern.m_nIdlePawns, 1);
    EXPECT_EQ(pattern.m_aIdlePawns[0], SquareOf("e3"));
  }
  {
    // A knight the free black rook can take guards nothing and still fits.
    TOwnedChessboard position = FENPosition("7k/8/8/8/r3N3/8/8/K7 w - -", 17);
    TSeaSnakeRecord record{};
    TSeaSnakeWorkLists lists;
    lists.m_OtherBlackFigures.AddUnique(TSquare(SquareOf("a4")));
    TSquareSet idle{};
    EXPECT_TRUE(position->ClassifyWhiteFiguresForSeaSnake(record, lists, idle, figureSquares, route));
    EXPECT_TRUE(figureSquares.empty());
  }
  {
    // A free white rook with nothing to guard spoils White's zugzwang.
    TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/R6K w - -", 17);
    TSeaSnakeRecord record{};
    TSeaSnakeWorkLists lists;
    TSquareSet idle{};
    EXPECT_FALSE(position->ClassifyWhiteFiguresForSeaSnake(record, lists, idle, figureSquares, route));
    EXPECT_TRUE(route.empty());
  }
}
