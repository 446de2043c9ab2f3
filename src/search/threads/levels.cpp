// The multithreading levels: the plan of a level's workers, the worker
// thread's body, the worker count, the search of a plain level's worker,
// the decision whether a white node hands its moves to a plain level and
// the hand-off itself, and the shared move list the workers take from.

#include "search/threads/levels.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <type_traits>

#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "search/nodes/node_control.h"
#include "search/threads/level_spawner.h"
#include "search/threads/worker_ids.h"

// The plan of a level.

TCriticalSection g_csLevelStopHandover{2000};

std::optional<TLevelPlan> PlanLevel(const TChessboard& node, uint8_t count, TLevelKind kind) {
  TProblem& problem = *node.m_pProblem;
  const TLevelWorkerCountFacts facts{count,
                                     node.m_pSearchData->m_nRootWorkers,
                                     PreviousRunThreads(problem),
                                     problem.m_bAuxMateSearch != 0,
                                     g_nThreadsPerLevel.load(),
                                     problem.m_bBruteForceRun != 0,
                                     kind.bPlain};
  const uint8_t workers = CountLevelWorkers(facts);
  if (workers == 0) return std::nullopt;
  const uint64_t processors = GetProcessorCount(/*logical=*/true, /*useCache=*/true);
  if (kind.bUseWorkerIdPool)
    return TLevelPlan{workers, 0, &problem.m_WorkerIdPool, processors, node.GetEndOfLevelWorkerIds()};
  // The mate search from the shown position sizes its levels by the
  // threads-per-level setting, so its ids are numbered with that radix: the
  // default radix may be smaller, and the ranges of sibling levels would
  // overlap.
  const int32_t first = node.GetNextLevelFirstWorkerId(problem.m_bAuxMateSearch ? int16_t(workers) : int16_t(-1));
  if (first == WORKER_IDS_EXHAUSTED || !IsWorkerIdRangeUsable(first, workers)) return std::nullopt;
  return TLevelPlan{workers, first, nullptr, processors, 0};
}

// The worker records and the worker thread's body.

namespace {

TChessboard* TopmostAncestor(TChessboard& position) {
  TChessboard* top = &position;
  while (top->m_pParent) top = top->m_pParent;
  return top;
}

}  // namespace

TLevelWorkerCore::~TLevelWorkerCore() {
  m_pThread.reset();
  m_pChessboard = nullptr;
  if (m_pIdPool) m_pIdPool->Release(m_shWorkerId);
}

std::unique_ptr<TThread> StartLevelThread(std::function<void()> body, size_t stackBytes) {
  return TThread::Start(std::move(body), stackBytes);
}

template <class TRecord>
void RunLevelWorkerBody(TRecord& worker, const TLevelWorkerSearch<TRecord>& search) noexcept {
  TThreadCountGuard running(g_nMainThreadsRunning);
  TSpinWait wait;
  int8_t state;
  while ((state = worker.m_nState.load(std::memory_order_acquire)) == LEVEL_WORKER_WAITING) wait.Pause();
  if (state == LEVEL_WORKER_ABORT) return;
  constexpr bool bPlain = std::is_same_v<TRecord, TPlainLevelWorker>;
  worker.m_nState.exchange(bPlain ? LEVEL_WORKER_SEARCHING : LEVEL_WORKER_STARTED);

  TChessboard& slot = *worker.m_pPlySlot;
  TSearchData& data = *slot.m_pSearchData;
  data.m_nRootListMode = 3;
  data.m_pSharedMoveList = worker.m_pSharedMoveList;
  data.m_pRootChessboard = TopmostAncestor(slot);
  int8_t result = RESULT_NO_MATE;
  try {
    result = search(worker);
  } catch (const TUnwindSignal& signal) {
    worker.m_shUnwindTarget = signal.m_shTarget;
    worker.m_nUnwindResult = signal.m_nResult;
    result = RESULT_NO_MATE;
  } catch (...) {
    worker.m_Failure = std::current_exception();
    result = RESULT_NO_MATE;
  }
  // A stop the search claimed in its worker's name is given back when the
  // worker ends; the spawner claims it again for its own thread.
  if (data.m_bWonStop) worker.m_bWonStop = 1;
  slot.GiveBackWonStop();
  worker.m_LiveEntry.Leave();
  worker.m_nPlyValue.exchange(uint16_t(data.m_ashPlyValue[slot.m_nMoves]));
  worker.m_nResult.exchange(result);
  worker.m_nState.exchange(LEVEL_WORKER_FINISHED);
}

