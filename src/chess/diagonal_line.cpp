#include "chess/diagonal_line.h"

#include "board/figures.h"

namespace {

// Same a1-h8 diagonal (file and rank differ by the same amount, 0 included).
bool OnRisingDiagonal(int a, int b) { return FileOf(a) - FileOf(b) == RankOf(a) - RankOf(b); }
// Same a8-h1 diagonal.
bool OnFallingDiagonal(int a, int b) { return FileOf(a) - FileOf(b) == RankOf(b) - RankOf(a); }

}  // namespace

bool IsMoveInDiagonalLineWithSquare(int square, uint8_t first, uint8_t second) {
  return (OnRisingDiagonal(square, first) && OnRisingDiagonal(square, second)) ||
         (OnFallingDiagonal(square, first) && OnFallingDiagonal(square, second));
}
