// The search of a problem in several threads: the shared root's bookkeeping
// of the first moves, the thread part of a pass run, the pass thread's
// record and body, and the thread count a driver asks for.

#include "search/threads/pass_driver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "board/types.h"
#include "engine/run_state.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/threads/helping/run_helpers.h"
#include "search/threads/pass_timeline.h"
#include "search/threads/worker_ids.h"

// The shared root and its first moves.

TMultithreadedRootChessboard::TMultithreadedRootChessboard(int threads, int processorCount)
    : TChessboard(true),
      m_nProcessorCount(static_cast<int16_t>(processorCount)),
      m_nThreads(static_cast<int16_t>(threads)) {}

TMultithreadedRootChessboard::TMultithreadedRootChessboard(const TChessboard& position, int threads,
                                                           int processorCount)
    : TChessboard(position),
      m_nProcessorCount(static_cast<int16_t>(processorCount)),
      m_nThreads(static_cast<int16_t>(threads)) {}

TMultithreadedRootChessboard::~TMultithreadedRootChessboard() { DeleteSearchData(); }

void TMultithreadedRootChessboard::SetThreadCount(int threads) {
  m_nPreviousThreads = static_cast<uint32_t>(m_nThreads);
  m_nThreads = static_cast<int16_t>(threads);
}

void TMultithreadedRootChessboard::FillRootMoves(const TMove* moves, uint8_t count) {
  std::lock_guard lock(m_csRoot);
  m_RootMoves.clear();
  m_vecMoveState.clear();
  m_vecMoveThreads.clear();
  m_vecMovePasses.clear();
  m_vecMovePositions.clear();
  m_RootMoves.reserve(count);
  m_EveryMoveDecided.Reset();
  for (uint8_t i = 0; i < count; ++i) {
    const size_t before = m_RootMoves.size();
    m_RootMoves.Add(moves[i]);
    if (m_RootMoves.size() == before) continue;  // a duplicate the list refused
    m_vecMoveState.push_back(ROOT_MOVE_NOT_EXAMINED);
    m_vecMoveThreads.push_back(0);
    m_vecMovePasses.push_back(0);
    m_vecMovePositions.push_back(0);
  }
}

std::optional<TTakenRootMove> TMultithreadedRootChessboard::TakeFirstMove(uint8_t passIndex,
                                                                          const TTakingOptions& options) {
  std::lock_guard lock(m_csRoot);
  const size_t count = m_vecMoveState.size();
  size_t best = count;
  for (size_t i = 0; i < count; ++i) {
    if (IsDecided(m_vecMoveState[i]) || m_vecMovePasses[i] < passIndex) continue;
    if (!options.m_bAllowSame && m_vecMoveThreads[i] != 0) continue;
    if (best == count || TakesBefore(i, best, options)) best = i;
    if (m_vecMovePasses[best] == 0) break;  // nothing comes before a move no pass has started on
  }
  if (best == count) return std::nullopt;
  const uint8_t passes = m_vecMovePasses[best]++;
  const uint8_t threads = ++m_vecMoveThreads[best];
  return TTakenRootMove{uint8_t(best), m_RootMoves[best], passes, threads, IsLastWaiting(best, passes)};
}

// The candidate stands after best in list order.
bool TMultithreadedRootChessboard::TakesBefore(size_t candidate, size_t best, const TTakingOptions& options) const {
  if (m_vecMovePasses[candidate] != m_vecMovePasses[best]) return m_vecMovePasses[candidate] < m_vecMovePasses[best];
  if (!options.m_bLongestFirst) return false;
  // A second thread on a move only while no move of as few passes is free.
  if ((m_vecMoveThreads[candidate] == 0) != (m_vecMoveThreads[best] == 0)) return m_vecMoveThreads[candidate] == 0;
  return m_vecMovePositions[candidate] > m_vecMovePositions[best];
}

bool TMultithreadedRootChessboard::IsLastWaiting(size_t taken, uint8_t passes) const {
  for (size_t i = 0; i < m_vecMoveState.size(); ++i)
    if (i != taken && !IsDecided(m_vecMoveState[i]) && m_vecMoveThreads[i] == 0 && m_vecMovePasses[i] <= passes)
      return false;
  return true;
}

void TMultithreadedRootChessboard::GiveBackFirstMove(uint8_t index) {
  std::unique_lock lock(m_csRoot);
  --m_vecMovePasses[index];
  ReleaseMove(lock, index, /*bTakeableAgain=*/true);
}