template void RunLevelWorkerBody(TLevelWorker&, const TLevelWorkerSearch<TLevelWorker>&) noexcept;
template void RunLevelWorkerBody(TPlainLevelWorker&, const TLevelWorkerSearch<TPlainLevelWorker>&) noexcept;

// How many workers a level starts.

uint8_t CountLevelWorkers(const TLevelWorkerCountFacts& facts) {
  uint64_t workers;
  if (facts.m_bAuxMateSearch) {
    workers = std::min<uint64_t>(facts.m_nThreadsPerLevel, 255);
  } else {
    workers = std::min(facts.m_nMoves, facts.m_nRootWorkers);
    if (facts.m_nPreviousRunThreads > 1 && facts.m_nPreviousRunThreads < workers)
      workers = facts.m_nPreviousRunThreads;
    if (facts.m_bBruteForceRun)
      workers = facts.m_bPlain ? BRUTE_FORCE_LEVEL_RADIX : std::min<uint64_t>(workers, BRUTE_FORCE_LEVEL_RADIX);
  }
  return uint8_t(std::min<uint64_t>(workers, MAX_LEVEL_WORKERS));
}

// The search of a plain level's worker.

// Black's-defence analysis starts no levels while its statistics are on; a
// level of one of its white nodes searches with the node of the same kind.
int8_t RunPlainLevelWorkerSearch(TPlainLevelWorker& worker) {
  TChessboard& slot = *worker.m_pPlySlot;
  switch (worker.nBlackNodeKind) {
    case NODE_KIND_SOLVING:
      if (worker.bLogMoves) return slot.FindMate<NODE_KIND_SOLVING, 1, 1>(true);
      return slot.FindMate<NODE_KIND_SOLVING, 0, 1>(true);
    case NODE_KIND_DEFENCE_REPORT:
      if (worker.bLogMoves) return slot.FindMate<NODE_KIND_DEFENCE_REPORT, 1, 1>(true);
      return slot.FindMate<NODE_KIND_DEFENCE_REPORT, 0, 1>(true);
    case NODE_KIND_DEFENCE_PROOF:
      if (worker.bLogMoves) return slot.FindMate<NODE_KIND_DEFENCE_PROOF, 1, 1>(true);
      return slot.FindMate<NODE_KIND_DEFENCE_PROOF, 0, 1>(true);
    default:
      throw std::runtime_error("Error: no implementation in FindMateMultithreadingLevelThreadProc for nBlackNodeKind");
  }
}

// Whether a white node hands its candidate list to a plain level.

namespace {

constexpr uint16_t LAST_WORKER_SPLIT_MIN_PLIES = 21;
constexpr uint16_t EXTRA_SPLIT_MIN_PLIES = 19;
constexpr uint16_t STRONG_EXTRA_SPLIT_MIN_PLIES = 17;  // with enough white force

// The node searches a full list of its own, outside any nested search. A
// worker's node (root-list mode 3) never spawns: its moves belong to the
// shared list of its level.
bool MaySpreadItsList(const THandOffFacts& facts) {
  return facts.m_nCount >= 2 && facts.m_nRootListModeAtEntry == 0 && facts.m_nMoves != facts.m_nRootMoves &&
         !facts.m_bNestedSearch && !facts.m_bZugzwangTriangles && !facts.m_bDefenceAnalysis;
}

bool HasForceForExtraSplit(const THandOffFacts& facts, int fullMoves) {
  const uint16_t m = facts.m_nMoves;
  const bool bDeep = m >= EXTRA_SPLIT_MIN_PLIES ||
                     (m >= STRONG_EXTRA_SPLIT_MIN_PLIES && facts.m_nWhiteQueensAndRooks + facts.m_nWhiteOfficers >= 3);
  return (fullMoves >= facts.m_nLevels && bDeep) || fullMoves == facts.m_nLevels;
}

int64_t SplitLoad() {
  return g_nAdditionalThreadsReserved.load() + 2 * g_nMainThreadsRunningExclMTLThreads.load() +
         g_nAdditionalThreadsSpawned.load();
}

}  // namespace

