#include "search/nodes/node_control.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "board/record/search_data.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "search/threads/level_spawner.h"
#include "search/threads/scheduler/scheduler.h"

namespace {

constexpr uint32_t SUSPENSION_SLEEP_MS = 10;
constexpr uint32_t RESTORE_RETRY_SLEEP_MS = 10;

bool IsMeantFor(const TSolvingState& state, const TChessboard& node) {
  return state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == node.m_pSearchData->m_shWorkerId;
}

// A thread that helps another's line pauses with it; a stop or redirect of
// that thread reaches the helper through the node it helps.
bool IsPauseOfHelpedLine(const TSolvingState& state, const TChessboard& node) {
  return state.m_nState == SOLVING_PAUSE && state.m_shOwner == node.m_pSearchData->m_shHelpedLineOwner;
}

// The state confirmed under the spin flag is still state and meant for the thread.
bool IsConfirmed(const TChessboard& node, uint8_t state) {
  TProblem& problem = *node.m_pProblem;
  std::lock_guard guard(problem.m_spinSolvingState);
  const TSolvingState current = problem.GetSolvingState();
  return current.m_nState == state && IsMeantFor(current, node);
}

}  // namespace

TNodeControl PollSolvingStateFurther(const TChessboard& node, uint32_t pauseMs) {
  for (;;) {
    const TSolvingState state = node.m_pProblem->GetSolvingState();
    if (state.m_nState == SOLVING_RUN) return TNodeControl::Search;
    if (!IsMeantFor(state, node)) {
      if (!IsPauseOfHelpedLine(state, node)) return TNodeControl::Search;
      SleepMs(pauseMs);
      continue;
    }
    if (state.m_nState == SOLVING_PAUSE) {
      SleepMs(pauseMs);
      continue;
    }
    if (IsConfirmed(node, state.m_nState))
      return state.m_nState == SOLVING_STOP ? TNodeControl::Stop : TNodeControl::Redirect;
  }
}

bool IsStopMeantForThread(const TChessboard& node) {
  const TSolvingState state = node.m_pProblem->GetSolvingState();
  return state.m_nState == SOLVING_STOP && IsMeantFor(state, node) && IsConfirmed(node, SOLVING_STOP);
}

std::optional<int8_t> EndedBySolvingState(const TChessboard& node) {
  if (node.m_pSearchData->m_nSchedulerState > 1) return RESULT_NO_MATE;
  const TSolvingState state = node.m_pProblem->GetSolvingState();
  if (!IsMeantFor(state, node)) return std::nullopt;
  if (state.m_nState == SOLVING_STOP) return RESULT_NO_MATE;
  if (state.m_nState == SOLVING_REDIRECT) return RESULT_NO_VERDICT;
  return std::nullopt;
}

bool RestoreStateAfterRedirect(const TChessboard& node) {
  TProblem& problem = *node.m_pProblem;
  while (!problem.SetSolvingState(problem.m_nRedirectSavedState, problem.m_shRedirectSavedOwner)) {
    if (IsStopMeantForThread(node) || node.m_pSearchData->m_nSchedulerState > 1) return false;
    SleepMs(RESTORE_RETRY_SLEEP_MS);
  }
  return true;
}

void RestoreStateAfterRedirectBelow(const TChessboard& node) {
  TProblem& problem = *node.m_pProblem;
  const auto isServedBelow = [&] {
    const TSolvingState state = problem.GetSolvingState();
    if (state.m_nState != SOLVING_REDIRECT || problem.m_shRedirectMoves >= node.m_nMoves) return false;
    return state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == node.m_pSearchData->m_shWorkerId ||
           node.IsWorkerOfNextLevel(state.m_shOwner);
  };
  if (!isServedBelow()) return;
  // Asked again under the flag: a stop or another state set since the first
  // look stands.
  std::lock_guard<TSpinFlag> lock(problem.m_spinSolvingState);
  if (isServedBelow()) problem.StoreSolvingStateLocked(problem.m_nRedirectSavedState, problem.m_shRedirectSavedOwner);
}

