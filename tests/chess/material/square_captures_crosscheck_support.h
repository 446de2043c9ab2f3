#pragma once
// The square-level questions against brute force: moves and captures onto a
// square against the legal moves of White, checking captures against the
// check test of each legal capture, attack tests with a square emptied
// against a copy with that square empty, White's attackers other than the
// king against the attacker list, and the probes' promise to leave the record
// as they found it.

#include <cstdint>

#include "board/chessboard.h"

struct TSquareCapturesTally {
  uint64_t m_nPositions = 0;
  uint64_t m_nMovesOntoSquares = 0;
  uint64_t m_nCheckingCaptures = 0;
  uint64_t m_nDifferences = 0;
};

// Every question of the position against its brute-force answer (the moves
// onto a square only with White to move); emptied squares are taken every
// emptiedStride-th. Differences are reported as test failures (the first
// few). The position is the same afterwards.
void CrossCheckSquareCaptures(TChessboard& position, int emptiedStride, TSquareCapturesTally& tally);