THandOffDecision DecidePlainLevel(const THandOffFacts& facts) {
  if (!IsDeepEnoughToSplit(facts.m_nMoves, facts.m_bDeepPosition, facts.m_nSplitMinPlies) ||
      !MaySpreadItsList(facts))
    return {};
  const int fullMoves = (int(facts.m_nRootMoves) - int(facts.m_nMoves)) / 2;
  const int lastLevel = facts.m_bAuxMateSearch ? facts.m_nLevels : facts.m_nLevels - 1;
  if (fullMoves <= lastLevel) return {.m_bLevel = !facts.m_bLogSuppressed};
  if (!facts.m_bBruteForceRun || facts.m_bAuxMateSearch || facts.m_bUnderScheduler) return {};
  return {.m_bLastWorkerSplit = facts.m_bLastLevelWorker && facts.m_nMoves >= LAST_WORKER_SPLIT_MIN_PLIES,
          .m_bExtraSplit = facts.m_bLastRootMoveOfExactPass && HasForceForExtraSplit(facts, fullMoves)};
}

uint8_t LevelSplitMinPlies() { return g_nLevelSplitMinPlies.load(std::memory_order_relaxed); }

bool IsUnderScheduler(const TSearchData& data) {
  if (data.m_bChained) return true;
  std::lock_guard lock(data.m_csSchedulerJobs);
  return !data.m_mapSchedulerJobs.empty();
}

bool TryReserveExtraSplit(uint64_t logicalProcessors) {
  const int64_t processors = int64_t(logicalProcessors);
  if (SplitLoad() >= processors) return false;
  g_nAdditionalThreadsReserved.fetch_add(1);
  const bool bFits = SplitLoad() <= processors;
  if (bFits) g_nAdditionalThreadsSpawned.fetch_add(1);
  g_nAdditionalThreadsReserved.fetch_sub(1);
  return bFits;
}

// The hand-off of a white node's moves to a plain level.

namespace {

THandOffFacts GatherHandOffFacts(const TChessboard& node, uint8_t count, uint8_t rootListModeAtEntry) {
  const TProblem& problem = *node.m_pProblem;
  const TSearchData& data = *node.m_pSearchData;
  return {.m_nMoves = node.m_nMoves,
          .m_nRootMoves = node.m_nRootMoves,
          .m_nLevels = problem.m_nMultithreadingLevels,
          .m_nCount = count,
          .m_nRootListModeAtEntry = rootListModeAtEntry,
          .m_bAuxMateSearch = problem.m_bAuxMateSearch != 0,
          .m_bBruteForceRun = problem.m_bBruteForceRun != 0,
          .m_bDeepPosition = (node.m_wFlags & F_DEEP_POSITION) != 0,
          .m_bNestedSearch = data.m_nProbeNesting != 0 || data.m_nScreenNesting != 0 ||
                             data.m_nNodeAnalysisNesting != 0 || data.m_nQuickDeepeningNesting != 0 ||
                             data.m_shQueenPinTestDepth != -1,
          .m_bLogSuppressed = data.m_bLogSuppressed != 0,
          .m_bZugzwangTriangles = (node.m_SpecialHeuristics & SH_ZUGZWANGTRIANGLES) != 0,
          .m_bDefenceAnalysis = problem.m_bLookForBestDefences != 0,
          .m_bLastLevelWorker = data.m_bLastLevelWorker != 0,
          .m_bLastRootMoveOfExactPass = problem.m_bExactPassLastRootMoveTaken != 0,
          .m_bUnderScheduler = IsUnderScheduler(data),
          .m_nWhiteQueensAndRooks = uint8_t(CountHeavyFigures(node.m_aFigureCounts, WHITE)),
          .m_nWhiteOfficers = uint8_t(CountWhiteOfficers(node)),
          .m_nSplitMinPlies = LevelSplitMinPlies()};
}

// Takes the counts of a split back on every way out of the level.
class TSplitAccount {
 public:
  TSplitAccount(TSearchData& data, bool bExtraSplit) : m_Data(data), m_bExtraSplit(bExtraSplit) {}
  ~TSplitAccount() {
    if (m_bExtraSplit) g_nAdditionalThreadsSpawned.fetch_sub(1);
    if (m_Data.m_bLastLevelWorker) m_Data.m_bLevelSplitTaken.Exchange(0);
  }
  TSplitAccount(const TSplitAccount&) = delete;
  TSplitAccount& operator=(const TSplitAccount&) = delete;

