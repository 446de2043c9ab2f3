/*
 * Changes the problem's solving state under one spin lock, so that a check of the current state
 * and the store after it act as one step.
 */
#include <mutex>

#include "problems/problem.h"

bool TProblem::RaiseSolvingState(uint8_t state, int16_t owner) {
  std::lock_guard guard(m_spinSolvingState);
  const TSolvingState current = GetSolvingState();
  if (state < current.m_nState) return false;
  // A stop for all may replace a group's stop, never the reverse.
  if (state == current.m_nState && owner != SOLVING_OWNER_ALL && owner != current.m_shOwner) return false;
  StoreSolvingStateLocked(state, owner);
  return true;
}

bool TProblem::SetSolvingState(uint8_t state, int16_t owner) {
  std::lock_guard guard(m_spinSolvingState);
  // A stop already set is kept.
  if (GetSolvingState().m_nState >= SOLVING_STOP) return false;
  StoreSolvingStateLocked(state, owner);
  return true;
}

// Stores without a check, so it also replaces a stop addressed to one owner.
void TProblem::StopAllSolving() {
  std::lock_guard guard(m_spinSolvingState);
  StoreSolvingStateLocked(SOLVING_STOP, SOLVING_OWNER_ALL);
}