void TMultithreadedRootChessboard::RecordResult(uint8_t index, int8_t result, uint8_t passKind,
                                                uint64_t positions) {
  std::unique_lock lock(m_csRoot);
  m_vecMovePositions[index] = positions;
  if (!IsDecided(m_vecMoveState[index])) {
    m_vecMoveState[index] = passKind == EXACT_PASS && !IsDecided(result) ? RESULT_NO_MATE : result;
    if (AreAllRootMovesDecidedLocked()) m_EveryMoveDecided.Set();
  }
  // Counted down whoever decided the move: the count is the threads at work on it.
  ReleaseMove(lock, index, /*bTakeableAgain=*/false);
}

void TMultithreadedRootChessboard::RecordMiss(uint8_t index, uint8_t passKind, uint64_t positions) {
  RecordResult(index, ROOT_MOVE_OPEN, passKind, positions);
}

bool TMultithreadedRootChessboard::RecordKey(uint8_t index) {
  std::unique_lock lock(m_csRoot);
  const int8_t before = m_vecMoveState[index];
  if (!IsDecided(before)) {
    m_vecMoveState[index] = RESULT_MATE;
    if (AreAllRootMovesDecidedLocked()) m_EveryMoveDecided.Set();
  }
  ReleaseMove(lock, index, /*bTakeableAgain=*/false);
  return !IsMate(before);
}

bool TMultithreadedRootChessboard::RecordKnownKey(const TMove& move) {
  std::lock_guard lock(m_csRoot);
  for (size_t i = 0; i < m_RootMoves.size(); ++i) {
    if (!m_RootMoves[i].IsSameMove(move)) continue;
    const int8_t before = m_vecMoveState[i];
    if (!IsDecided(before)) {
      m_vecMoveState[i] = RESULT_MATE;
      if (AreAllRootMovesDecidedLocked()) m_EveryMoveDecided.Set();
    }
    return !IsMate(before);
  }
  return true;
}

uint8_t TMultithreadedRootChessboard::GetLowestCompletedPass() {
  std::lock_guard lock(m_csRoot);
  uint8_t lowest = 255;
  for (size_t i = 0; i < m_vecMoveState.size(); ++i)
    if (!IsDecided(m_vecMoveState[i]) && m_vecMovePasses[i] < lowest)
      lowest = uint8_t(m_vecMovePasses[i] - m_vecMoveThreads[i]);
  return lowest;
}

bool TMultithreadedRootChessboard::AreAllRootMovesDecided() {
  std::lock_guard lock(m_csRoot);
  return AreAllRootMovesDecidedLocked();
}

bool TMultithreadedRootChessboard::IsAnyRootMoveSearched() {
  std::lock_guard lock(m_csRoot);
  return IsAnyRootMoveSearchedLocked();
}

bool TMultithreadedRootChessboard::IsAnyRootMoveSearchedLocked() const {
  return std::any_of(m_vecMoveThreads.begin(), m_vecMoveThreads.end(), [](uint8_t threads) { return threads != 0; });
}

void TMultithreadedRootChessboard::ReleaseMove(std::unique_lock<TCriticalSection>& lock, uint8_t index,
                                               bool bTakeableAgain) {
  --m_vecMoveThreads[index];
  const bool bWake = bTakeableAgain || !IsAnyRootMoveSearchedLocked();
  lock.unlock();
  if (bWake) m_HelpedNodes.WakeIdle();
}

bool TMultithreadedRootChessboard::AreAllRootMovesDecidedLocked() const {
  return std::none_of(m_vecMoveState.begin(), m_vecMoveState.end(), [](int8_t state) { return !IsDecided(state); });
}

// The thread part of a pass run.

