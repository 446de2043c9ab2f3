// The process-wide state of the engine threads, the running problems, the
// texts of run errors and the pool of found-key-move records.

#include "engine/run_state.h"

#include <mutex>

#include "app/host.h"
#include "board/types.h"
#include "platform/text.h"
#include "problems/problem.h"

std::atomic<uint8_t> g_bEngineThreadProcRunning{0};
std::atomic<int64_t> EngineThreadProc_AuxMate_pending{0};
std::atomic<int64_t> EngineThreadProc_BlackMoves_pending{0};
std::atomic<int64_t> AnimateSolutionMove_pending{0};
std::atomic<uint8_t> g_bRegressionsTestsProcPending{0};
std::atomic<uint8_t> g_bRegressionTestsPending{0};
std::atomic<uint8_t> g_bIsCurrentProblemRunningOrFinalizing{0};
std::atomic<uint8_t> g_bStopPending{0};
std::atomic<uint8_t> bRunning{0};
std::atomic<uint8_t> g_bShowWholeSolution{0};
std::atomic<uint8_t> g_bVariantAnimationPending{0};
std::atomic<uint8_t> g_bStopAnimateVariant{0};
std::atomic<uint8_t> g_bPreparingChessboard{0};
std::atomic<uint8_t> g_bCleaningTempReg{0};
std::atomic<uint8_t> g_bBruteForce{0};

std::atomic<TProblem*> g_pSolvingProblem{nullptr};
TEngineThreadSet g_EngineThreads;
std::atomic<uint8_t> g_bWindowClosing{0};
std::atomic<TChessboard*> g_pAuxMateChessboard{nullptr};
std::atomic<uint8_t> g_bQuickDefenceAnalysis{1};
std::atomic<uint8_t> g_bUseStoredResults{0};

// In seconds, while the allowance below is in milliseconds; IsSolvingTimeLimitPassed brings them
// together.
std::atomic<uint32_t> g_nSolvingTimeLimitSeconds{NO_SOLVING_TIME_LIMIT};
std::atomic<uint64_t> g_nTimeLimitAllowanceMs{0};
std::atomic<uint64_t> g_nExcludedSolvingTimeMs{0};
std::atomic<uint8_t> g_bSkipAutoSaveBackupOnce{0};
std::atomic<uint8_t> g_bAcceptThreadCountOnce{0};
std::atomic<uint8_t> g_bPromptHeuristicsBeforeStart{0};

bool IsSolvingTimeLimitPassed(uint64_t elapsedMs) {
  const uint32_t limit = g_nSolvingTimeLimitSeconds.load(std::memory_order_relaxed);
  // The limit is widened before the multiplication, which would overflow 32 bits from 4294968
  // seconds on. The comparison is strict: with a limit of 60 and an allowance of 500, 60500 ms is
  // still within the limit and 60501 ms is past it.
  return limit != NO_SOLVING_TIME_LIMIT &&
         elapsedMs > uint64_t{limit} * 1000 + g_nTimeLimitAllowanceMs.load(std::memory_order_relaxed);
}

std::atomic<int32_t> g_nProgressProblemId{0};
std::atomic<uint8_t> g_bProgressMirrored{0};
std::atomic<int32_t> g_nProgressSeconds{0};
std::atomic<int32_t> g_nConsoleProgressWatchdogs{0};

// Which problems are being solved and which of them are being stopped.
std::set<int32_t> setRunningProblemsIds;
// An id enters through IsProblemRunning with bMarkAsStopping and leaves when SetProblemRunning
// turns the problem off.
std::set<int32_t> setProblemsBeingStoppedIds;
TRecursiveRWSpinLock g_lockRunningProblemsIds;
TRecursiveRWSpinLock g_lockProblemsBeingStoppedIds;
// Taken before either of the id locks by each function here that uses the sets. Keep this order,
// or two threads could wait for each other.
TRecursiveCriticalSection g_csRunState;
// Grows with each SetProblemRunning, even when the set already had the wanted state.
std::atomic<uint64_t> g_nRunStateChanges{0};

