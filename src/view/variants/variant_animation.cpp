/*
 * Plays a stored variant on the board at a fixed pace. The start call replays the variant
 * silently, collects the resulting positions, goes back to the start and hands the list to a
 * thread that shows them one by one. The pending state, the stop flag and the g_Resumed event are
 * shared between that thread and the pause, resume and stop calls.
 */
#include "view/variants/variant_animation.h"

#include <memory>
#include <vector>

#include "app/host.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "platform/sync.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "view/variants/variant_commands.h"
#include "view/view_state.h"

namespace {

constexpr uint32_t STEP_MS = 800;
constexpr uint32_t REGRESSION_STEP_MS = 100;

std::unique_ptr<TThread> g_pAnimation;
TEvent g_Resumed(TEvent::TReset::Manual, true);

}  // namespace

bool StartVariantAnimation(TProblem& problem, const TVariant& variant, const TClock& clock) {
  // One animation at a time; an ended thread is let go without waiting.
  if (g_bVariantAnimationPending != ANIMATION_NONE || (g_pAnimation && !g_pAnimation->HasEnded())) return false;
  g_pAnimation.reset();
  // The silent replay checks every move and leaves the positions after them
  // in the start position's ply stack.
  if (!CheckStoredVariant(problem, variant, {})) return false;
  std::vector<TChessboard*> line;
  // Relies on the replay having left the last position current. Inserting at the front turns the
  // backward walk into playing order.
  for (TChessboard* at = g_pCurrentChessboard.load(); at && at != problem.GetStartChessboard(); at = at->m_pParent)
    line.insert(line.begin(), at);
  SetCurrentChessboard(problem.GetStartChessboard(), /*bClearPreparing=*/false, /*bNoOnlineQuery=*/true);
  // The flags are set before the thread exists; set afterwards, they could overwrite a stop
  // request or the thread's own ANIMATION_NONE.
  g_bStopAnimateVariant = 0;
  g_bVariantAnimationPending = ANIMATION_RUNNING;
  g_Resumed.Set();
  CurrentHost().RefreshCommands();
  TProblem* const animated = &problem;
  g_pAnimation = TThread::Start([line, animated, &clock] {
    for (TChessboard* position : line) {
      clock.Sleep(g_bRegressionTestsPending ? REGRESSION_STEP_MS : STEP_MS);
      while (g_bVariantAnimationPending == ANIMATION_PAUSED && !g_bStopAnimateVariant) g_Resumed.Wait(50);
      // Tested after the wait, so a stop made during a step prevents the next position from being
      // shown.
      if (g_bStopAnimateVariant || g_pCurrentProblem.load() != animated) break;
      CurrentHost().ShowPosition(*position);
    }
    g_bVariantAnimationPending = ANIMATION_NONE;
    CurrentHost().RefreshCommands();
  });
  return true;
}

bool StartMainVariantAnimation(TProblem& problem, const TClock& clock) {
  const auto found = problem.m_mapVariants.find(MainVariantName());
  return found != problem.m_mapVariants.end() && StartVariantAnimation(problem, found->second, clock);
}

void PauseVariantAnimation() {
  if (g_bVariantAnimationPending != ANIMATION_RUNNING) return;
  // While the event stays set, each wait of the paused thread would return at once and the loop
  // would spin.
  g_Resumed.Reset();
  g_bVariantAnimationPending = ANIMATION_PAUSED;
}

void ResumeVariantAnimation() {
  if (g_bVariantAnimationPending == ANIMATION_PAUSED) g_bVariantAnimationPending = ANIMATION_RUNNING;
  g_Resumed.Set();
}

void StopVariantAnimation() {
  // The stop flag comes first, so a paused thread that wakes up finds it and shows nothing more.
  g_bStopAnimateVariant = 1;
  ResumeVariantAnimation();
}

void JoinVariantAnimation() {
  // Does not ask for a stop: without one beforehand, the call lasts until the variant has played
  // out.
  if (g_pAnimation) g_pAnimation->Join();
  g_pAnimation.reset();
}