namespace {

// Thread starts and record allocations are tried this often, 1 ms apart,
// before the run gives up.
constexpr int START_ATTEMPTS = 100;
constexpr uint32_t WAIT_TICK_MS = 1000;

template <class TMake>
auto MakeWithRetries(TMake make) -> decltype(make()) {
  for (int attempt = 0; attempt < START_ATTEMPTS; ++attempt) {
    if (attempt > 0) SleepMs(1);
    try {
      if (auto made = make()) return made;
    } catch (const std::bad_alloc&) {
    }
  }
  throw ChessException("Cannot start a search thread.");
}

bool IsAllSolutionsMode(const TProblem& problem) {
  return (problem.m_nSolveMode & (SOLVE_SINGLE_SOLUTION | SOLVE_ALL_SOLUTIONS)) == SOLVE_ALL_SOLUTIONS;
}

// The threads of one run. Every way out, also an exception, stops the
// threads still running and joins them before the records go.
class TPassThreads {
 public:
  TPassThreads(TMultithreadedRootChessboard& root, const TPassThreadSettings& settings)
      : m_Root(root), m_Problem(*root.m_pProblem), m_Settings(settings) {}
  ~TPassThreads() {
    if (!m_bJoined) {
      m_Problem.StopAllSolving();
      JoinAll();
    }
    m_Root.m_vecPassWorkers.clear();
  }
  TPassThreads(const TPassThreads&) = delete;
  TPassThreads& operator=(const TPassThreads&) = delete;

  void Start(TMove* moves, uint8_t count) {
    m_Problem.m_nFinishedPassWorkers = 0;
    m_Root.m_vecPassWorkers.assign(m_Settings.m_nThreads, nullptr);
    for (int i = 0; i < m_Settings.m_nThreads && !IsOverBeforeAllStarted(); ++i) {
      m_Workers.push_back(MakeWithRetries([&] {
        return std::make_unique<TPassWorker>(m_Root, uint64_t(i), m_Settings.m_nThreads);
      }));
      TPassWorker& worker = *m_Workers.back();
      m_Root.m_vecPassWorkers[i] = &worker;
      PrepareClone(worker, moves, count);
      worker.m_pThread = MakeWithRetries([&] {
        return TThread::Start([&worker] { PassWorkerThreadProc(worker); }, SearchThreadStackBytes(m_Root.m_nRootMoves));
      });
      worker.m_pThread->SetPriority(m_Problem.m_nThreadPriority);
      m_Ended.push_back(&worker.m_pThread->EndedEvent());
    }
    // The progress panel counts a thread never started as one that ended.
    m_Problem.m_nFinishedPassWorkers.fetch_add(uint8_t(m_Settings.m_nThreads - int(m_Workers.size())));
  }

  // Waits until the run ends; the threads are stopped and joined.
  void Wait(std::atomic<uint8_t>* pbTimedOut) {
    if (IsAllSolutionsMode(m_Problem))
      WaitForAllSolutions(pbTimedOut);
    else
      WaitForFirstSolution(pbTimedOut);
    m_Problem.StopAllSolving();
    JoinAll();
    if (IsComplete()) LiftStop();
  }

  // After Wait: the error of the first thread that failed is thrown again;
  // else the keys go to keyMoves, DRIVER_KEY_FOUND when there is any.
  int8_t CollectKeys(TMoveList& keyMoves) const {
    for (const auto& worker : m_Workers)
      if (worker->m_Failure) std::rethrow_exception(worker->m_Failure);
    int8_t result = DRIVER_DONE;
    for (const auto& worker : m_Workers) {
      if (worker->m_nResult != PASS_WORKER_FOUND_KEY || worker->m_KeyMoves.empty()) continue;
      result = DRIVER_KEY_FOUND;
      if (!IsAllSolutionsMode(m_Problem)) {
        keyMoves.Add(worker->m_KeyMoves.front());
        break;
      }
      for (const TMove& key : worker->m_KeyMoves)
        if (std::none_of(keyMoves.begin(), keyMoves.end(), [&](const TMove& known) { return known.IsSameMove(key); }))
          keyMoves.Add(key);
    }
    return result;
  }

 private:
  // A thread start costs a tenth of a millisecond of this thread's time, so
  // on a short run the threads already started may decide it before the
  // last ones would start: those are not started. Over when every first
  // move is decided, when a thread of a solution run ended with a key or
  // failed, or when the run was stopped.
  bool IsOverBeforeAllStarted() const {
    if (m_Root.m_EveryMoveDecided.IsSet() ||
        m_Problem.GetSolvingState() == TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL})
      return true;
    if (IsAllSolutionsMode(m_Problem)) return false;
    return std::any_of(m_Workers.begin(), m_Workers.end(), [](const auto& worker) {
      return worker->m_pThread->EndedEvent().IsSet() && (worker->m_nResult == PASS_WORKER_FOUND_KEY || worker->m_Failure);
    });
  }

