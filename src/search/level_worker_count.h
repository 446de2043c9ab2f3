#pragma once
// How many workers a multithreading level starts.

#include <cstdint>

constexpr uint8_t MAX_LEVEL_WORKERS = 64;

struct TLevelWorkerCountFacts {
  uint8_t m_nMoves;                // moves of the node
  uint8_t m_nRootWorkers;          // pass threads of the run
  uint32_t m_nPreviousRunThreads;  // thread count of the run before the last change, 0 none
  bool m_bAuxMateSearch;           // the mate search from the shown position runs
  uint64_t m_nThreadsPerLevel;     // the setting that search takes its workers from
  bool m_bBruteForcePlain;         // a plain level of a brute-force run
};

// The mate search from the shown position takes the threads-per-level
// setting whatever the move count (surplus workers find no move); otherwise
// no more workers than moves and pass threads, nor than the previous run's
// threads; a plain level of a brute-force run splits in two. Never above
// MAX_LEVEL_WORKERS.
uint8_t CountLevelWorkers(const TLevelWorkerCountFacts& facts);
