#pragma once
// The spawner of a multithreading level: the moves of one node go into a
// shared list; up to 64 workers, each on its own copy of the spawning
// thread's position and search data, take them one at a time and search
// them; the spawner waits, folds the results and returns the node's result.
// The forced-mate levels and the plain levels of the white-to-move node share
// this body; TRecord selects the few differences. The worker records and the
// shared move list stand here with the spawner; what is not written here is
// defined in levels.cpp.
//
// Results: 1 when any worker mated, else the smallest of the workers'
// results (-3 repetition: the largest ply value goes to the node's entry at
// m_nMoves - 1); LEVEL_NOT_SET_UP when the level could not be set up.
//
// Stops. The problem has one owner id and a thread obeys a stop only for -1
// (all) or its own id, so a stop addressed to the spawning thread W is handed
// down to its running workers one at a time (the relay), and after a mate the
// other running workers are stopped one at a time (the cut-off). Each
// handover waits until its target has ended, so a stop stays in force until
// the thread it was meant for has left its search, and every result read
// afterwards comes from a thread that obeyed it.
//
// No deadlock between nested levels: a spawner that is itself being stopped
// (owner W) while it waits to hand a stop to a worker would wait for a change
// of owner that only its own end brings. Every handover wait therefore
// watches for owner W and switches to the relay for the workers still
// running: each nested level hands the stop further down and gives the owner
// back, every handover ends when its target thread ends, and the relay
// always ends with the owner back at W. A stop addressed to W again while
// the relay runs (the level above may take it back from a worker that is
// leaving its search) is still the one it hands on. A handover ends as well
// when its target has ended before it got the stop, and a stop addressed to
// an id that no thread searching the problem has is waited for by nobody:
// nobody would lift it. The plain levels serialise their cut-offs on
// g_csLevelStopHandover; a spawner never blocks on it, it polls
// TryEnter and watches for its own stop meanwhile (the holder may be its
// parent, waiting for this very thread).
//
// Failures. Nothing a worker could not search counts as "no mate": a
// worker's exception, or an unwind signal, stops the other workers like a
// mate and is thrown again in the spawning thread after the level is torn
// down. The teardown, on every way out, aborts workers that never started,
// joins every thread and frees the copies; only then does the spawner return
// or throw.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <type_traits>
#include <vector>

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/nodes/node_control.h"
#include "search/threads/worker_ids.h"

// The records of the workers of a multithreading level. A spawner keeps them
// in a std::deque, which never moves a record: each worker thread holds a
// reference to its own for its whole life.
//
// A worker owns a copy of the spawning thread's position whose search data
// is a clone of the spawning thread's; it searches the ply slot of the clone
// that holds the spawning node. The worker thread writes the ply value, the
// result, a caught failure or unwind signal and only then the state 0
// (release); the spawner reads them after it has seen that state or the
// thread's end.
//
// Worker states: -1 waiting for the start signal, 1 started (the forced-mate
// workers keep 1 while they search), 2 searching (plain workers), 0 finished,
// -2 abort: leave without searching.
class TSharedMoveList;

constexpr int8_t LEVEL_WORKER_WAITING = -1;
constexpr int8_t LEVEL_WORKER_ABORT = -2;
constexpr int8_t LEVEL_WORKER_FINISHED = 0;
constexpr int8_t LEVEL_WORKER_STARTED = 1;
constexpr int8_t LEVEL_WORKER_SEARCHING = 2;

struct TLevelWorkerCore {
  TLevelWorkerCore() = default;
  // Joins the thread (it must have left its wait for the start signal),
  // then frees the board copy with its clone and gives back a pool id.
  ~TLevelWorkerCore();
  TLevelWorkerCore(const TLevelWorkerCore&) = delete;
  TLevelWorkerCore& operator=(const TLevelWorkerCore&) = delete;

