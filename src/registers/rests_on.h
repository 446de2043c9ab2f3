#pragma once
// What a run's answer rests on besides its own search: sources that no
// search of the run proved. The readers set their bit when the search reads
// such a source; the solving driver clears the word when a run starts, and
// the result line names each bit set.

#include <atomic>
#include <cstdint>
#include <string>

enum TRestsOn : uint8_t {
  RESTS_ON_UNCHECKED_DATA = 1,      // precalculated data too large to check at their load
  RESTS_ON_LOADED_REGISTER = 2,     // a temporary register loaded from a file
  RESTS_ON_SOLVED_PROBLEMS_DB = 4, // answers stored in the solved-problems database
};

inline std::atomic<uint8_t> g_nRunRestsOn{0};

// Called only once a reader's own flag said the source is unproven, so the
// search pays one predictable branch; the word is written once per run.
inline void NoteRunRestsOn(uint8_t what) {
  if ((g_nRunRestsOn.load(std::memory_order_relaxed) & what) != what)
    g_nRunRestsOn.fetch_or(what, std::memory_order_relaxed);
}

// The result line's marks of the bits set, each " (rests on ...)".
inline std::string RestsOnMarks(uint8_t restsOn) {
  std::string marks;
  if (restsOn & RESTS_ON_UNCHECKED_DATA) marks += " (rests on unchecked precalculated data)";
  if (restsOn & RESTS_ON_LOADED_REGISTER) marks += " (rests on a register loaded from a file)";
  if (restsOn & RESTS_ON_SOLVED_PROBLEMS_DB) marks += " (rests on the solved-problems database)";
  return marks;
}
