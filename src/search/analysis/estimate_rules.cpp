// The arithmetic of the estimate rules that needs no board: how the final
// estimate becomes the move's priority byte, and the rules whose effect is a
// plain correction of the estimate once their board tests have held.

#include <algorithm>
#include <cstdlib>

#include "search/analysis/estimate_pass.h"

namespace {

// The tablebase entry of a move scales its estimate by quarters of its
// distance to zeroing: a near conversion is tried first.
constexpr uint8_t NO_TABLEBASE_ENTRY = 255;
constexpr int SEA_SNAKE_MOVE_DIVISOR = 8;

}  // namespace

int8_t FinalEstimateByte(int estimate, int sortBias, bool bTablebaseUsed, uint8_t tablebaseEntry) {
  int e = int16_t(estimate + sortBias);
  if (bTablebaseUsed && tablebaseEntry != NO_TABLEBASE_ENTRY) e *= (tablebaseEntry + 1) / 4;
  // A negative estimate keeps its low byte: the marks below 0 sort behind
  // every estimate.
  return e >= 0 ? int8_t(uint8_t(std::min(e, ESTIMATE_MAX))) : int8_t(uint8_t(e));
}

int CapQueenEndingCapture(int estimate, bool bCapturesPawn) { return std::min(estimate, bCapturesPawn ? 2 : 1); }

int EstimateOfSeaSnakeMove(int estimate) { return estimate / SEA_SNAKE_MOVE_DIVISOR; }

// d: White's unpinned attackers next to the black king after the move, less
// those before. A move to a square Black takes or White leaves unguarded
// next to the king gains less from them.
int AdjustForKingZoneAttacks(int estimate, int d, bool bTargetExposed) {
  if (d == 0) return estimate;
  int e = estimate;
  if (bTargetExposed) return std::max(e - d, std::max(e / 2, 1));
  e = d > 0 ? std::max(e * 3 / 4, 1) : e * 5 / 4;
  if (std::abs(e) >= 2) e = std::max(d > 0 ? e + d - 1 : e + d + 1, 1);
  return e;
}
