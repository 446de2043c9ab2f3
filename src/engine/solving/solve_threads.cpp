// The threads of a solving run: the solving driver on an engine thread of
// its own while the caller waits, and the watchdog beside the search that
// enforces the time limit and prints the console progress.

#include <exception>
#include <memory>

#include "board/types.h"
#include "engine/run_state.h"
#include "engine/solving/solve_problem.h"
#include "engine/threads/engine_control.h"
#include "online/http_connection.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "problems/problem.h"

namespace {

constexpr int THREAD_START_TRIES = 100;
constexpr uint32_t INTERRUPT_POLL_MS = 100;

// A thread the system refuses at once is tried again a little later.
std::unique_ptr<TThread> StartWithRetries(const std::function<void()>& body, size_t stackBytes) {
  for (int attempt = 0; attempt < THREAD_START_TRIES; ++attempt) {
    if (attempt) SleepMs(1);
    if (std::unique_ptr<TThread> thread = TThread::Start(body, stackBytes)) return thread;
  }
  throw ChessException("Cannot start a solving thread.");
}

// The brute-force modes have their own driver around the plain one.
void RunSolvingDriver(TProblem& problem, const TSolveRequest& request) {
  const uint32_t bruteForce = ProblemOption::BruteForce | ProblemOption::HybridBruteForce;
  if (g_bBruteForce.load() != BRUTE_FORCE_OFF || (problem.m_nOptions & bruteForce))
    problem.SolveCurrentProblem(request);
  else
    problem.SolveProblem(request);
}

}  // namespace

// The solving driver on an engine thread.

void SolveOnEngineThread(TProblem& problem, const TSolveRequest& request) {
  const std::atomic<bool>* pbInterrupt = request.pbInterrupt;
  std::exception_ptr error;
  const auto body = [&] {
    try {
      RunSolvingDriver(problem, request);
    } catch (...) {
      error = std::current_exception();
    }
  };
  std::unique_ptr<TThread> thread = StartWithRetries(body, EngineThreadStackBytes(problem.SearchPlies()));
  thread->SetPriority(problem.m_nThreadPriority);
  // The stop stays in force to the end of the run: the driver and the search
  // set the run going as they start it, and a stop that came before would
  // be lost. A tablebase transfer under way is abandoned with it, so that no
  // server that holds its answer holds up the end.
  while (!thread->Wait(INTERRUPT_POLL_MS)) {
    if (!pbInterrupt || !pbInterrupt->load()) continue;
    problem.m_bStopRequested = 1;
    if (problem.GetSolvingState() != TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL}) problem.StopAllSolving();
    AbandonTransfersUnderWay();
  }
  thread->Join();
  if (error) std::rethrow_exception(error);
}

// The watchdog.

TSolveWatchdog::TSolveWatchdog(TProblem& problem, std::atomic<uint8_t>& timeLimitHit, const TClock& clock,
                               std::FILE* progress, std::chrono::milliseconds period)
    : m_Problem(problem),
      m_bTimeLimitHit(timeLimitHit),
      m_Clock(clock),
      m_pProgress(progress),
      m_Period(period),
      m_nStartMs(clock.NowMs()) {
  m_bTimeLimitHit = 0;
  m_pThread = StartWithRetries([this] { ConsoleProgressCallback(); }, 0);
  if (m_pProgress) g_nConsoleProgressWatchdogs.fetch_add(1);
}

TSolveWatchdog::~TSolveWatchdog() { Stop(); }

void TSolveWatchdog::Stop() {
  {
    std::lock_guard lock(m_Mutex);
    m_bFinished = true;
    // Signalled under the mutex: the watchdog cannot miss it between its
    // look at the flag and its wait.
    m_Wake.notify_all();
  }
  if (!m_pThread) return;
  m_pThread->Join();
  m_pThread.reset();
  if (m_pProgress) g_nConsoleProgressWatchdogs.fetch_sub(1);
}

bool TSolveWatchdog::IsTimeLimitExceeded() const { return IsSolvingTimeLimitPassed(m_Clock.NowMs() - m_nStartMs); }

// The clock stands still for the user: neither while the heuristics dialog
// is open nor while every thread is paused does the limit stop the run.
bool TSolveWatchdog::MayStopForTimeLimit() const {
  return !m_Problem.m_bHeuristicsDialogOpen.load(std::memory_order_relaxed) &&
         m_Problem.GetSolvingState() != TSolvingState{SOLVING_PAUSE, SOLVING_OWNER_ALL};
}

void TSolveWatchdog::ConsoleProgressCallback() {
  std::unique_lock lock(m_Mutex);
  for (;;) {
    if (m_bFinished) return;
    if (IsTimeLimitExceeded() && MayStopForTimeLimit()) break;
    if (m_Wake.wait_for(lock, m_Period, [this] { return m_bFinished; })) return;
    if (m_pProgress) {
      std::fprintf(m_pProgress, "%d%s... %d sec(s)...     \r", m_Problem.GetId(), "",
                   g_nProgressSeconds.fetch_add(1, std::memory_order_relaxed) + 1);
      std::fflush(m_pProgress);
    }
  }
  m_bTimeLimitHit = 1;
  m_Problem.m_bStopRequested = 1;
  m_Problem.StopAllSolving();
}
