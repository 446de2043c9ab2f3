#pragma once
// The lengths of the key moves a run proved. The search of a run proves that
// a key mates within the stipulated moves, not in how few: a key that mates
// sooner is a short solution, which the result names with its length. The
// lengths are the run's last phase: exact passes without special heuristics
// over the keys still open, one move short first, then from the shortest up,
// each searched by the run's threads over the temporary register, which
// holds what the run proved. The run's clock, time limit and stop cover them.

#include <atomic>
#include <cstdint>
#include <vector>

#include "board/moves/move.h"

class TChessboard;
class TClock;

// What a run's result tells of the lengths of its keys.
enum class TKeyLengthsState : uint8_t {
  // Nothing measured: the result names no keys (a judged line, an answer
  // from the solved-problems database, a run stopped before its keys were whole).
  NotAsked,
  Found,
  // A stop or the time limit came first, or the run left out its final
  // pass (its answers are then no proof, and neither would a length be).
  LeftOpen,
};

struct TKeyLengths {
  TKeyLengthsState m_State = TKeyLengthsState::NotAsked;
  // Found: per key, in moves, its length where it mates in fewer moves than
  // the root's plies ask, 0 where it needs them all.
  std::vector<uint16_t> m_vLengths;
};

// How the passes of the lengths keep to their run: the run's clock and the
// start its time limit counts from, the run's flag that the limit raises, and
// whether the console's progress line is printed every second.
struct TKeyLengthsRun {
  const TClock* m_pClock;
  uint64_t m_nLimitStartMs;
  std::atomic<uint8_t>* m_pbTimedOut;
  bool m_bProgressEverySecond;
};

// The lengths of the keys, searched with the problem's thread count. The root
// is the problem's start position with White to move, as the run left it; it
// stays so, and so do the problem's run state, keys and progress. A stop given
// meanwhile stays in force, and the lengths are then left open; a pass starts
// only within the time limit, which ends a pass as it ends the run's search.
TKeyLengths FindShortKeyLengths(const TChessboard& root, const std::vector<TMove>& keys, const TKeyLengthsRun& run);
