/*
 * Checks the bitboard helpers against slower or hand-listed answers. Slider attacks are compared
 * with a walk along the rays, and the masks between and through two squares with squares written
 * out by name. The last test sends the legal moves of three positions through the different
 * writers of a board, asking after each step whether the bitboards still match the squares.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "board/record/figure_guards.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"
#include "support/positions.h"

namespace {

// A slider's attacks walked square by square.
TBitboard Walked(int square, TBitboard occupied, bool bDiagonal) {
  TBitboard attacks = 0;
  for (const auto& step : bDiagonal ? g_abDiagonalSteps : g_abOrthogonalSteps)
    for (int file = FileOf(square) + step[0], rank = RankOf(square) + step[1]; IsOnBoard(file, rank);
         file += step[0], rank += step[1]) {
      // The square is added before the occupancy test, so the first blocker counts as attacked
      // whatever its colour.
      attacks |= SquareBit(MakeSquare(file, rank));
      if (HasSquare(occupied, MakeSquare(file, rank))) break;
    }
  return attacks;
}

TBitboard Squares(std::initializer_list<const char*> names) {
  TBitboard squares = 0;
  for (const char* name : names) squares |= SquareBit(SquareOf(name));
  return squares;
}

}  // namespace

TEST(Bitboards, SliderTablesAgreeWithWalkingTheRays) {
  InitBitboardTables();
  std::mt19937_64 random(53);
  for (int trial = 0; trial < 20000; ++trial) {
    // 20000 trials give each square 312 or 313 boards. ANDing two random words leaves about 16
    // squares occupied, ORing them about 48.
    const int square = trial % 64;
    // Sparse and dense boards alike.
    const TBitboard occupied = trial % 2 ? random() & random() : random() | random();
    ASSERT_EQ(RookAttacks(square, occupied), Walked(square, occupied, false)) << square << " " << occupied;
    ASSERT_EQ(BishopAttacks(square, occupied), Walked(square, occupied, true)) << square << " " << occupied;
  }
}

TEST(Bitboards, BetweenAndLineMasks) {
  struct TCase {
    const char *a, *b;
    TBitboard between, line;
  };
  // FileSquares and RankSquares count from 0, so 4 is the e-file and 2 the third rank. The line
  // mask runs from edge to edge and contains both squares; the between mask leaves them out.
  const TCase cases[] = {
      {"a1", "h8", Squares({"b2", "c3", "d4", "e5", "f6", "g7"}), Squares({"a1", "b2", "c3", "d4", "e5", "f6", "g7", "h8"})},
      {"e4", "e1", Squares({"e3", "e2"}), FileSquares(4)},
      {"b3", "c3", 0, RankSquares(2)},  // neighbours: nothing between, the whole rank
      {"d4", "d4", 0, 0},               // a square with itself
      {"a1", "b3", 0, 0},               // a knight's jump shares no line
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Between(SquareOf(c.a), SquareOf(c.b)), c.between) << c.a << c.b;
    EXPECT_EQ(Between(SquareOf(c.b), SquareOf(c.a)), c.between) << c.b << c.a;
    EXPECT_EQ(LineThrough(SquareOf(c.a), SquareOf(c.b)), c.line) << c.a << c.b;
  }
  // The search starts one step beyond the given square: from e4 upwards e6 hides e8, and from h4
  // to the right the board ends at once.
  EXPECT_EQ(FirstOccupiedOnRay(Squares({"e6", "e8"}), SquareOf("e4"), 0, +1), SquareOf("e6"));
  EXPECT_EQ(FirstOccupiedOnRay(Squares({"a1", "c3"}), SquareOf("e5"), -1, -1), SquareOf("c3"));
  EXPECT_EQ(FirstOccupiedOnRay(Squares({"a1"}), SquareOf("h4"), +1, 0), NO_SQUARE);
}

// The squares are written by the move makers, the in-place probe, the figure
// guards and the whole-board writers; each leaves the bitboards in step, and
// what a guard or restorer puts back is the position it found.
TEST(Bitboards, EveryWriterKeepsThemInStep) {
  for (const char* figures : {KIWIPETE, PROMOTION_TANGLE, CASTLING_MIDDLEGAME}) {
    TOwnedChessboard position = MakeOwnedPosition(figures);
    position->m_nMoves = 21;
    ASSERT_TRUE(position->AreBitboardsInStep());
    TMove moves[MAX_SIDE_MOVES];
    const int count = LegalMoves(*position, true, moves);
    for (int i = 0; i < count; ++i) {
      TChessboard before;
      before = *position;
      TChessboard child;
      PlayMoveForTest(*position, moves[i], child);
      EXPECT_TRUE(child.AreBitboardsInStep()) << MoveText(moves[i]);
      {
        TChessboardRestorer restorer(position.get());
        position->PlayMoveInPlace(moves[i]);
        EXPECT_TRUE(position->AreBitboardsInStep()) << MoveText(moves[i]);
      }
      {
        TTrialMove trial(*position, moves[i].m_From, moves[i].m_To, 0);
        // Square 0 is lifted unless the move started there, then 63, so the two guards do not
        // empty the same origin. They end in reverse order: the lifted figure returns before the
        // trial move is undone.
        TLiftedFigure lifted(*position, moves[i].m_From == 0 ? 63 : 0);
        EXPECT_TRUE(position->AreBitboardsInStep()) << MoveText(moves[i]);
      }
      EXPECT_TRUE(position->AreBitboardsInStep()) << MoveText(moves[i]);
      EXPECT_EQ(std::memcmp(before.m_Board, position->m_Board, 64), 0) << MoveText(moves[i]);
      EXPECT_EQ(std::memcmp(before.m_abbCodeBit, position->m_abbCodeBit, sizeof before.m_abbCodeBit), 0);
      EXPECT_EQ(std::memcmp(before.m_aFigureCounts, position->m_aFigureCounts, FC_COUNT), 0) << MoveText(moves[i]);
    }
    // Mirroring comes last because nothing here undoes it; the next round builds a new position.
    position->MirrorBoardSwappingColours();
    EXPECT_TRUE(position->AreBitboardsInStep());
  }
}
