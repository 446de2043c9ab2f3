#pragma once
// The black king's zone against brute force: flight counts with the king
// lifted against Black's legal king steps, counts after a move against the
// count on the position the move maker makes, the zone controllers against a
// recount of White's attackers square by square, and the promise of every
// question to leave the record as it found it.

#include <cstdint>

#include "board/chessboard.h"

struct TKingZoneTally {
  uint64_t m_nPositions = 0;
  uint64_t m_nMovesCounted = 0;
  uint64_t m_nDifferences = 0;
};

// Every question of the position against its brute-force answer; the moves
// after which the count is compared are taken every moveStride-th.
// Differences are reported as test failures (the first few).
void CrossCheckKingZone(TChessboard& position, int moveStride, TKingZoneTally& tally);
