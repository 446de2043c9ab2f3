#pragma once
// The process-wide state of the engine threads: what runs, what is asked of
// it, and the limits and counters of the current solving run. The names are
// those the crash report prints.
//
// Every flag is written by one thread and polled by others, so each is an
// atomic; the 64-bit counters count engine threads of one kind that run.
//
// Beside it: which problems run and which are being stopped, the text of an
// error that ended a run, the engine threads the window starts, and the
// records of the key moves already proven.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sync.h"
#include "platform/thread.h"
#include "registers/rw_spin_lock.h"
#include "search/root/solve_position.h"

class TChessboard;
class TProblem;

extern std::atomic<uint8_t> g_bEngineThreadProcRunning;
extern std::atomic<int64_t> EngineThreadProc_AuxMate_pending;
extern std::atomic<int64_t> EngineThreadProc_BlackMoves_pending;
extern std::atomic<int64_t> AnimateSolutionMove_pending;
// A found move is being played on the board: board input is ignored until it is.
inline bool IsSolutionMoveAnimating() { return AnimateSolutionMove_pending.load() != 0; }
extern std::atomic<uint8_t> g_bRegressionsTestsProcPending;
// Regression tests are under way (animation pauses shortened, results logged).
extern std::atomic<uint8_t> g_bRegressionTestsPending;
extern std::atomic<uint8_t> g_bIsCurrentProblemRunningOrFinalizing;
extern std::atomic<uint8_t> g_bStopPending;
extern std::atomic<uint8_t> bRunning;
// Raised whenever a problem starts or stops running: what was read of the
// registers before may have changed.
extern std::atomic<uint64_t> g_nRunStateChanges;
// The whole-solution display and the variant animation: ANIMATION_NONE,
// ANIMATION_RUNNING or ANIMATION_PAUSED.
extern std::atomic<uint8_t> g_bShowWholeSolution;
extern std::atomic<uint8_t> g_bVariantAnimationPending;
extern std::atomic<uint8_t> g_bStopAnimateVariant;
extern std::atomic<uint8_t> g_bPreparingChessboard;
extern std::atomic<uint8_t> g_bCleaningTempReg;
extern std::atomic<uint8_t> g_bBruteForce;  // BRUTE_FORCE_OFF, BRUTE_FORCE_ON or BRUTE_FORCE_HYBRID

// The states of a display that plays moves on the board one by one.
constexpr uint8_t ANIMATION_NONE = 0;  // nothing is played
constexpr uint8_t ANIMATION_RUNNING = 1;
constexpr uint8_t ANIMATION_PAUSED = 2;  // held until resumed

// The kinds of run a solve command starts (StartSolving, g_bBruteForce).
constexpr uint8_t BRUTE_FORCE_OFF = 0;     // a normal run with the heuristics
constexpr uint8_t BRUTE_FORCE_ON = 1;      // a run without any heuristics over every first move
constexpr uint8_t BRUTE_FORCE_HYBRID = 2;  // a heuristic run for one solution, then the brute-force run

// The problem of the main solving run started last, while it lasts (for the
// crash report; each run is given its own problem); null when none runs.
extern std::atomic<TProblem*> g_pSolvingProblem;

// The engine threads the window starts (and the regression thread through
// StartSolving), each with the id of its problem, kept until it has ended
// and is joined: a start joins those that have ended, the window's close
// waits for all of them. Any thread may add and join; a thread is never
// joined by itself.
class TEngineThreadSet {
 public:
  void Add(std::unique_ptr<TThread> thread, int32_t problemId);
  // Joins and forgets the threads that have ended; the count of those that
  // still run, of the problem's only when an id is given.
  size_t JoinEnded(std::optional<int32_t> problemId = std::nullopt);
  // Waits for every thread, those added meanwhile included, joining each.
  void JoinAll();
  // The threads held, ended or not.
  size_t Count() const;

 private:
  struct TEntry {
    std::unique_ptr<TThread> m_pThread;
    int32_t m_nProblemId;
  };
  mutable std::mutex m_Mutex;
  std::vector<TEntry> m_vThreads;
};
extern TEngineThreadSet g_EngineThreads;

// The window closes: no engine thread starts any more, every run is stopped,
// and a run that ends presents nothing (no status text, box, log line or
// move on the board) and asks nothing. Set once; only tests clear it.
extern std::atomic<uint8_t> g_bWindowClosing;
extern std::atomic<TChessboard*> g_pAuxMateChessboard;
extern std::atomic<uint8_t> g_bQuickDefenceAnalysis;
extern std::atomic<uint8_t> g_bUseStoredResults;

