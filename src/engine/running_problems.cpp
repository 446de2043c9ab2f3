/*
 * Keeps two sets of problem ids, those running and those asked to stop, behind one outer lock and
 * a spin lock for each set. An engine thread enters its problem at the start and removes it at the
 * end, while other threads query the sets or mark a stop. The variants for the current problem
 * take the id from the shown problem and pass it on.
 */
#include "engine/running_problems.h"

#include <mutex>

#include "engine/host.h"
#include "engine/run_state.h"
#include "engine/shown_position.h"
#include "problems/problem.h"

std::set<int32_t> setRunningProblemsIds;
std::set<int32_t> setProblemsBeingStoppedIds;
TRecursiveRWSpinLock g_lockRunningProblemsIds;
TRecursiveRWSpinLock g_lockProblemsBeingStoppedIds;
TRecursiveCriticalSection g_csRunState;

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
    // A stop mark left behind would make the next run of the same problem look as if it were
    // already being stopped.
    if (!bOn) {
      TWriterLockGuard writer(g_lockProblemsBeingStoppedIds);
      setProblemsBeingStoppedIds.erase(problemId);
    }
  }
  // Called after g_csRunState is released, so the host's work does not hold up threads asking
  // about the sets.
  CurrentHost().RefreshCommands();
}

void SetCurrentProblemRunning(bool bOn) {
  if (const TProblem* problem = g_pCurrentProblem.load()) SetProblemRunning(bOn, problem->GetId());
}

bool IsAnyProblemRunning() { return CountRunningProblems() != 0; }

size_t CountRunningProblems() {
  std::lock_guard section(g_csRunState);
  TReaderLockGuard reader(g_lockRunningProblemsIds);
  return setRunningProblemsIds.size();
}

bool IsProblemRunning(int32_t problemId, bool bMarkAsStopping) {
  std::lock_guard section(g_csRunState);
  bool bFound;
  {
    TReaderLockGuard reader(g_lockRunningProblemsIds);
    bFound = setRunningProblemsIds.contains(problemId);
  }
  // Still inside the section that did the lookup, so SetProblemRunning cannot remove the problem
  // between finding and marking it.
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