  bool HasFailed() const { return m_Failure != nullptr; }
  bool HasUnwound() const { return m_nUnwindResult != RESULT_NO_VERDICT; }

  TOwnedChessboard m_pChessboard = nullptr;    // owns the clone
  TChessboard* m_pPlySlot = nullptr;           // slot node m_nMoves + 1 of the clone's ply stack
  std::atomic<int8_t> m_nResult{RESULT_NO_VERDICT};
  std::atomic<uint16_t> m_nPlyValue{0};  // the clone's ply value at the slot's plies left
  std::atomic<int8_t> m_nState{LEVEL_WORKER_WAITING};
  std::atomic<uint8_t> m_bWonStop{0};  // the search stopped the problem in its own name
  std::unique_ptr<TThread> m_pThread;
  int16_t m_shWorkerId = -1;
  TWorkerIdPool* m_pIdPool = nullptr;  // the pool m_shWorkerId came from, if any
  TSharedMoveList* m_pSharedMoveList = nullptr;
  // The worker's id among the problem's live ids, from its thread's start
  // until its search has ended.
  TLiveWorkerEntry m_LiveEntry;
  // What ended the search instead of a result; never counted as one.
  std::exception_ptr m_Failure;
  int16_t m_shUnwindTarget = 0;
  int8_t m_nUnwindResult = RESULT_NO_VERDICT;  // so while no unwind signal was caught
};

// A worker of a forced-mate level with the template arguments of the
// search it runs.
struct TLevelWorker : TLevelWorkerCore {
  uint8_t bLogMoves = 0;
  int16_t m_shLookForQuickerMateDepth = -9;
  uint8_t bProbeTempReg = 1;
  uint8_t FFMLevel = 0;
  int8_t VerifyHeuristics = VERIFY_HEURISTICS_PARTIALLY;
  uint8_t bCapDepthAfterQueenMove = 0;
};

// A worker of a plain level of the white-to-move node.
struct TPlainLevelWorker : TLevelWorkerCore {
  uint8_t bLogMoves = 0;
  int32_t nBlackNodeKind = NODE_KIND_SOLVING;
};

// The search a worker runs on its ply slot; its result is the worker's.
template <class TRecord>
using TLevelWorkerSearch = std::function<int8_t(TRecord&)>;

// Starts a worker thread; null when the system refuses one.
using TLevelThreadStarter = std::function<std::unique_ptr<TThread>(std::function<void()> body, size_t stackBytes)>;

std::unique_ptr<TThread> StartLevelThread(std::function<void()> body, size_t stackBytes);

// What a level's workers run and how their threads are started: the search
// instances and the system's threads, or scripted stand-ins.
template <class TRecord>
struct TLevelHooks {
  TLevelWorkerSearch<TRecord> m_Search;
  TLevelThreadStarter m_StartThread = StartLevelThread;
};

// The worker thread's body: waits for the start signal, prepares the ply
// slot's search data to take its moves from the shared list, runs the search
// and hands back a stop it claimed. Never throws: a failure or an unwind
// signal of the search is kept in the record.
template <class TRecord>
void RunLevelWorkerBody(TRecord& worker, const TLevelWorkerSearch<TRecord>& search) noexcept;

// TSharedMoveList: the moves of one node that the workers of a
// multithreading level share (or the threads that help a white node,
// search/threads/helping/). The spawner fills it before the workers start
// and keeps it for the life of the level; each worker takes the next move
// index until all are taken, so every move is searched exactly once.
class TSharedMoveList {
 public:
  static constexpr int CAPACITY = 248;

  TMove m_aMoves[CAPACITY];
  uint8_t m_nCount = 0;

  // The next index, or m_nCount once every move has been taken: a move given
  // back comes first.
  uint8_t TakeNextMoveIndex();
  // A taker that could not finish the move's search gives it back, unless
  // the handing out has stopped.
  void GiveBack(uint8_t index);
  // No further move is handed out, also none given back.
  void StopHandingOut();
  bool HasMovesLeft();

