#pragma once
// Guarding a square in one move against brute force: every listed move that
// is legal leaves the square attacked by the mover's side or holds the moved
// figure there (the safe lists too), the boolean forms answer "the list is
// not empty", Black's guard test claims a guard only where a legal move of
// another figure makes one, and no question (the black pawn threat included)
// changes the position.

#include <cstdint>

#include "board/chessboard.h"

struct TGuardTally {
  uint64_t m_nPositions = 0;
  uint64_t m_nMovesChecked = 0;
  uint64_t m_nBlackGuardClaims = 0;
  uint64_t m_nDifferences = 0;
};

// Every square of the position asked for the side to move; differences are
// reported as test failures (the first few).
void CrossCheckGuards(TChessboard& position, TGuardTally& tally);
