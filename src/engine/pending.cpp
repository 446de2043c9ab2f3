// Stand-ins for the engine threads the window starts, not built yet: each
// ends at once, as a thread with no work does.

#include "engine/engine_threads.h"
#include "engine/run_state.h"

namespace {

// What every thread does at its end: the shown position is taken over and
// the current problem no longer runs.
void FinishWithoutWork() {
  g_bPreparingChessboard = 0;
  SetCurrentProblemRunning(false);
}

}  // namespace

// Not yet built: the mate search from the shown position; neutral behaviour: ends at once, the problem no longer running.
void EngineThreadProc_AuxMate() {
  FinishWithoutWork();
  LowerEngineCounter(EngineThreadProc_AuxMate_pending);
}
