/*
 * Puts the heuristics dialog between root preparation and the search, either replaying the
 * snapshot confirmed earlier in the solve or asking and storing a new one.
 */
#include "view/dialogs/heuristics_prompt.h"

#include "app/host.h"
#include "engine/run_state.h"
#include "platform/clock.h"
#include "problems/problem.h"

void THeuristicsPrompt::BeginSolve() {
  std::lock_guard lock(m_OnePrompt);
  m_bConfirmedInSolve = false;
}

int THeuristicsPrompt::Prompt(TProblem& problem, TChessboard& root, const TShowDialog& show, const TClock& clock) {
  std::lock_guard lock(m_OnePrompt);
  if (m_bConfirmedInSolve) {
    m_ConfirmedInSolve.Restore(root, problem);
    return 1;
  }
  // The solving clock and the running icon stand still while the user reads.
  TEngineHost& host = CurrentHost();
  host.StopSolvingClock(problem.GetId());
  host.SetIconAnimation(-1);
  problem.m_bHeuristicsDialogOpen = 1;
  const uint64_t start = clock.NowMs();
  const int result = show(problem, root);
  const uint64_t open = clock.NowMs() - start;
  // Added whatever the answer was, so a prompt that stops the problem is discounted too.
  g_nExcludedSolvingTimeMs.fetch_add(open);
  g_nTimeLimitAllowanceMs.fetch_add(open);
  if (result == 1) {
    // Stored after the dialog returns, so the snapshot holds root and problem as it left them; any
    // other answer keeps both older snapshots.
    m_LastConfirmed.Store(root, problem, SNAPSHOT_OF_RUN);
    m_ConfirmedInSolve = m_LastConfirmed;
    m_bConfirmedInSolve = true;
  }
  problem.m_bHeuristicsDialogOpen = 0;
  host.SetIconAnimation(2);
  host.StartSolvingClock(problem.GetId());
  return result;
}

THeuristicsPrompt& ProgramHeuristicsPrompt() {
  static THeuristicsPrompt prompt;
  return prompt;
}
