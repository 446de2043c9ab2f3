// Preparing a problem for a solving run: run caches, scheduler levels, solve
// mode, thread count and multithreading levels, and the special heuristics
// that the problem file names.

#include <algorithm>
#include <climits>

#include "app/settings.h"
#include "platform/system_info.h"
#include "problems/problem.h"

namespace {

// The first source that is set wins: the override of the run, then the problem's own option, then
// the global setting. Negative means unset, so an override of 0 is a real choice and switches the
// custom scheduler off.
void ChooseSchedulerLevels(TProblem& problem) {
  const TRunOverrides* overrides = problem.m_pRunOverrides;
  if (overrides && overrides->m_nSchedulerLevels >= 0) {
    problem.m_nSchedulerLevels = static_cast<uint8_t>(overrides->m_nSchedulerLevels);
    problem.m_bCustomScheduler = problem.m_nSchedulerLevels != 0;
    return;
  }
  problem.m_nSchedulerLevels = static_cast<uint8_t>(g_nSchedulerLevels.load(std::memory_order_relaxed));
  if (problem.m_shSchedulerLevelsOption >= 0)
    problem.m_nSchedulerLevels = static_cast<uint8_t>(problem.m_shSchedulerLevelsOption);
  // On this path the custom flag is only ever cleared; with levels above 0 it keeps the value it
  // had.
  if (problem.m_nSchedulerLevels == 0) problem.m_bCustomScheduler = 0;
}

uint8_t ChooseSolveMode(const TProblem& problem) {
  uint8_t mode;
  // The keep flag is stripped from the result, which the caller stores back, so it holds for one
  // preparation only.
  if (problem.m_nSolveMode & SOLVE_KEEP_MODE) {
    mode = problem.m_nSolveMode & ~SOLVE_KEEP_MODE;
  } else if (problem.m_nRequestedSolveMode != 0) {
    mode = problem.m_nRequestedSolveMode;
  } else {
    const bool bMultithreaded = problem.m_nRequestedThreads > 1 || GetProcessorCount(false, true) > 1;
    mode = bMultithreaded ? SOLVE_SINGLE_SOLUTION | SOLVE_MULTITHREADED : SOLVE_SINGLE_SOLUTION;
  }
  // Just the two plain single-solution modes are turned into their all-solutions forms; a mode
  // with other bits stays as it is.
  if (problem.m_nOptions & ProblemOption::AllSolutions) {
    if (mode == (SOLVE_SINGLE_SOLUTION | SOLVE_MULTITHREADED)) mode = SOLVE_ALL_SOLUTIONS | SOLVE_MULTITHREADED;
    if (mode == SOLVE_SINGLE_SOLUTION) mode = SOLVE_ALL_SOLUTIONS;
  }
  return mode;
}

}  // namespace

// The solve mode is chosen before the thread count because forced threads add the multithreading
// bit to it, and the levels at the end depend on that bit.
TChessboard* TProblem::PrepareForSolving(uint8_t forcedThreads) {
  m_mapRunSquares.clear();
  m_setRootMoveFilter.clear();
  if (m_pZugzwangMap)
    m_pZugzwangMap->clear();
  else
    m_pZugzwangMap = std::make_unique<TZugzwangMap>();

  ChooseSchedulerLevels(*this);
  m_nSolveMode = ChooseSolveMode(*this);

  int threads;
  // The largest value is a marker, not a count: 16 logical processors give 8 threads, with 255 as
  // the cap. It takes precedence over forcedThreads.
  if (m_pRunOverrides && m_pRunOverrides->m_nThreads == INT64_MAX) {
    threads = static_cast<int>(std::min<uint64_t>(GetProcessorCount(true, true) / 2, 255));
  } else if (forcedThreads != 0) {
    threads = forcedThreads;
    m_nSolveMode |= SOLVE_MULTITHREADED;
  } else {
    threads = m_nRequestedThreads;
  }
  SetThreadCount(threads);

  // Without multithreading the levels keep their earlier value.
  if (m_nSolveMode & SOLVE_MULTITHREADED) {
    if (m_pRunOverrides && m_pRunOverrides->m_nMultithreadingLevels >= 0)
      m_nMultithreadingLevels = static_cast<uint8_t>(m_pRunOverrides->m_nMultithreadingLevels);
    else if (m_nLevelsOption >= 0)
      m_nMultithreadingLevels = static_cast<uint8_t>(m_nLevelsOption);
    else
      m_nMultithreadingLevels = g_nMultithreadingLevels.load(std::memory_order_relaxed);
  }
  return m_pStartChessboard;
}