 private:
  uint8_t m_nNext = 0;
  uint8_t m_aGivenBack[CAPACITY];
  uint8_t m_nGivenBack = 0;
  bool m_bStopped = false;
  std::mutex m_Mutex;
};

// The shared list that a level worker's search takes its moves from, for a
// root-list state of 3 or more: the worker's thread records the list with
// that state. A state that comes without a list is a fault of whoever set
// it, never a list to search: it throws std::logic_error.
TSharedMoveList& SharedMoveListOf(const TSearchData& data);

// Orders the mate cut-offs of the plain levels of the process.
extern TCriticalSection g_csLevelStopHandover;

// Who the workers of a level are.
struct TLevelPlan {
  uint8_t m_nWorkers;
  int32_t m_nFirstId;           // worker i gets m_nFirstId + i, unless ...
  TWorkerIdPool* m_pIdPool;     // ... the ids come from this pool
  uint64_t m_nLogicalProcessors;  // for the pool
  int32_t m_nLevelIdsEnd;         // the pool's ids lie above the levels' ids
};

// What kind of level is planned.
struct TLevelKind {
  bool bPlain = false;            // the plain spawner's level (not the forced-mate one)
  bool bUseWorkerIdPool = false;  // its worker ids come from the problem's pool
};

// The plan of a level spawned from node: worker count and ids by the
// problem's settings; nullopt when the level must not be set up (no worker,
// or no ids left in 16 bits).
std::optional<TLevelPlan> PlanLevel(const TChessboard& node, uint8_t count, TLevelKind kind);

template <class TRecord>
class TLevelRun {
  static constexpr bool bPlain = std::is_same_v<TRecord, TPlainLevelWorker>;

 public:
  TLevelRun(TChessboard& node, const TLevelHooks<TRecord>& hooks)
      : m_Node(node),
        m_Data(*node.m_pSearchData),
        m_Problem(*node.m_pProblem),
        m_shThreadId(m_Data.m_shWorkerId),
        m_Hooks(hooks) {}

  // Teardown: workers still waiting for the start signal are aborted, then
  // every thread is joined and every copy freed.
  ~TLevelRun() {
    for (TRecord& worker : m_Workers) {
      int8_t waiting = LEVEL_WORKER_WAITING;
      worker.m_nState.compare_exchange_strong(waiting, LEVEL_WORKER_ABORT);
    }
    while (!m_Workers.empty()) m_Workers.pop_back();
  }

  TLevelRun(const TLevelRun&) = delete;
  TLevelRun& operator=(const TLevelRun&) = delete;

  // initWorker writes the arguments of the worker's search into its record.
  template <class TInit>
  int8_t Run(uint8_t count, const TMove* moves, bool bUseWorkerIdPool, TInit initWorker) {
    if (count == 0) return RESULT_NO_MATE;
    if (IsStopMeantForSpawningThread()) return RESULT_NO_MATE;
    const std::optional<TLevelPlan> plan = PlanLevel(m_Node, count, {.bPlain = bPlain, .bUseWorkerIdPool = bUseWorkerIdPool});
    if (!plan || !SetUp(count, moves, *plan, initWorker)) return LEVEL_NOT_SET_UP;
    for (TRecord& worker : m_Workers) worker.m_nState.exchange(LEVEL_WORKER_STARTED);
    return Wait();
  }

  // The first worker failure, else a caught unwind signal, else null.
  std::exception_ptr TakeFailure() const {
    for (const TRecord& worker : m_Workers)
      if (IsFinished(worker) && worker.HasFailed()) return worker.m_Failure;
    for (const TRecord& worker : m_Workers)
      if (IsFinished(worker) && worker.HasUnwound())
        return std::make_exception_ptr(TUnwindSignal{worker.m_shUnwindTarget, worker.m_nUnwindResult});
    return nullptr;
  }