 private:
  TSearchData& m_Data;
  const bool m_bExtraSplit;
};

}  // namespace

template <int nBlackNodeKind, int bLogMoves>
int8_t TChessboard::HandOffToLevelWorkers(uint8_t count, TMove* moves, bool bProbeTempReg,
                                          uint8_t rootListModeAtEntry) {
  const THandOffDecision decision = DecidePlainLevel(GatherHandOffFacts(*this, count, rootListModeAtEntry));
  TSearchData& data = *m_pSearchData;
  bool bExtraSplit = false;
  if (!decision.m_bLevel) {
    const bool bLastWorkerSplit = decision.m_bLastWorkerSplit && data.m_bLevelSplitTaken.Exchange(1) == 0;
    if (!bLastWorkerSplit) {
      bExtraSplit =
          decision.m_bExtraSplit && TryReserveExtraSplit(GetProcessorCount(/*logical=*/true, /*useCache=*/true));
      if (!bExtraSplit) return LEVEL_NOT_SET_UP;
    }
  }
  const bool bUseWorkerIdPool = bExtraSplit || (data.m_bLastLevelWorker && data.m_bLevelSplitTaken);
  TSplitAccount account(data, bExtraSplit);
  TThreadCountPause waiting(g_nMainThreadsRunning);
  return RunFindMateMultithreadingLevel<nBlackNodeKind, bLogMoves>(count, moves, bProbeTempReg, bUseWorkerIdPool);
}

template int8_t TChessboard::HandOffToLevelWorkers<0, 0>(uint8_t, TMove*, bool, uint8_t);
template int8_t TChessboard::HandOffToLevelWorkers<0, 1>(uint8_t, TMove*, bool, uint8_t);
template int8_t TChessboard::HandOffToLevelWorkers<1, 0>(uint8_t, TMove*, bool, uint8_t);
template int8_t TChessboard::HandOffToLevelWorkers<1, 1>(uint8_t, TMove*, bool, uint8_t);
template int8_t TChessboard::HandOffToLevelWorkers<2, 0>(uint8_t, TMove*, bool, uint8_t);
template int8_t TChessboard::HandOffToLevelWorkers<2, 1>(uint8_t, TMove*, bool, uint8_t);

// The shared move list.

TSharedMoveList& SharedMoveListOf(const TSearchData& data) {
  if (!data.m_pSharedMoveList)
    throw std::logic_error("A search was told to take its moves from a shared list, but no list was given.");
  return *data.m_pSharedMoveList;
}

uint8_t TSharedMoveList::TakeNextMoveIndex() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_nGivenBack > 0) return m_aGivenBack[--m_nGivenBack];
  if (m_nNext >= m_nCount) return m_nCount;
  return m_nNext++;
}

void TSharedMoveList::GiveBack(uint8_t index) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (!m_bStopped && m_nGivenBack < CAPACITY) m_aGivenBack[m_nGivenBack++] = index;
}

void TSharedMoveList::StopHandingOut() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_nNext = m_nCount;
  m_nGivenBack = 0;
  m_bStopped = true;
}

bool TSharedMoveList::HasMovesLeft() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_nGivenBack > 0 || m_nNext < m_nCount;
}
