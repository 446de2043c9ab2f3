/*
 * Checks small lookups that answer whether a figure, move or square matters to a special
 * heuristic. The inputs come from three places: a record passed in, the position's search data,
 * and the problem the position points to. Most tests set these up by hand on a small board and
 * then vary one condition at a time, so that neighbouring expectations show where a rule starts
 * and ends. Two of them play a line of moves first, because the answer depends on how the figures
 * got there.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "support/positions.h"

// The key-figure and listed-square lookups of the special heuristics.

TEST(KeyFigureSquare, ListOrPlacementBesideTheKeySquares) {
  // With the wide region on, the listed squares are searched for the pendulum figure; a1 holds the
  // white king and is passed over for e5. With it off, the figure is sought beside the second
  // pendulum square instead.
  TOwnedChessboard position = FENPosition("7k/8/8/4q3/8/8/8/K7 w - -", 9);
  TSeaSnakeRecord record;
  record.m_nPendulumFigure = BLACK_QUEEN;
  record.m_bWideBishopRegion = 1;
  EXPECT_EQ(position->FindKeyFigureSquare(record), NO_SQUARE) << "an empty list finds nothing";
  record.m_BishopRegion.AddUnique(static_cast<TSquare>(SquareOf("a1")));
  record.m_BishopRegion.AddUnique(static_cast<TSquare>(SquareOf("e5")));
  EXPECT_EQ(position->FindKeyFigureSquare(record), SquareOf("e5"));
  // The queen on e5, diagonally beside B = d4 and on A's rank, is found.
  record.m_bWideBishopRegion = 0;
  record.m_nPendulumSquare = static_cast<TSquare>(SquareOf("a5"));
  record.m_nPendulumOtherSquare = static_cast<TSquare>(SquareOf("d4"));
  EXPECT_EQ(position->FindKeyFigureSquare(record), SquareOf("e5"));
  // The queen on d5, straight beside d4 and on A's file, is not.
  TOwnedChessboard straight = FENPosition("7k/8/8/3q4/8/8/8/K7 w - -", 9);
  // Only the first pendulum square changes from here on. A queen straight beside d4 is refused
  // while it shares the file of d8 and accepted once that square is a8.
  record.m_nPendulumSquare = static_cast<TSquare>(SquareOf("d8"));
  EXPECT_EQ(straight->FindKeyFigureSquare(record), NO_SQUARE);
  record.m_nPendulumSquare = static_cast<TSquare>(SquareOf("a8"));
  EXPECT_EQ(straight->FindKeyFigureSquare(record), SquareOf("d5")) << "off A's file and rank";
}

// An empty set means no restriction, so the first entry turns everything else from allowed to
// refused.
TEST(ProblemMoveSet, EmptySetAllowsEveryMove) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/R3K3 w - -", 9);
  TProblem problem;
  position->m_pProblem = &problem;
  EXPECT_TRUE(position->IsMoveAllowedByProblemMoveSet(MakeMove("a1a8")));
  problem.m_setSeaSnakeMoves.insert(MakeMove("a1a7"));
  EXPECT_FALSE(position->IsMoveAllowedByProblemMoveSet(MakeMove("a1a8")));
  TMove marked = MakeMove("a1a7");
  // The set must match on the move itself, or a move carrying search marks would be refused
  // although it is listed.
  marked.m_Promotion |= 0x20;
  marked.m_Priority = 9;
  EXPECT_TRUE(position->IsMoveAllowedByProblemMoveSet(marked)) << "marks and priority do not count";
  // The problem is declared after the position and destroyed before it, so the pointer is cleared
  // first.
  position->m_pProblem = nullptr;
}

// The problem's squares refer to the root position and are followed through the moves played. The
// knight from h1 is found on g3, while a2 drops out: the white rook now standing there is not the
// figure that was listed.
TEST(ProblemSquareSet, TracedSquaresSkipCapturedFigures) {
  TOwnedChessboard root = FENPosition("4k3/8/8/8/8/8/p7/R3K2N w - -", 9);
  TProblem problem;
  root->m_pProblem = &problem;
  problem.m_setSeaSnakeSquares = {static_cast<TSquare>(SquareOf("a2")), static_cast<TSquare>(SquareOf("h1"))};
  TChessboard& line = PlayVariantLine(*root, {"a1a2", "e8e7", "h1g3"});
  TSquareSet squares;
  line.AddTracedProblemSquares(squares);
  ASSERT_EQ(squares.m_nCount, 1) << "the pawn on a2 was taken";
  EXPECT_EQ(squares.m_aSquares[0], SquareOf("g3"));
  // Adding into a set that already holds g3 must leave its count at 1.
  line.AddTracedProblemSquares(squares);
  EXPECT_EQ(squares.m_nCount, 1) << "no square twice";
  root->m_pProblem = nullptr;
}

// The figure on each listed square decides the reach. From f3 the square d4 would be a knight's
// jump, but a bishop stands there; d5 lies two diagonal steps from f3, beyond close range.
TEST(DLFUFigures, TouchAtCloseRange) {
  TOwnedChessboard position = FENPosition("7k/8/8/3n4/8/5b2/8/K7 w - -", 9);
  TSearchData& data = *position->m_pSearchData;
  // The count says how many entries of the list are in use, so it has to match the squares filled
  // in below.
  data.m_nDLFUSquares = 2;
  data.m_aDLFUSquares[0] = static_cast<TSquare>(SquareOf("d5"));
  data.m_aDLFUSquares[1] = static_cast<TSquare>(SquareOf("f3"));
  EXPECT_TRUE(position->IsSquareTouchedByDLFUFigure(SquareOf("e3"))) << "the knight's jump";
  EXPECT_TRUE(position->IsSquareTouchedByDLFUFigure(SquareOf("g4"))) << "the bishop's diagonal step";
  EXPECT_FALSE(position->IsSquareTouchedByDLFUFigure(SquareOf("f2"))) << "no straight step for a bishop";
  EXPECT_FALSE(position->IsSquareTouchedByDLFUFigure(SquareOf("d4"))) << "a knight does not step";
  EXPECT_FALSE(position->IsSquareTouchedByDLFUFigure(SquareOf("d5"))) << "its own square";
}

// File and rank are passed zero-based, so 4, 5 is e6.
TEST(SmallNeighbourhoodTests, BlackBishopDiagonallyAdjacent) {
  TOwnedChessboard position = FENPosition("7k/8/8/3b4/8/5q2/8/K7 w - -", 9);
  EXPECT_TRUE(position->IsBlackBishopDiagonallyAdjacent(4, 5)) << "e6";
  EXPECT_FALSE(position->IsBlackBishopDiagonallyAdjacent(3, 5)) << "d6 is straight above";
  EXPECT_FALSE(position->IsBlackBishopDiagonallyAdjacent(6, 3)) << "g4: a queen is no bishop";
}

// The queen must have come along a diagonal and stand where White can take it. On c4 the rook
// reaches it up the open c-file; b3 is out of reach for both the rook on c1 and the king on a1.
TEST(SmallNeighbourhoodTests, SoleBlackQueenOnTheLastOriginDiagonal) {
  TOwnedChessboard root = FENPosition("7k/8/8/3q4/8/8/8/K1R5 b - -", 10);
  EXPECT_TRUE(PlayVariantLine(*root, {"d5c4"}).CanWhiteCaptureSoleBlackQueenOnLastOriginDiagonal())
      << "the rook takes the queen that came along the diagonal";
  EXPECT_FALSE(PlayVariantLine(*root, {"d5d4"}).CanWhiteCaptureSoleBlackQueenOnLastOriginDiagonal())
      << "the queen came along the file";
  EXPECT_FALSE(PlayVariantLine(*root, {"d5b3"}).CanWhiteCaptureSoleBlackQueenOnLastOriginDiagonal())
      << "nothing takes on b3";
}

// The held figure is the first one on the line from the key figure to the black king, and it must
// be unable to move along that line. In the first row the bishop on a5 is the answer although a
// pawn stands behind it on a6.
TEST(KeyWhiteFigureBlocker, TheFigureTheKeyLineHolds) {
  struct TCase {
    const char* fen;
    const char* key;
    TSquare blocker;
    // This is expected even without a held figure: the second row has no blocker but still reports
    // a rook.
    bool bRook;
  };
  const TCase cases[] = {
      // Rook a1 against the king on a8: the bishop on a5 cannot move along the file.
      {"k7/8/p7/b7/8/8/8/R6K w - -", "a1", TSquare(SquareOf("a5")), true},
      // A rook on the file would move along it: no held figure.
      {"k7/8/8/r7/8/8/8/R6K w - -", "a1", NO_SQUARE, true},
      // Bishop h1 on the long diagonal: the knight on d5 is held.
      {"k7/8/8/3n4/8/8/8/K6B w - -", "h1", TSquare(SquareOf("d5")), false},
      // No line to the king at all.
      {"k7/8/8/8/8/8/8/K5B1 w - -", "g1", NO_SQUARE, false},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    // The key square is the input here; the call writes both results back into the same search
    // data.
    position->m_pSearchData->m_sqKeyWhiteFigure = TSquare(SquareOf(c.key));
    position->FillKeyWhiteFigureBlocker();
    EXPECT_EQ(position->m_pSearchData->m_sqKeyPinnedFigure, c.blocker) << c.fen;
    EXPECT_EQ(position->m_pSearchData->m_bKeyWhiteFigureIsRook, c.bRook) << c.fen;
  }
}