  // The answer is whole: every first move decided, or the key a solution
  // run looks for found; no thread failed.
  bool IsComplete() const {
    for (const auto& worker : m_Workers)
      if (worker->m_Failure) return false;
    if (m_Root.AreAllRootMovesDecided()) return true;
    return !IsAllSolutionsMode(m_Problem) &&
           std::any_of(m_Workers.begin(), m_Workers.end(),
                       [](const auto& worker) { return worker->m_nResult == PASS_WORKER_FOUND_KEY; });
  }

  // A run that ended complete ends running, as a run of one thread does,
  // unless the user or the time limit stopped it.
  void LiftStop() {
    if (m_Problem.m_bStopRequested) return;
    std::lock_guard lock(m_Problem.m_spinSolvingState);
    if (m_Problem.GetSolvingState() == TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL})
      m_Problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
  }

  void PrepareClone(TPassWorker& worker, TMove* moves, uint8_t count) {
    TSearchData& data = *worker.m_pBoard->m_pSearchData;
    data.m_aMoveCount[m_Root.m_nMoves] = count;
    data.m_apMoveList[m_Root.m_nMoves] = moves;
    if (m_Settings.m_bOwnSearchLogs) data.m_pLogFile = nullptr;
    worker.m_pfnSearch = m_Settings.m_pfnSearch;
  }

  // All solutions: every first move must be decided. The threads end by
  // themselves when no move is left for them; once every move is decided
  // the ones still searching a move another thread decided are stopped at
  // once. The progress line and the time limit are looked at once a second.
  void WaitForAllSolutions(std::atomic<uint8_t>* pbTimedOut) {
    std::vector<TEvent*> awaited = m_Ended;  // the decision, then the threads still running
    awaited.insert(awaited.begin(), &m_Root.m_EveryMoveDecided);
    auto nextTick = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_TICK_MS);
    while (awaited.size() > 1) {
      const auto untilTick = std::chrono::ceil<std::chrono::milliseconds>(nextTick - std::chrono::steady_clock::now());
      const int index = WaitForAnyEvent(awaited, uint32_t(std::max<int64_t>(untilTick.count(), 0)));
      if (index == 0) {
        TimelineMark(TTimelineMark::AllDecided);
        return;
      }
      if (index > 0) {
        awaited.erase(awaited.begin() + index);
        continue;
      }
      nextTick += std::chrono::milliseconds(WAIT_TICK_MS);
      // A decision that reached the moves without a recorded result.
      if (OnTick(pbTimedOut) || m_Root.AreAllRootMovesDecided()) return;
    }
  }

  // One solution: the first thread that finds a key, or fails, ends the run.
  void WaitForFirstSolution(std::atomic<uint8_t>* pbTimedOut) {
    std::vector<TEvent*> running = m_Ended;
    std::vector<TPassWorker*> owners;
    for (const auto& worker : m_Workers) owners.push_back(worker.get());
    const uint32_t timeout = IsTimeLimitOn() || m_Settings.m_bProgressEverySecond ? WAIT_TICK_MS : WAIT_INFINITE;
    while (!running.empty()) {
      const int index = WaitForAnyEvent(running, timeout);
      if (index < 0) {
        if (OnTick(pbTimedOut)) return;
        continue;
      }
      const TPassWorker& ended = *owners[index];
      if (ended.m_nResult == PASS_WORKER_FOUND_KEY || ended.m_Failure) return;
      running.erase(running.begin() + index);
      owners.erase(owners.begin() + index);
    }
  }

  // Once a second while waiting: the progress line, and the time limit;
  // true when the limit ends the run.
  bool OnTick(std::atomic<uint8_t>* pbTimedOut) {
    if ((IsTimeLimitOn() || m_Settings.m_bProgressEverySecond) && g_nConsoleProgressWatchdogs.load() == 0 &&
        g_bConsoleProgress.load(std::memory_order_relaxed))
      PrintProgress();
    if (!IsTimeLimitExceeded()) return false;
    m_Problem.m_bStopRequested = 1;
    if (pbTimedOut) *pbTimedOut = 1;
    return true;
  }

  static bool IsTimeLimitOn() { return g_nSolvingTimeLimitSeconds.load() != NO_SOLVING_TIME_LIMIT; }

  // The time of a pause for all threads still counts, but a paused run is
  // not ended by the limit.
  bool IsTimeLimitExceeded() const {
    if (m_Problem.GetSolvingState() == TSolvingState{SOLVING_PAUSE, SOLVING_OWNER_ALL}) return false;
    return IsSolvingTimeLimitPassed(m_Settings.m_pClock->NowMs() - m_Settings.m_nStartMs);
  }

  static void PrintProgress() {
    std::fprintf(stderr, "%d%s... %d sec(s)...     \r", g_nProgressProblemId.load(),
                 g_bProgressMirrored.load() ? "(m)" : "", g_nProgressSeconds.fetch_add(1) + 1);
    std::fflush(stderr);
  }

  // After the stop: the threads waiting for a node to help see it at once.
  void JoinAll() {
    m_Root.m_HelpedNodes.WakeIdle();
    for (const auto& worker : m_Workers)
      if (worker->m_pThread) worker->m_pThread->Join();
    m_bJoined = true;
  }

  TMultithreadedRootChessboard& m_Root;
  TProblem& m_Problem;
  const TPassThreadSettings& m_Settings;
  std::vector<std::unique_ptr<TPassWorker>> m_Workers;
  std::vector<TEvent*> m_Ended;
  bool m_bJoined = false;
};

}  // namespace