// The solving time limit in seconds; NO_SOLVING_TIME_LIMIT is none.
constexpr uint32_t NO_SOLVING_TIME_LIMIT = 0xFFFFFFFF;
extern std::atomic<uint32_t> g_nSolvingTimeLimitSeconds;
// Added to the limit: the time the heuristics dialog was open.
extern std::atomic<uint64_t> g_nTimeLimitAllowanceMs;
// A run that has taken elapsedMs is past the solving time limit (and its
// allowance); never while there is no limit.
bool IsSolvingTimeLimitPassed(uint64_t elapsedMs);
// Time spent in dialogs during the run, taken off the solving time.
extern std::atomic<uint64_t> g_nExcludedSolvingTimeMs;
// Set by a resumed analysis: keep the auto-saved register once, accept one
// change of the thread count without asking.
extern std::atomic<uint8_t> g_bSkipAutoSaveBackupOnce;
extern std::atomic<uint8_t> g_bAcceptThreadCountOnce;
// The root preparation asks for the heuristics before it starts.
extern std::atomic<uint8_t> g_bPromptHeuristicsBeforeStart;

// The console progress line: problem, mirrored run, seconds of the attempt.
extern std::atomic<int32_t> g_nProgressProblemId;
extern std::atomic<uint8_t> g_bProgressMirrored;
extern std::atomic<int32_t> g_nProgressSeconds;
// Solving watchdogs printing the console progress line now; the pass
// drivers print their own only while there is none.
extern std::atomic<int32_t> g_nConsoleProgressWatchdogs;

// Which problems are being solved and which of them are being stopped. The
// window asks before it starts or stops anything; the engine threads enter
// and leave their problems. Lock order: g_csRunState first, then the reader
// or writer side of one set.
extern std::set<int32_t> setRunningProblemsIds;
extern std::set<int32_t> setProblemsBeingStoppedIds;
extern TRecursiveRWSpinLock g_lockRunningProblemsIds;
extern TRecursiveRWSpinLock g_lockProblemsBeingStoppedIds;
extern TRecursiveCriticalSection g_csRunState;

// Enters (on) or removes (off) the problem; removing also ends its stop.
void SetCurrentProblemRunning(bool bOn);
void SetProblemRunning(bool bOn, int32_t problemId);
bool IsAnyProblemRunning();
size_t CountRunningProblems();
// With bMarkAsStopping a running problem is entered as being stopped.
bool IsProblemRunning(int32_t problemId, bool bMarkAsStopping);
// False when the window shows no problem.
bool IsCurrentProblemRunning();
bool IsProblemBeingStopped(int32_t problemId);
// Forgets every running problem (the window closes).
void ClearRunningProblems();

// The text of an error that ended a solving run, as the console reports it.

// The message of the exception: a ChessException, a thrown text or any
// standard exception.
std::string RunErrorText(std::exception_ptr error);
// "Thread solving problem 5. "description" completed with error:\n\n" and
// the text, ending with a line end.
std::string ThreadErrorText(const TProblem& problem, const std::string& text);

// The engine threads the window starts: the main solving thread
// (threads/main_solving_thread.cpp), the mate search from the shown position
// (threads/displayed_position_search.cpp), Black's best defence
// (threads/black_defence_thread.cpp) and the move of a problem of type 4
// (threads/move_by_material.cpp). The main solving thread is given its
// problem; the others read what they work on from the run state
// (g_pAuxMateChessboard, the shown position).
void EngineThreadProc(TProblem& problem);
void EngineThreadProc_AuxMate();
void EngineThreadProc_BlackMoves();
void EngineMoveThreadProc();

// The records through which the threads of an all-solutions run see the key
// moves already proven (TFoundKeyMoves), so that no thread searches a key
// move again. Four exist; a fifth problem solved at the same time runs
// without one. Taking and giving back a record is lock-free.
struct TFoundKeyMovesPool {
  static constexpr int SLOTS = 4;

  TFoundKeyMoves m_aRecords[SLOTS];
  std::atomic<uint8_t> m_abInUse[SLOTS] = {};
  std::atomic<int64_t> m_nInUse{0};

  // An emptied record, or null when all are taken.
  TFoundKeyMoves* Take();
  void GiveBack(TFoundKeyMoves* record);
};

extern TFoundKeyMovesPool g_FoundKeyMovesPool;

// Holds a record of the pool for one pass of a run and gives it back when it
// ends, emptying the problem's pointer to it first.
class TFoundKeyMovesSlot {
 public:
  explicit TFoundKeyMovesSlot(TFoundKeyMovesPool& pool = g_FoundKeyMovesPool) : m_Pool(pool) {}
  ~TFoundKeyMovesSlot();
  TFoundKeyMovesSlot(const TFoundKeyMovesSlot&) = delete;
  TFoundKeyMovesSlot& operator=(const TFoundKeyMovesSlot&) = delete;

  // Stores a record, or null when none is free, in the problem's pointer;
  // true when a record was stored.
  bool Acquire(TFoundKeyMoves** problemSlot);

 private:
  TFoundKeyMovesPool& m_Pool;
  TFoundKeyMoves* m_pRecord = nullptr;
  TFoundKeyMoves** m_ppProblemSlot = nullptr;
};