bool WaitWhileSuspendedByScheduler(const TChessboard& node) {
  const TSearchData& searchData = *node.m_pSearchData;
  if (searchData.m_nSchedulerState > 1) return false;
  TScheduler::PassSuspensionPoint(searchData.m_nSchedulerState == 1);
  // A job resumed while it is still marked suspended gives the thread back
  // again: the node that runs it is on this very thread, so sleeping here
  // would keep it from ever lifting the mark.
  while (searchData.m_nSchedulerState != 0) {
    if (searchData.m_nSchedulerState > 1 || IsStopMeantForThread(node)) return false;
    if (!TScheduler::PassSuspensionPoint(true)) SleepMs(SUSPENSION_SLEEP_MS);
  }
  return true;
}

void ApplyRedirectListOperation(TMove* moves, uint8_t count, uint8_t from, uint8_t operation) {
  if (operation == 1) {
    if (from + 1 < count) std::swap(moves[from], moves[from + 1]);
  } else {
    std::rotate(moves + from, moves + from + 1, moves + count);
  }
}

namespace {

// The loop head of a search with its own move loop; carryOut(operation)
// carries out the list operation of a redirect at the node's depth.
template <class TCarryOut>
TOwnMoveLoopControl ControlLoop(TChessboard& node, TCarryOut carryOut) {
  for (;;) {
    if (!WaitWhileSuspendedByScheduler(node)) return TOwnMoveLoopControl::Stop;
    switch (PollSolvingState(node, SUSPENSION_SLEEP_MS)) {
      case TNodeControl::Search: return TOwnMoveLoopControl::Search;
      case TNodeControl::Stop: return TOwnMoveLoopControl::Stop;
      case TNodeControl::Redirect: break;
    }
    const TProblem& problem = *node.m_pProblem;
    const int bound = problem.m_shRedirectMoves;
    // Above the redirect's depth the redirect answers for the node.
    if (node.m_nMoves < bound)
      return bound == node.m_nMoves + 1 ? TOwnMoveLoopControl::RedirectBelow : TOwnMoveLoopControl::Stop;
    if (problem.m_nRedirectParam != 0) carryOut(problem.m_nRedirectParam);
    if (!RestoreStateAfterRedirect(node)) return TOwnMoveLoopControl::Stop;
  }
}

}  // namespace

TOwnMoveLoopControl ControlOwnMoveLoop(TChessboard& node, TMove* moves, uint8_t count, uint8_t& index) {
  return ControlLoop(node, [&](uint8_t operation) {
    if (index == 0) return;
    ApplyRedirectListOperation(moves, count, uint8_t(index - 1), operation);
    --index;
    node.m_pSearchData->m_aMoveCount[node.m_nMoves] = count;
    node.m_pSearchData->m_apMoveList[node.m_nMoves] = moves;
  });
}

TOwnMoveLoopControl ControlOwnMoveLoop(TChessboard& node, TSharedListWalk& walk, uint8_t& index) {
  return ControlLoop(node, [&](uint8_t) { index = walk.RetryLastAfter(index); });
}

uint8_t TSharedListWalk::First() { return m_List.TakeNextMoveIndex(); }

uint8_t TSharedListWalk::Next(uint8_t index) {
  m_nLast = index;
  const uint8_t retry = std::exchange(m_nRetry, NONE);
  return retry != NONE ? retry : m_List.TakeNextMoveIndex();
}

uint8_t TSharedListWalk::RetryLastAfter(uint8_t held) {
  if (m_nLast == NONE) return held;
  m_nRetry = std::exchange(m_nLast, NONE);
  if (held < m_List.m_nCount) return held;
  return std::exchange(m_nRetry, NONE);
}

std::optional<uint8_t> TSharedListWalk::LastSearched() const {
  if (m_nLast == NONE) return std::nullopt;
  return m_nLast;
}
