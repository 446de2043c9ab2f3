#pragma once
// The solving driver of one problem: what one call is asked to do and what
// it reports, the state the steps of one call share, the run on an engine
// thread of its own, and the watchdog beside the search.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "board/moves/move.h"
#include "engine/solving/key_lengths.h"
#include "platform/thread.h"
#include "registers/move_list.h"

class TChessboard;
class TClock;
class TMoveList;
class TProblem;

// What one call of the solving driver is asked to do and what it reports:
// TSolveRequest carries the caller's arguments, TSolvedProblemInfo the data
// of a result taken from the solved-problems database, TRunReport the result
// line and its verdict for the console and the regression tests.

// Filled only when the result came from the solved-problems database.
struct TSolvedProblemInfo {
  int32_t m_nDate = 0;   // yyyymmdd
  int32_t m_nTime = 0;   // hhmmss
  int32_t m_nBuild = 0;  // program build that stored the record
  int32_t m_nMs = 0;     // solving time of the stored run
};

// Ok / Failed: the line judged the result against an expected answer; Info:
// the problem carries nothing to judge against; Interrupted: the user stopped
// the run, which therefore proves nothing; NotRun: no line was written
// (nothing to report, a window run).
enum class TRunVerdict : uint8_t { NotRun, Ok, Failed, Info, Interrupted };

struct TRunReport {
  std::string m_sLine;  // the result line as written, "" when none
  TRunVerdict m_Verdict = TRunVerdict::NotRun;
  bool m_bTimeLimitHit = false;
  int8_t m_nResultCode = 0;  // of the search driver
  uint64_t m_nTimeMs = 0;
};

// A search in place of the engine's (for tests of the driver): the root,
// its plies, the key-move list to fill, whether it may ask for another
// thread count, the time-limit flag. Result codes as the engine's.
using TSearchFunction = std::function<int8_t(TChessboard& root, uint16_t plies, TMoveList& keyMoves,
                                             bool bMayNegotiateThreads, std::atomic<uint8_t>* pbTimedOut)>;

struct TSolveRequest {
  // A window shows the run; without one the driver runs in console mode:
  // no questions, progress on standard error, the result line on standard
  // output.
  bool bWithWindow = false;
  uint64_t* pnTimeMs = nullptr;  // out: solving time
  TKeyLengths* pKeyLengths = nullptr;  // out: the lengths of the keys the result names
  bool bUseStoredResults = false;
  TSolvedProblemInfo* pInfo = nullptr;
  // Time other threads spent in dialogs during the run; taken off the
  // solving time and reset when the run restarts.
  std::atomic<uint64_t>* pnExcludedMs = nullptr;
  bool bRegression = false;
  // Resets the problem's running clock; false once regression tests are no
  // longer pending.
  std::function<bool(int32_t problemId)> fnResetClock;
  std::atomic<uint8_t>* pbTimeLimitHit = nullptr;
  TRunReport* pReport = nullptr;
  // The clock of the solving time and of the time limit; null: the steady
  // clock of the system.
  const TClock* pClock = nullptr;
  // Null: the engine's search.
  TSearchFunction fnSearch;
  // The user's stop from outside the window (Ctrl-C, a termination signal):
  // when it becomes true the run is stopped like a user stop, and a run that
  // ends with it set is reported as interrupted. Null: none.
  const std::atomic<bool>* pbInterrupt = nullptr;
  // The caller cleared the problem's stop request as it asked for the run,
  // so a stop the user gives before the search starts belongs to this run:
  // the driver keeps it, and the search is not started. Without it the
  // driver clears the request itself.
  bool bStopRequestedForThisRun = false;
};

// The state of one call of TProblem::SolveProblem, shared by the steps of
// the driver: the set-up, the attempts with the search and the thread-count
// negotiation (solve_problem.cpp), the time and the report (solve_report.cpp).
struct TSolveRun {
  TSolveRun(TProblem& problem, const TSolveRequest& request);
  TSolveRun(const TSolveRun&) = delete;
  TSolveRun& operator=(const TSolveRun&) = delete;
  ~TSolveRun();