// Records the start or end of a run. The set holds an id once, so a repeated start adds nothing
// and a single end removes it.
void SetProblemRunning(bool bOn, int32_t problemId) {
  {
    std::lock_guard section(g_csRunState);
    bRunning = bOn;
    {
      TWriterLockGuard writer(g_lockRunningProblemsIds);
      if (bOn)
        setRunningProblemsIds.insert(problemId);
      else
        setRunningProblemsIds.erase(problemId);
    }
    // The stopping mark goes with the run; left behind, it would make the next run of the same
    // problem look as if it were being stopped.
    if (!bOn) {
      TWriterLockGuard writer(g_lockProblemsBeingStoppedIds);
      setProblemsBeingStoppedIds.erase(problemId);
    }
    g_nRunStateChanges.fetch_add(1);
  }
  // Called after the section is released, so that other threads can query the run state while the
  // host refreshes.
  CurrentHost().RefreshCommands();
}

void SetCurrentProblemRunning(bool bOn) {
  // The pointer is loaded once, so the null test and the use see the same problem; without a
  // current problem nothing happens.
  if (const TProblem* problem = g_pCurrentProblem.load()) SetProblemRunning(bOn, problem->GetId());
}

bool IsAnyProblemRunning() { return CountRunningProblems() != 0; }

size_t CountRunningProblems() {
  std::lock_guard section(g_csRunState);
  TReaderLockGuard reader(g_lockRunningProblemsIds);
  return setRunningProblemsIds.size();
}

// Test and mark share one section. Otherwise the problem could end between them, and the mark
// would be set after SetProblemRunning had already cleared it. An id that is not running is never
// marked.
bool IsProblemRunning(int32_t problemId, bool bMarkAsStopping) {
  std::lock_guard section(g_csRunState);
  bool bFound;
  {
    TReaderLockGuard reader(g_lockRunningProblemsIds);
    bFound = setRunningProblemsIds.contains(problemId);
  }
  if (bFound && bMarkAsStopping) {
    TWriterLockGuard writer(g_lockProblemsBeingStoppedIds);
    setProblemsBeingStoppedIds.insert(problemId);
  }
  return bFound;
}

bool IsCurrentProblemRunning() {
  const TProblem* problem = g_pCurrentProblem.load();
  return problem && IsProblemRunning(problem->GetId(), false);
}

bool IsProblemBeingStopped(int32_t problemId) {
  std::lock_guard section(g_csRunState);
  TReaderLockGuard reader(g_lockProblemsBeingStoppedIds);
  return setProblemsBeingStoppedIds.contains(problemId);
}

void ClearRunningProblems() {
  std::lock_guard section(g_csRunState);
  TWriterLockGuard writer(g_lockRunningProblemsIds);
  setRunningProblemsIds.clear();
}

// The engine threads the window starts.

void TEngineThreadSet::Add(std::unique_ptr<TThread> thread, int32_t problemId) {
  std::lock_guard lock(m_Mutex);
  // The set owns the thread from here on, until JoinEnded or JoinAll removes it.
  m_vThreads.push_back({std::move(thread), problemId});
}

// Removes ended threads of every problem, but counts the remaining ones only for the given
// problem, or all of them without one. With threads of problems 5 and 7 still running, 5 gives 1
// and no id gives 2.
size_t TEngineThreadSet::JoinEnded(std::optional<int32_t> problemId) {
  std::vector<TEntry> ended;
  size_t running = 0;
  {
    std::lock_guard lock(m_Mutex);
    auto it = m_vThreads.begin();
    while (it != m_vThreads.end()) {
      if (it->m_pThread->HasEnded()) {
        ended.push_back(std::move(*it));
        // erase returns the next entry, so the iterator must not be advanced as well.
        it = m_vThreads.erase(it);
      } else {
        running += !problemId || it->m_nProblemId == *problemId;
        ++it;
      }
    }
  }
  // Joined outside the lock: a thread at its end returns at once, and the
  // set stays open to others meanwhile.
  ended.clear();
  return running;
}

