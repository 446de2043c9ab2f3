/*
 * Checks the figure-counting helpers on hand-placed positions, and the test of whether one side's
 * counts can come about in a game. The helpers draw on two sources that may disagree: the officer
 * counts come from the stored figure counts, the men are counted on the squares. Editing a square
 * therefore changes one kind of result and not the other until the position is recalculated.
 */
#include "board/record/material_counts.h"

#include <gtest/gtest.h>

#include "support/positions.h"

TEST(Material, CountsOfEachSideLeaveTheKingsOut) {
  const TChessboard position = MakePosition("Ke1 Qd1 Ra1 Bc1 Nb1 Pe2 ke8 rh8 nb8 pa7 pb7");
  const uint8_t* counts = position.m_aFigureCounts;
  EXPECT_EQ(CountHeavyFigures(counts, WHITE), 2);
  EXPECT_EQ(CountMinorFigures(counts, WHITE), 2);
  EXPECT_EQ(CountWhiteOfficers(position), 4);
  // Pawns count here though not as officers: queen, rook, bishop, knight and pawn make 5.
  EXPECT_EQ(CountFiguresBesidesKing(counts, WHITE), 5);
  EXPECT_EQ(CountHeavyFigures(counts, BLACK), 1);
  EXPECT_EQ(CountMinorFigures(counts, BLACK), 1);
  EXPECT_EQ(CountBlackOfficers(position), 2);
  EXPECT_EQ(CountFiguresBesidesKing(counts, BLACK), 4);
  EXPECT_EQ(CountFiguresBesidesKings(counts), 9);
  EXPECT_EQ(KingDistance(position), 7);
}

TEST(Material, MenAreReadFromTheSquaresWhileTheCountsLag) {
  TChessboard position = MakePosition("Ke1 Qd1 Pe2 ke8 pa7");
  EXPECT_EQ(CountMen(position), 5);
  EXPECT_EQ(CountMenBesidesKings(position), 3);
  position.SetSquare(SquareOf("d1"), EMPTY);  // lifted, not uncounted
  EXPECT_EQ(CountMen(position), 4);
  EXPECT_EQ(CountMenBesidesKings(position), 2);
  // Still 1 for the lifted queen, because SetSquare leaves the stored counts alone.
  EXPECT_EQ(CountWhiteOfficers(position), 1);
}

// The move lists hold what a side can have in a game, no more than 218 moves:
// the search refuses more.
TEST(Material, MaterialOfAGame) {
  struct TCase {
    const char* fen;
    bool bWhite;
    bool bBlack;
  };
  // Figures beyond the starting set must be paid for with pawns. Seven pawns and one extra rook
  // make eight, which passes; eight pawns and that rook make nine. The eleven black bishops fail
  // with nine extra.
  const TCase cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", true, true},
      {"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", true, true},  // 218 moves: eight promoted
      {"4k3/8/8/8/8/8/PPPPPPP1/RRR1K3 w - - 0 1", true, true},              // a third rook for the lost pawn
      {"4k3/8/8/8/8/8/PPPPPPPP/RRR1K3 w - - 0 1", false, true},             // and without one
      {"4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", false, true},               // nine pawns
      {"kn2QQQ1/ppQ4Q/Q6Q/1Q5Q/3Q3Q/Q6Q/Q5Q1/1QQQQQ1K w - - 0 1", false, true},
      {"1k6/bbbbbbbb/bbb5/8/8/8/8/4K3 w - - 0 1", true, false},
  };
  for (const TCase& c : cases) {
    const TOwnedChessboard position = FENPosition(c.fen);
    EXPECT_EQ(HasMaterialOfAGame(position->m_aFigureCounts, WHITE), c.bWhite) << c.fen;
    EXPECT_EQ(HasMaterialOfAGame(position->m_aFigureCounts, BLACK), c.bBlack) << c.fen;
  }
}