 private:
  // Set-up.

  bool IsStopMeantForSpawningThread() {
    if (m_Problem.GetSolvingState().m_nState != SOLVING_STOP) return false;
    std::lock_guard lock(m_Problem.m_spinSolvingState);
    const TSolvingState state = m_Problem.GetSolvingState();
    return state.m_nState > SOLVING_REDIRECT &&
           (state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == m_shThreadId);
  }

  template <class TInit>
  bool SetUp(uint8_t count, const TMove* moves, const TLevelPlan& plan, TInit& initWorker) {
    // The workers copy the node from its slot in the spawning thread's stack.
    if (count > TSharedMoveList::CAPACITY || &m_Node != &m_Data.m_pPlyStack[m_Node.m_nMoves + 1]) return false;
    std::copy(moves, moves + count, m_SharedList.m_aMoves);
    m_SharedList.m_nCount = count;
    try {
      m_EndEvents.reserve(plan.m_nWorkers);
      m_LiveWorkers.reserve(plan.m_nWorkers);
      for (uint8_t i = 0; i < plan.m_nWorkers; ++i) {
        TRecord& worker = m_Workers.emplace_back();
        if (!MakeWorkerCopy(worker, plan, i)) return false;
        initWorker(worker);
        if (!StartWorkerThread(worker)) return false;
      }
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }

  // False when the pool has no id left for the worker.
  bool MakeWorkerCopy(TRecord& worker, const TLevelPlan& plan, uint8_t index) {
    worker.m_pChessboard = TOwnedChessboard(*m_Data.m_pOwnerChessboard, m_Data);
    TSearchData& clone = *worker.m_pChessboard->m_pSearchData;
    clone.m_pChainNext = &m_Data;
    clone.m_pChainParentPlyStack = m_Data.m_pPlyStack;
    if (plan.m_pIdPool) {
      const int32_t id = plan.m_pIdPool->Allocate(plan.m_nLogicalProcessors, plan.m_nLevelIdsEnd);
      if (id == WORKER_IDS_EXHAUSTED) return false;
      worker.m_shWorkerId = int16_t(id);
      worker.m_pIdPool = plan.m_pIdPool;
    } else {
      worker.m_shWorkerId = int16_t(plan.m_nFirstId + index);
    }
    clone.m_shWorkerId = worker.m_shWorkerId;
    worker.m_pPlySlot = &clone.m_pPlyStack[m_Node.m_nMoves + 1];
    worker.m_pSharedMoveList = &m_SharedList;
    return true;
  }

  bool StartWorkerThread(TRecord& worker) {
    worker.m_LiveEntry.Enter(m_Problem.m_LiveWorkerIds, worker.m_shWorkerId);
    TRecord* record = &worker;
    const TLevelWorkerSearch<TRecord>* search = &m_Hooks.m_Search;
    worker.m_pThread = m_Hooks.m_StartThread([record, search] { RunLevelWorkerBody(*record, *search); },
                                             SearchThreadStackBytes(m_Node.m_nRootMoves));
    if (!worker.m_pThread) return false;
    worker.m_pThread->SetPriority(m_Problem.m_nThreadPriority);
    m_EndEvents.push_back(&worker.m_pThread->EndedEvent());
    m_LiveWorkers.push_back(&worker);
    return true;
  }

  // Waiting and collection.

  static bool IsFinished(const TRecord& worker) {
    return worker.m_nState.load(std::memory_order_acquire) == LEVEL_WORKER_FINISHED;
  }
  static bool IsRunning(const TRecord& worker) {
    return worker.m_nState.load(std::memory_order_acquire) > 0 && !worker.m_pThread->HasEnded();
  }
  // A finished worker whose end ends the level: a mate, or a search that
  // could not finish.
  static bool EndsLevel(const TRecord& worker) {
    return IsFinished(worker) && (worker.m_nResult.load() == RESULT_MATE || worker.HasFailed() || worker.HasUnwound());
  }

  int8_t Wait() {
    int8_t result = RESULT_NO_MATE;
    uint16_t plyValue = 0;
    while (!m_LiveWorkers.empty()) {
      if (WaitForAllEvents(m_EndEvents, 0) == 0) break;
      int k;
      while ((k = WaitForAnyEvent(m_EndEvents, 1)) == WAIT_RESULT_TIMEOUT)
        if (IsStoppedInNameOf(m_shThreadId)) return Relay();
      if (k < 0) break;  // the collection waits on the states alone
      TRecord& worker = *m_LiveWorkers[k];
      if (std::any_of(m_Workers.begin(), m_Workers.end(), EndsLevel)) return CutOff(worker);
      const int8_t workerResult = worker.m_nResult.load();
      if (workerResult == RESULT_REPETITION) plyValue = std::max(plyValue, worker.m_nPlyValue.load());
      result = std::min(result, workerResult);
      m_LiveWorkers.erase(m_LiveWorkers.begin() + k);
      m_EndEvents.erase(m_EndEvents.begin() + k);
      if constexpr (bPlain) {
        if (m_LiveWorkers.size() == 1) m_LiveWorkers.front()->m_pPlySlot->m_pSearchData->m_bLastLevelWorker = 1;
      }
    }
    return Collect(result, plyValue);
  }

  int8_t Collect(int8_t result, uint16_t plyValue) {
    bool bMate = false;
    for (TRecord& worker : m_Workers) {
      WaitUntilEnded(worker);
      const int8_t workerResult = worker.m_nResult.load();
      if (workerResult == RESULT_MATE) {
        bMate = true;
        break;
      }
      if (workerResult == RESULT_REPETITION) plyValue = std::max(plyValue, worker.m_nPlyValue.load());
      result = std::min(result, workerResult);
    }
    WaitUntilAllEnded();
    ForgetWorkerLines();
    if (!bMate && result == RESULT_REPETITION) m_Data.m_ashPlyValue[m_Node.m_nMoves - 1] = int16_t(plyValue);
    // A mate ends the level as a cut-off does, whether its worker ended
    // before the wait looked or after.
    if (bPlain || !bMate) ClaimWonStop();
    return bMate ? RESULT_MATE : result;
  }

  static void WaitUntilEnded(const TRecord& worker) {
    TSpinWait wait;
    while (worker.m_nState.load(std::memory_order_acquire) > 0) wait.Pause();
  }

  void WaitUntilAllEnded() const {
    for (const TRecord& worker : m_Workers) WaitUntilEnded(worker);
  }

  // The display forgets the workers' lines.
  void ForgetWorkerLines() const {
    for (const TRecord& worker : m_Workers)
      if (TCurrentLineHook hook = CurrentLineHook.load())
        hook(nullptr, nullptr, worker.m_pChessboard->m_pSearchData->m_pPlyStack);
  }

  // A stop a worker claimed in its own name moves up to the spawning thread.
  void ClaimWonStop() {
    if (std::any_of(m_Workers.begin(), m_Workers.end(), [](const TRecord& worker) { return worker.m_bWonStop.load(); }))
      m_Node.TryStopProblemAsWinner();
  }

  // Stops.

  bool IsStoppedInNameOf(int16_t id) const {
    const TSolvingState state = m_Problem.GetSolvingState();
    return state.m_nState == SOLVING_STOP && state.m_shOwner == id;
  }
  bool IsStoppedForAll() const {
    const TSolvingState state = m_Problem.GetSolvingState();
    return state.m_nState == SOLVING_STOP && state.m_shOwner == SOLVING_OWNER_ALL;
  }

  // A stop meant for the spawning thread goes to each running worker in
  // turn, then back to the spawning thread.
  int8_t Relay() {
    RelayStopToRunningWorkers();
    WaitUntilAllEnded();
    ForgetWorkerLines();
    if constexpr (bPlain) ClaimWonStop();
    return RESULT_NO_MATE;
  }

  void RelayStopToRunningWorkers() {
    int16_t last = m_shThreadId;
    for (TRecord& worker : m_Workers) {
      if (!IsRunning(worker)) continue;
      if (!HandStopDown(worker, last)) break;
    }
    std::lock_guard lock(m_Problem.m_spinSolvingState);
    if (m_Problem.GetSolvingState().m_shOwner != SOLVING_OWNER_ALL)
      m_Problem.StoreSolvingStateLocked(SOLVING_STOP, m_shThreadId);
  }

  // Whether a stop of another owner than expected is in force and will be
  // lifted by somebody.
  bool IsOtherStopInForce(const TSolvingState& state, int16_t expected) const {
    return state.m_nState == SOLVING_STOP && state.m_shOwner != expected && !m_Problem.IsStopForNoThread(state);
  }

  // Whether the relay must wait before it hands its stop on: a stop is in
  // force that somebody will lift, held neither by the thread the relay
  // handed it to last nor by the spawning thread. The level above may have
  // taken the stop back from a worker that was leaving its search (that
  // worker's id no longer counts as a thread's) and addressed it to the
  // spawning thread again: that stop is still the one to relay, and only
  // this thread's end would lift it.
  bool MustRelayWait(const TSolvingState& state, int16_t last) const {
    return state.m_shOwner != m_shThreadId && IsOtherStopInForce(state, last);
  }

  // Hands the stop held by last to the worker and waits for its end; false
  // when a stop for all ends the relay. A worker that has ended meanwhile
  // needs no stop.
  bool HandStopDown(TRecord& worker, int16_t& last) {
    TSpinWait wait;
    for (;;) {
      const TSolvingState state = m_Problem.GetSolvingState();
      if (IsStoppedForAll()) return false;
      if (!IsRunning(worker)) return true;
      if (MustRelayWait(state, last)) {
        wait.Pause();
        continue;
      }
      {
        std::lock_guard lock(m_Problem.m_spinSolvingState);
        // Another level's stop may have come since the look above.
        if (MustRelayWait(m_Problem.GetSolvingState(), last)) continue;
        m_Problem.StoreSolvingStateLocked(SOLVING_STOP, worker.m_shWorkerId);
      }
      last = worker.m_shWorkerId;
      if (WaitForStoppedWorker(worker)) return true;
    }
  }

  // Waits until the worker has ended; false when its stop gave way first:
  // to another owner, or to a pause of that worker alone, which would keep
  // it from ever seeing the stop.
  bool WaitForStoppedWorker(const TRecord& worker) const {
    TSpinWait wait;
    while (IsRunning(worker)) {
      if (m_Problem.GetSolvingState() != TSolvingState{SOLVING_STOP, worker.m_shWorkerId}) return false;
      wait.Pause();
    }
    return true;
  }

  // How handing a stop to a sibling ended.
  enum class THandover { Done, StoppedForAll, SpawnerStopped };

  // A worker mated (or could not finish): every other running worker gets a
  // stop in its own name in turn, and the status goes back to run after each.
  int8_t CutOff(const TRecord& ended) {
    for (TRecord& worker : m_Workers) {
      if (&worker == &ended || !IsRunning(worker)) continue;
      const THandover handover = StopSibling(worker);
      if (handover == THandover::StoppedForAll) break;
      if (handover == THandover::SpawnerStopped) {
        RelayStopToRunningWorkers();
        break;
      }
    }
    WaitUntilAllEnded();
    ForgetWorkerLines();
    if constexpr (bPlain) ClaimWonStop();
    return RESULT_MATE;
  }

  THandover StopSibling(TRecord& worker) {
    std::unique_lock<TCriticalSection> handoverLock(g_csLevelStopHandover, std::defer_lock);
    TSpinWait wait;
    for (;;) {
      // A worker that has ended needs no stop; one still in its name (put
      // back by a relay below it after the stop moved there) is lifted.
      if (!IsRunning(worker)) {
        LiftStopOf(worker);
        return THandover::Done;
      }
      if constexpr (bPlain) {
        if (!handoverLock.owns_lock() && !handoverLock.try_lock()) {
          if (IsStoppedInNameOf(m_shThreadId)) return THandover::SpawnerStopped;
          wait.Pause();
          continue;
        }
      }
      const TSolvingState state = m_Problem.GetSolvingState();
      if (IsStoppedForAll()) return THandover::StoppedForAll;
      if (state.m_nState == SOLVING_STOP && state.m_shOwner == m_shThreadId) return THandover::SpawnerStopped;
      if (IsOtherStopInForce(state, worker.m_shWorkerId)) {
        PauseOutsideHandover(handoverLock, wait);
        continue;
      }
      if (!ClaimStopFor(worker)) continue;
      if (!WaitForStoppedWorker(worker)) {
        PauseOutsideHandover(handoverLock, wait);
        continue;
      }
      std::lock_guard lock(m_Problem.m_spinSolvingState);
      const TSolvingState locked = m_Problem.GetSolvingState();
      if (locked.m_nState != SOLVING_STOP || locked.m_shOwner != SOLVING_OWNER_ALL)
        m_Problem.StoreSolvingStateLocked(SOLVING_RUN, locked.m_shOwner);
      return THandover::Done;
    }
  }

  // Going back to wait for the owner leaves the handover section, so that a
  // nested level holding up the owner can take it.
  static void PauseOutsideHandover(std::unique_lock<TCriticalSection>& handoverLock, TSpinWait& wait) {
    if (handoverLock.owns_lock()) handoverLock.unlock();
    wait.Pause();
  }

  void LiftStopOf(const TRecord& worker) {
    std::lock_guard lock(m_Problem.m_spinSolvingState);
    if (m_Problem.GetSolvingState() == TSolvingState{SOLVING_STOP, worker.m_shWorkerId})
      m_Problem.StoreSolvingStateLocked(SOLVING_RUN, worker.m_shWorkerId);
  }

  // A stop that nobody will lift gives way to the worker's.
  bool ClaimStopFor(const TRecord& worker) {
    std::lock_guard lock(m_Problem.m_spinSolvingState);
    const TSolvingState state = m_Problem.GetSolvingState();
    if (state.m_nState > SOLVING_STOP || IsOtherStopInForce(state, worker.m_shWorkerId)) return false;
    m_Problem.StoreSolvingStateLocked(SOLVING_STOP, worker.m_shWorkerId);
    return true;
  }

  TChessboard& m_Node;
  TSearchData& m_Data;
  TProblem& m_Problem;
  const int16_t m_shThreadId;
  const TLevelHooks<TRecord>& m_Hooks;
  TSharedMoveList m_SharedList;
  std::deque<TRecord> m_Workers;  // never moves a record; destroyed before the list
  std::vector<TRecord*> m_LiveWorkers;
  std::vector<TEvent*> m_EndEvents;  // of m_LiveWorkers
};

// Runs a level of the node's moves: the level's result, or
// LEVEL_NOT_SET_UP. A worker's failure or unwind signal is thrown here once
// the level is torn down.
template <class TRecord, class TInit>
int8_t RunLevel(TChessboard& node, uint8_t count, const TMove* moves, bool bUseWorkerIdPool,
                const TLevelHooks<TRecord>& hooks, TInit initWorker) {
  std::exception_ptr failure;
  int8_t result;
  {
    TLevelRun<TRecord> level(node, hooks);
    result = level.Run(count, moves, bUseWorkerIdPool, initWorker);
    failure = level.TakeFailure();
  }
  if (failure) std::rethrow_exception(failure);
  return result;
}