  TProblem& m_Problem;
  const TSolveRequest& m_Request;
  const TClock& m_Clock;
  std::atomic<uint8_t>& m_bTimeLimitHit;
  uint16_t m_nPlies;
  bool m_bHasMainVariant = false;
  std::optional<TMove> m_MainVariantKey;
  bool m_bMirrored = false;        // the problem's mirrored flag when the pass began
  uint8_t m_nForcedThreads = 0;    // the thread count an accepted request forces
  bool m_bThreadChangeDone = false;  // one accepted or declined change per call
  uint64_t m_nStartMs = 0;
  uint64_t m_nLimitStartMs = 0;  // where the time limit of the search whose result stands counts from
  uint64_t m_nOnlineWaitMs = 0;
  TMoveList m_Result;
  int8_t m_nCode = 0;
  bool m_bFromDatabase = false;
  uint64_t m_nTimeMs = 0;
  TKeyLengths m_KeyLengths;
  std::vector<uint64_t> m_vRootQueries;  // the root-query threads, joined as the run ends

  uint64_t ExcludedMs() const { return m_Request.pnExcludedMs ? m_Request.pnExcludedMs->load() : 0; }
  void SetExcludedMs(uint64_t ms) const {
    if (m_Request.pnExcludedMs) *m_Request.pnExcludedMs = ms;
  }
};

// Steps of the driver.
// The attempts of a run from the start of the first to the end of the
// search whose result stands, and the lengths of the keys that result names.
void RunSolvingAttempts(TSolveRun& run);
// The solving time, the solved-problems database and the result
// line (solve_report.cpp).
std::vector<TMove> FinishSolvingRun(TSolveRun& run);

// A solving run on an engine thread of its own, whose stack fits the depth
// of the problem's search, while the calling thread waits for it
// (solve_threads.cpp).
// Runs the solving driver (TProblem::SolveCurrentProblem for the brute-force
// modes, else TProblem::SolveProblem) with the request and waits for its end.
// When the request's pbInterrupt becomes true meanwhile, the run is stopped
// like a user stop. An error of the run is thrown again on the calling
// thread; a thread that cannot be started gives ChessException "Cannot start
// a solving thread.".
void SolveOnEngineThread(TProblem& problem, const TSolveRequest& request);

// The watchdog of a solving run (solve_threads.cpp): a thread beside the
// search that enforces the solving time limit (stopping the run like a user
// stop) and, in console mode, prints a progress line with the seconds elapsed
// on standard error. It lives from the start of a search to its end; Stop (or
// the destructor) wakes it at once and waits for it.
class TSolveWatchdog {
 public:
  // progress: where the console line goes, null for none. period: how long
  // the watchdog sleeps between two looks at the clock.
  // Throws ChessException when no thread can be started.
  TSolveWatchdog(TProblem& problem, std::atomic<uint8_t>& timeLimitHit, const TClock& clock, std::FILE* progress,
                 std::chrono::milliseconds period = std::chrono::seconds(1));
  ~TSolveWatchdog();
  TSolveWatchdog(const TSolveWatchdog&) = delete;
  TSolveWatchdog& operator=(const TSolveWatchdog&) = delete;

  void Stop();

 private:
  void ConsoleProgressCallback();
  bool IsTimeLimitExceeded() const;
  bool MayStopForTimeLimit() const;

  TProblem& m_Problem;
  std::atomic<uint8_t>& m_bTimeLimitHit;
  const TClock& m_Clock;
  std::FILE* m_pProgress;
  const std::chrono::milliseconds m_Period;
  const uint64_t m_nStartMs;
  std::mutex m_Mutex;
  std::condition_variable m_Wake;
  bool m_bFinished = false;  // under m_Mutex
  std::unique_ptr<TThread> m_pThread;
};