int8_t RunPassThreads(TMultithreadedRootChessboard& root, TMove* moves, uint8_t count, TMoveList& keyMoves,
                      std::atomic<uint8_t>* pbTimedOut, const TPassThreadSettings& settings) {
  root.FillRootMoves(moves, count);
  TSearchData& data = *root.m_pSearchData;
  data.m_pRootMoveStates = &root.m_vecMoveState;
  data.m_pRootMoveThreads = &root.m_vecMoveThreads;
  data.m_pRootMovePasses = &root.m_vecMovePasses;
  const THelpScope help(root, settings.m_nThreads);
  TPassThreads threads(root, settings);
  threads.Start(moves, count);
  threads.Wait(pbTimedOut);
  return threads.CollectKeys(keyMoves);
}

// The pass threads.

TPassWorker::TPassWorker(TMultithreadedRootChessboard& root, uint64_t index, int threads)
    : m_pBoard(root, *root.m_pSearchData), m_pRoot(&root), m_nIndex(index) {
  TSearchData& data = *m_pBoard->m_pSearchData;
  data.m_shWorkerId = int16_t(index);
  data.m_nRootWorkers = uint8_t(threads);
}

TPassWorker::~TPassWorker() { m_pThread.reset(); }

void PassWorkerThreadProc(TPassWorker& worker) {
  TChessboard& board = *worker.m_pBoard;
  TProblem& problem = *board.m_pProblem;
  TLiveWorkerEntry live(problem.m_LiveWorkerIds, board.m_pSearchData->m_shWorkerId);
  try {
    if (g_bLogMoves.load(std::memory_order_relaxed))
      RunPassWorker<1>(worker);
    else
      RunPassWorker<0>(worker);
  } catch (...) {
    // No key or refutation comes from a search that failed: the run ends
    // and reports the error.
    worker.m_Failure = std::current_exception();
    problem.StopAllSolving();
  }
  board.m_pSearchData->ClearPlyLists();
  problem.IncrementFinishedPassWorkers();
  board.GiveBackWonStop();
  live.Leave();
  YieldThread();
}

// The thread count a driver asks for.

int ComputeThreadRequest(const TThreadRequestFacts& facts) {
  if (facts.nPlies <= 13 || !facts.bMayNegotiate || facts.bNoThreadRequest || facts.bRequestedBefore) return 0;
  const int threads = facts.nThreads, moves = facts.nFirstMoves, cores = facts.nProcessorCount;
  // Some threads would idle for want of moves, and the cores could run more.
  if (threads < moves && moves <= 2 * threads && 2 * cores > threads) {
    const bool bLightEnding = facts.bNoOfficers && facts.nMobileWhitePawns <= 1;
    const int wanted = bLightEnding ? 3 * threads / 2 : 2 * threads;
    return std::min({wanted, moves, 2 * cores, MAX_REQUESTED_THREADS});
  }
  // More moves deserve a thread of their own than there are threads.
  if (facts.nWanted > threads) {
    const int factor = facts.bLoneHeavyBlackDefender ? 3 : 2;
    return std::min({factor * threads, 255, facts.nWanted, MAX_REQUESTED_THREADS});
  }
  // Nothing forcing among many moves.
  if (facts.nWanted == 0 && moves > 8 * threads) return threads + threads / 2;
  return 0;
}
