#pragma once
// A diagonal walk of a bishop over the board's squares.

#include "board/chessboard.h"

// The n squares that follow (file, rank) in the diagonal direction (fileStep,
// rankStep), each ±1, are on the board and empty.
inline bool IsDiagonalFree(const TBoardSquares& squares, int file, int rank, int fileStep, int rankStep, int n) {
  for (int i = 1; i <= n; ++i) {
    const int f = file + i * fileStep, r = rank + i * rankStep;
    if (!IsOnBoard(f, r) || squares[MakeSquare(f, r)] != EMPTY) return false;
  }
  return true;
}
