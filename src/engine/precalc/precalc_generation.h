#pragma once
// The generation of precalculated data: for every position index of one
// position type, in how many moves White mates, found level by level from
// the mates in one backwards. Odd levels (plies) have White to move, even
// levels Black; each level is split among worker threads and saved with its
// number, so an interrupted generation resumes. Positions after a capture or
// a promotion are read from the finished registers of the smaller types.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "registers/global/custom/custom_register_fill.h"

class TChessboard;
class TGlobalRegister;
class TProblem;

constexpr int8_t WORKER_RUNNING = int8_t(0xFE);

// TGenerationProgress of a level: moves (level + 1) / 2 rounded up, percent
// of the indexes, Black to move, the longest mate of the related types plus
// one.

// What the workers of one level share.
struct TGenerationLevelState {
  std::atomic<uint64_t> m_nLastProgressMs{0};
  std::mutex m_ProgressLock;  // one worker at a time calls the progress callback
  std::atomic<bool> m_bAllResolved{true};  // no examined position was left without a mate
  std::atomic<uint64_t> m_nResolved{0};
  std::atomic<bool> m_bFailed{false};  // a worker failed: the others stop
};

// One worker of a level: it examines the indexes i, i + n, i + 2n, ...
struct TGenerationWorker {
  TGlobalRegister* m_pRegister;        // the register being generated
  TGlobalRegister* m_pLookupRegister;  // where the values are read and written
  TProblem* m_pProblem;
  TChessboard* m_pBoard;  // the worker's own board, with its own search data
  uint16_t m_nLevel;
  uint16_t m_nBoundLevel;
  const TGenerationProgress* m_pProgress;
  TGenerationLevelState* m_pShared;
  uint64_t m_nWorkers;
  uint64_t m_nWorker;
  std::atomic<int8_t> m_nResult{WORKER_RUNNING};  // GENERATION_* as signed, until the worker ends
};

// The walk of one worker over its share of the level; the member of the
// walk is chosen by the lookup register's storage, the level's side, the
// type's pawns and the board's figure lists.
int8_t RunGenerationWorker(TGenerationWorker& worker);
// The thread body: runs the worker and records its result.
void GenerationWorkerThreadProc(TGenerationWorker& worker);

struct TGenerationOptions {
  uint64_t m_nWorkers = 1;
  // From this many men (and for "PPp") the levels are kept two bits per
  // index in memory, the mate lengths in the details file.
  uint8_t m_nTwoBitMinMen = 6;
  // From this many men the final data are also packed for random access
  // (".packed.lzw").
  uint8_t m_nRandomAccessMinMen = 5;
};

// Generates the data of the problem's start position's type into the
// files of reg (a fresh register the caller owns).
// GENERATION_DONE, GENERATION_FAILED or GENERATION_STOPPED.
uint8_t GeneratePrecalculatedData(TGlobalRegister& reg, TProblem& problem, const TGenerationProgress& progress,
                                  const TGenerationOptions& options);
