/*
 * Starts the solving driver on a new thread and blocks the caller until it ends. While waiting, it
 * polls the interrupt flag and passes it on as a stop request. An exception travels back through a
 * local variable.
 */
#include "engine/solve_on_engine_thread.h"

#include <exception>
#include <memory>

#include "board/chess_exception.h"
#include "engine/engine_control.h"
#include "engine/run_state.h"
#include "platform/thread.h"
#include "problems/problem.h"

namespace {

constexpr int THREAD_START_TRIES = 100;
constexpr uint32_t INTERRUPT_POLL_MS = 100;

std::unique_ptr<TThread> StartWithRetries(const std::function<void()>& body, size_t stackBytes) {
  for (int attempt = 0; attempt < THREAD_START_TRIES; ++attempt) {
    // No pause before the first try, so 100 failures cost 99 pauses of 1 ms.
    if (attempt) SleepMs(1);
    if (std::unique_ptr<TThread> thread = TThread::Start(body, stackBytes)) return thread;
  }
  throw ChessException("Cannot start a solving thread.");
}

// The brute-force modes have their own driver around the plain one.
void RunSolvingDriver(TProblem& problem, const TSolveRequest& request) {
  const uint32_t bruteForce = ProblemOption::BruteForce | ProblemOption::HybridBruteForce;
  if (g_bBruteForce.load() || (problem.m_nOptions & bruteForce))
    problem.SolveCurrentProblem(request);
  else
    problem.SolveProblem(request);
}

}  // namespace

void SolveOnEngineThread(TProblem& problem, const TSolveRequest& request, const std::atomic<bool>* pbInterrupt) {
  std::exception_ptr error;
  // The body captures locals by reference, so this function must not return before the thread has
  // ended.
  const auto body = [&] {
    try {
      RunSolvingDriver(problem, request);
    } catch (...) {
      error = std::current_exception();
    }
  };
  std::unique_ptr<TThread> thread = StartWithRetries(body, EngineThreadStackBytes(problem.m_nPlies));
  thread->SetPriority(problem.m_nThreadPriority);
  bool bStopSent = false;
  while (!thread->Wait(INTERRUPT_POLL_MS)) {
    // The stop is sent once; afterwards the loop only waits for the driver to wind down.
    if (bStopSent || !pbInterrupt || !pbInterrupt->load()) continue;
    problem.m_bStopRequested = 1;
    problem.StopAllSolving();
    bStopSent = true;
  }
  thread->Join();
  // Read only after the join, since the thread writes it without a lock.
  if (error) std::rethrow_exception(error);
}
