#pragma once
// The plain multithreading levels of the white-to-move node: the level
// itself, whose workers run the white node on their copies, taking the moves
// from the shared list; how many workers a level starts; and whether a white
// node hands its candidate list to a level at all.
//
// The level's template body is instantiated only by the instance files in
// search/instances/.

#include <cstdint>

#include "search/threads/level_spawner.h"
#include "search/threads/level_split.h"

// The search of a plain level worker: the white node of the kind and log
// setting its record names, with the temporary register probed and the
// precalculated data consulted, whichever instance spawned it. A kind
// without a white node in this build throws std::runtime_error, which the
// worker keeps as its failure.
int8_t RunPlainLevelWorkerSearch(TPlainLevelWorker& worker);

template <int nBlackNodeKind, int bLogMoves>
int8_t RunPlainLevel(TChessboard& node, uint8_t count, const TMove* moves, bool bUseWorkerIdPool,
                     const TLevelHooks<TPlainLevelWorker>& hooks) {
  return RunLevel<TPlainLevelWorker>(node, count, moves, bUseWorkerIdPool, hooks, [](TPlainLevelWorker& worker) {
    worker.bLogMoves = bLogMoves;
    worker.nBlackNodeKind = nBlackNodeKind;
  });
}

template <int nBlackNodeKind, int bLogMoves>
int8_t TChessboard::RunFindMateMultithreadingLevel(uint8_t count, const TMove* moves, bool, bool bUseWorkerIdPool) {
  const TLevelHooks<TPlainLevelWorker> hooks{RunPlainLevelWorkerSearch};
  return RunPlainLevel<nBlackNodeKind, bLogMoves>(*this, count, moves, bUseWorkerIdPool, hooks);
}

// How many workers a multithreading level starts.
constexpr uint8_t MAX_LEVEL_WORKERS = 64;

struct TLevelWorkerCountFacts {
  uint8_t m_nMoves;                // moves of the node
  uint8_t m_nRootWorkers;          // pass threads of the run
  uint32_t m_nPreviousRunThreads;  // thread count of the run before the last change, 0 none
  bool m_bAuxMateSearch;           // the mate search from the shown position runs
  uint64_t m_nThreadsPerLevel;     // the setting that search takes its workers from
  bool m_bBruteForceRun;           // a level of a brute-force run
  bool m_bPlain = true;            // a plain level, else a forced-mate one
};

// The mate search from the shown position takes the threads-per-level
// setting whatever the move count (surplus workers find no move); otherwise
// no more workers than moves and pass threads, nor than the previous run's
// threads. A brute-force run numbers its levels' ids in twos: a plain level
// there splits in two, and a forced-mate level takes no more than two, so
// that sibling levels never share an id. Never above MAX_LEVEL_WORKERS.
uint8_t CountLevelWorkers(const TLevelWorkerCountFacts& facts);

// Whether a white node hands its candidate list to a plain multithreading
// level. Within the problem's levels every node that searches a full list of
// its own may; below them only brute-force runs split further, while
// logical processors are free, and never in a thread under a scheduler: the
// workers would inherit its schedulers but stay out of their reach, so a
// suspension of theirs could never be lifted.
struct THandOffFacts {
  uint16_t m_nMoves = 0;      // plies left of the node
  uint16_t m_nRootMoves = 0;  // plies at the root
  uint8_t m_nLevels = 0;      // the problem's multithreading levels
  uint8_t m_nCount = 0;       // candidate moves
  uint8_t m_nRootListModeAtEntry = 0;
  bool m_bAuxMateSearch = false;  // the mate search from the shown position
  bool m_bBruteForceRun = false;
  bool m_bDeepPosition = false;  // selection flag F_DEEP_POSITION
  // Inside a probe, a screening, a node analysis, a quick deepening or the
  // queen-pin test. A worker would not inherit the deepening's start, so the
  // splits below the levels are kept out of it as the levels are.
  bool m_bNestedSearch = false;
  bool m_bLogSuppressed = false;
  bool m_bZugzwangTriangles = false;
  bool m_bDefenceAnalysis = false;
  bool m_bLastLevelWorker = false;
  bool m_bLastRootMoveOfExactPass = false;  // the exact pass took the last first move
  // The thread runs under a scheduler: a scheduler's job, a thread with
  // schedulers of its own, or a worker cloned from either.
  bool m_bUnderScheduler = false;
  uint8_t m_nWhiteQueensAndRooks = 0;
  uint8_t m_nWhiteOfficers = 0;
  uint8_t m_nSplitMinPlies = LONG_PROBLEMS_SPLIT_MIN_PLIES;  // the setting LevelSplitMinPlies
};

struct THandOffDecision {
  bool m_bLevel = false;            // an ordinary level within the levels
  bool m_bLastWorkerSplit = false;  // below them, when the thread's split flag can be taken
  bool m_bExtraSplit = false;       // below them, when the processor budget allows
};

THandOffDecision DecidePlainLevel(const THandOffFacts& facts);

// The thread runs under a scheduler: a scheduler's job, a thread with
// schedulers of its own, or a worker cloned from either.
bool IsUnderScheduler(const TSearchData& data);

// The processor budget of an extra split: reservations, twice the running
// pass threads and the extra splits in progress stay below the logical
// processors. On success the split is counted in g_nAdditionalThreadsSpawned
// (the caller takes it off again when the level ends).
bool TryReserveExtraSplit(uint64_t logicalProcessors);
