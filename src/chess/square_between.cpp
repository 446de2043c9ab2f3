/*
 * Picks the line b and c share, by rank, file or diagonal, then compares one coordinate that
 * changes along it.
 */
#include "chess/square_between.h"

#include "board/geometry.h"

namespace {

bool IsStrictlyBetween(int value, int bound1, int bound2) {
  return (bound1 < value && value < bound2) || (bound2 < value && value < bound1);
}

}  // namespace

bool IsSquareBetween(int a, int b, int c) {
  if (RankOf(b) == RankOf(c)) return RankOf(a) == RankOf(b) && IsStrictlyBetween(FileOf(a), FileOf(b), FileOf(c));
  if (FileOf(b) == FileOf(c)) return FileOf(a) == FileOf(b) && IsStrictlyBetween(RankOf(a), RankOf(b), RankOf(c));
  // A square off the diagonal through b and c shares a diagonal with at most one of them, so
  // comparing files suffices.
  return ShareDiagonal(b, c) && ShareDiagonal(a, b) && ShareDiagonal(a, c) &&
         IsStrictlyBetween(FileOf(a), FileOf(b), FileOf(c));
}