// Repeats until it finds the set empty, because threads may be added while others are being
// joined. The entries are swapped out so that the joins happen without the lock. A thread of the
// set must not call this, as it would wait for itself.
void TEngineThreadSet::JoinAll() {
  for (;;) {
    std::vector<TEntry> taken;
    {
      std::lock_guard lock(m_Mutex);
      taken.swap(m_vThreads);
    }
    if (taken.empty()) return;
    taken.clear();  // each destructor joins its thread
  }
}

// Includes threads that have ended but are not yet joined.
size_t TEngineThreadSet::Count() const {
  std::lock_guard lock(m_Mutex);
  return m_vThreads.size();
}

// The text of an error that ended a solving run.
std::string RunErrorText(std::exception_ptr error) {
  try {
    // Rethrowing is the way to get at the type of the stored exception, so the pointer must not be
    // null.
    std::rethrow_exception(error);
  } catch (const std::string& text) {
    return text;
  } catch (const char* text) {
    return text;
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "Unknown error.";
  }
}

std::string ThreadErrorText(const TProblem& problem, const std::string& text) {
  // The description is escaped so that its control characters cannot break up the message; the
  // error text is added as it is.
  return "Thread solving problem " + std::to_string(problem.m_nId) + ". \"" +
         EscapeControlCharacters(problem.m_wsDescription) + "\" completed with error:\n\n" + text + "\n";
}

// The records of the key moves already proven.
TFoundKeyMovesPool g_FoundKeyMovesPool;

// Claims a free record without a lock, or returns null when the count says that all are taken.
TFoundKeyMoves* TFoundKeyMovesPool::Take() {
  for (;;) {
    // The count can briefly exceed SLOTS: a record given back may be claimed again before its
    // giver lowers the count. Hence >= and not ==.
    if (m_nInUse.load(std::memory_order_acquire) >= SLOTS) return nullptr;
    for (int i = 0; i < SLOTS; ++i) {
      // The exchange claims the slot in one step: of several threads only one sees the old 0.
      if (m_abInUse[i].exchange(1, std::memory_order_acq_rel) != 0) continue;
      TFoundKeyMoves& record = m_aRecords[i];
      // Emptied on taking, since GiveBack leaves the old contents in place.
      record.Empty();
      m_nInUse.fetch_add(1, std::memory_order_acq_rel);
      return &record;
    }
    // Every record was taken meanwhile: look at the count again.
  }
}

void TFoundKeyMovesPool::GiveBack(TFoundKeyMoves* record) {
  // The record must come from this pool, as its slot number is its distance from the start of the
  // array.
  const auto index = record - m_aRecords;
  // The flag is freed before the count is lowered; the other way round Take could pass its count
  // test and search in vain.
  m_abInUse[index].exchange(0, std::memory_order_acq_rel);
  m_nInUse.fetch_sub(1, std::memory_order_acq_rel);
}

// Keeps the address of the problem's pointer for the destructor, so that pointer must outlive this
// object. When the pool is full the pointer is set to null and the result is false.
bool TFoundKeyMovesSlot::Acquire(TFoundKeyMoves** problemSlot) {
  m_ppProblemSlot = problemSlot;
  m_pRecord = m_Pool.Take();
  *problemSlot = m_pRecord;
  return m_pRecord != nullptr;
}

TFoundKeyMovesSlot::~TFoundKeyMovesSlot() {
  if (!m_pRecord) return;
  *m_ppProblemSlot = nullptr;
  // Given back only after the problem's pointer is cleared, so the problem never points to a
  // record that another taker may already be using.
  m_Pool.GiveBack(m_pRecord);
}
