#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// The black side of the sea-snake pattern: tied figures, held pawns and the
// pendulum detection.

namespace {

TSquare Sq(const char* name) { return static_cast<TSquare>(SquareOf(name)); }

}  // namespace

TEST(SeaSnakePendulum, HeldBlackPawns) {
  struct Case {
    const char* fen;
    const char* pawn;
    bool held;
    const char* raceSquare;  // null: the race squares stay empty
    const char* why;
  } cases[] = {
      {"7k/8/8/4p3/4P3/8/8/K7 w - -", "e5", true, "e4", "a white pawn stands in front"},
      {"7k/8/8/4p3/4n3/8/8/K7 w - -", "e5", true, nullptr, "its own knight blocks it"},
      {"7k/8/8/4p3/3N4/8/8/K7 w - -", "e5", false, nullptr, "the knight on d4 takes it"},
      {"7k/8/8/4p3/8/8/8/R6K w - -", "e5", false, nullptr, "a rook that could stop it counts only with a pendulum"},
      {"7k/8/8/4p3/8/8/8/K7 w - -", "e5", false, nullptr, "nothing holds it"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    TSquareSet key{}, race{};
    TSquare stop = Sq("a1");
    const TSquare pawn = Sq(c.pawn);
    EXPECT_EQ(position->IsBlackPawnHeld(FileOf(pawn), RankOf(pawn), key, race, stop, NO_SQUARE, false), c.held)
        << c.why;
    EXPECT_EQ(stop, NO_SQUARE) << c.why;
    if (c.raceSquare) {
      ASSERT_EQ(race.m_nCount, 1) << c.why;
      EXPECT_EQ(race.m_aSquares[0], Sq(c.raceSquare)) << c.why;
    } else {
      EXPECT_EQ(race.m_nCount, 0) << c.why;
    }
  }
}

TEST(SeaSnakePendulum, TiedBlackFigures) {
  // The knight on e7 is pinned: without a legal move it is tied, and the
  // rook pinning it joins the key white figures.
  TOwnedChessboard pinned = FENPosition("4k3/4n3/8/8/8/8/8/K3R3 w - -");
  TSeaSnakeWorkLists lists;
  EXPECT_TRUE(pinned->IsBlackFigureTied(Sq("e7"), lists));
  ASSERT_EQ(lists.m_KeyWhiteFigures.m_nCount, 1);
  EXPECT_EQ(lists.m_KeyWhiteFigures.m_aSquares[0], Sq("e1"));
  EXPECT_EQ(lists.m_nExtraDepth, 0);

  // The f8 rook's move to a8 loses to Rxa8 mate, but along the rank to b8
  // it keeps the back rank: not tied, and the key figures stay as they were.
  TOwnedChessboard free = FENPosition("5rk1/5ppp/8/8/8/8/8/R5K1 w - -");
  TSeaSnakeWorkLists none;
  EXPECT_FALSE(free->IsBlackFigureTied(Sq("f8"), none));
  EXPECT_EQ(none.m_KeyWhiteFigures.m_nCount, 0);
}

TEST(SeaSnakePendulum, DetectionGates) {
  TSeaSnakeWorkLists lists;
  EXPECT_EQ(FENPosition("4k3/8/8/8/8/8/8/K3R3 b - -", 16)->FindSeaSnakePendulum(lists).m_nPendulumSquare, NO_SQUARE)
      << "Black to move in check";
  // A black king with a flight square is no zugzwang.
  EXPECT_EQ(FENPosition("7k/8/8/8/2b5/8/8/K7 w - -", 17)->FindSeaSnakePendulum(lists).m_nPendulumSquare, NO_SQUARE);
}

TEST(SeaSnakePendulum, WhitePawnStoppedByBlackBishop) {
  EXPECT_EQ(FENPosition("8/4bP2/8/8/8/8/8/K6k w - -")->FindWhitePawnStoppedByBlackBishop(Sq("e7")), Sq("f7"))
      << "the bishop guards f8";
  EXPECT_EQ(FENPosition("5b2/5P2/8/8/8/8/8/K6k w - -")->FindWhitePawnStoppedByBlackBishop(Sq("f8")), Sq("f7"))
      << "the bishop stands on f8";
  EXPECT_EQ(FENPosition("6b1/5P2/8/8/8/8/8/K6k w - -")->FindWhitePawnStoppedByBlackBishop(Sq("g8")), NO_SQUARE)
      << "g8 does not reach f8";
}

TEST(SeaSnakePendulum, BishopAndRookPendulumsOfAHandSetPattern) {
  // The bishop h8 swings to g7 (its pawns f6 and h6 and the knight f8 wall it
  // in); the rook a1 swings to b1 (its pawns a2 and b2 and the knight c1
  // wall it in). A pattern naming one of them finds that one; the other
  // joins the other black figures. Naming both is two pendulums: no pattern.
  struct Case {
    const char* first;
    const char* second;
    const char* pendulum;  // null: the detection fails
    const char* other;
  } cases[] = {
      {"h8", "g7", "h8", "g7"},
      {"a1", "b1", "a1", "b1"},
      {"h8", "a1", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition("2k2n1b/8/5p1p/8/4K3/8/pp6/r1n5 w - -", 17);
    TSearchData& data = *position->m_pSearchData;
    data.m_bSeaSnakeByHand = 1;
    data.m_SeaSnakeRecord.m_nPendulumSquare = Sq(c.first);
    data.m_SeaSnakeRecord.m_nPendulumOtherSquare = Sq(c.second);
    TSeaSnakeWorkLists lists;
    const TSeaSnakeRecord record = position->FindSeaSnakePendulum(lists);
    if (!c.pendulum) {
      EXPECT_EQ(record.m_nPendulumSquare, NO_SQUARE) << c.first << c.second;
      continue;
    }
    EXPECT_EQ(record.m_nPendulumSquare, Sq(c.pendulum)) << c.first << c.second;
    EXPECT_EQ(record.m_nPendulumOtherSquare, Sq(c.other)) << c.first << c.second;
    const TSquare unnamed = Sq(c.pendulum) == Sq("h8") ? Sq("a1") : Sq("h8");
    EXPECT_TRUE(data.m_SeaSnakeOtherBlackFigures.Contains(unnamed)) << c.first << c.second;
  }
}
