/*
 * Walks the squares strictly between two squares of one line and reports whether the attacking
 * side hits any of them; the two ends are not tested here.
 */
#include "board/chessboard.h"
#include "board/geometry.h"

template <uint8_t Attacker>
bool TChessboard::IsPathAttackedBy(int from, int to) const {
  int step = StepTowards(from, to);
  for (int square = from + step; square != to; square += step)
    if (IsSquareAttackedBy<Attacker>(FileOf(square), RankOf(square))) return true;
  return false;
}

template bool TChessboard::IsPathAttackedBy<WHITE>(int, int) const;
template bool TChessboard::IsPathAttackedBy<BLACK>(int, int) const;

bool TChessboard::IsPathAttackedByWhite(int from, int to) const { return IsPathAttackedBy<WHITE>(from, to); }
