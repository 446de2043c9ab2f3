/*
 * Turns the window's start, stop, pause, resume and redirect requests into changes of shared state
 * that the engine threads act on. StartSolving picks a thread body from the shown position, marks
 * the problem running, clears its stop request and only then launches the thread; the other calls
 * mostly store a state and an owner in the problem under its spin lock. Animations of a solution
 * or variant share the same controls, so starting, pausing and resuming look at the animation
 * flags before the run itself. The set of running problems is guarded by two locks, taken here in
 * one fixed order: g_csRunState, then g_lockRunningProblemsIds.
 */
#include "engine/threads/engine_control.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <vector>

#include "app/host.h"
#include "app/settings.h"
#include "board/types.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_threads.h"
#include "registers/temporary/tmpreg_file.h"
#include "search/threads/worker_ids.h"

namespace {

// A thread that cannot be created is tried again, but not for ever.
constexpr int THREAD_START_TRIES = 100;
// The wait after a stop or pause state is stored, before the window is redrawn.
constexpr uint32_t STOP_SETTLE_MS = 50;
constexpr uint32_t STOP_ALL_SETTLE_MS = 300;
constexpr uint32_t STOP_WAIT_STEP_MS = 10;

const char* SolvingPendingText() {
  return SelectLangText("Poszukiwanie mata bieżącego problemu w toku.",
                        "Search for solution of the current problem is pending",
                        "Пошук вирішення поточної проблеми триває");
}

const char* RemovingTemporaryDataText() {
  return SelectLangText(
      "Usuwanie danych tymczasowych z pamięci...\n(włączona jest opcja czyszczenia tych danych na starcie "
      "rozwiązywania problemu)",
      "Removing temporary data from memory...\n(the option to clear this data on start solving is on)",
      "Видалення тимчасових даних з пам'яті...\n(увімкнуто опцію видаляти ці дані на початку розв’язування)");
}

const char* StopPendingText() {
  return SelectLangText("Stopowanie rozwiązania w toku...", "Stop pending...", "Зупинка вирішення...");
}

// Writes state and owner together under the problem's spin lock, so the caller must not already
// hold it. Code that does hold it calls StoreSolvingStateLocked directly, as RedirectSolving does.
void StoreSolvingState(TProblem& problem, uint8_t state, int16_t owner) {
  std::lock_guard lock(problem.m_spinSolvingState);
  problem.StoreSolvingStateLocked(state, owner);
}

// Compares the state and the owner at once: a pause owned by a single worker does not count,
// because the rest of the search goes on.
bool IsPausedForAll(const TProblem& problem) {
  return problem.GetSolvingState() == TSolvingState{SOLVING_PAUSE, SOLVING_OWNER_ALL};
}

// Starts the thread with the problem's priority; a refused start is tried
// again a millisecond later, once only for the move thread. The thread's
// counter, when it has one, counts it before it starts, so that whoever
// waits for such threads sees it at once; the thread takes the count over.
void StartEngineThread(int32_t problemId, std::function<void()> body, size_t stackBytes, int priority, int tries,
                       std::atomic<int64_t>* counter = nullptr) {
  if (counter) counter->fetch_add(1);
  for (int attempt = 0; attempt < tries; ++attempt) {
    // No wait before the first attempt, so 100 tries sleep 99 times, roughly a tenth of a second
    // at least, before the start is given up.
    if (attempt) SleepMs(1);
    if (std::unique_ptr<TThread> thread = TThread::Start(body, stackBytes)) {
      thread->SetPriority(priority);
      g_EngineThreads.Add(std::move(thread), problemId);
      return;
    }
  }
  // No thread exists to take the count over, so it is given back here; otherwise a waiter on the
  // counter would wait for a thread that never ran.
  if (counter) LowerEngineCounter(*counter);
  // Only a start with several tries reports failure. With one try, as for the move thread, the
  // function returns normally and the caller cannot tell that nothing was started.
  if (tries > 1) throw ChessException("Cannot start a solving thread.");
}

void EmptyTemporaryRegisterForStart(TProblem& problem) {
  // The register is kept when the option is off, when stored results are in use, or when the
  // problem names a temporary register file.
  if (!g_bClearRegisterOnStartSolving || g_bUseStoredResults || !problem.m_wsTmpRegFile.empty()) return;
  // The flag and the status text are set before the redraw, and the redraw comes before the clear,
  // which runs on this same thread.
  g_bCleaningTempReg = 1;
  SetStatusText(InEveryLanguage(RemovingTemporaryDataText));
  CurrentHost().Redraw();
  problem.m_tempRegister.Clear(TEMPREG_CLEAR_ALL);
  g_bCleaningTempReg = 0;
}

void StartMainSolvingThread(TProblem& problem, bool bAllSolutions) {
  SetCurrentProblemRunning(true);
  CurrentHost().Redraw();
  problem.m_nRequestedSolveMode = bAllSolutions ? SOLVE_ALL_SOLUTIONS : SOLVE_SINGLE_SOLUTION;
  g_pSolvingProblem = &problem;
  // A stop from now on is this run's, also before its search has begun.
  problem.m_bStopRequested = 0;
  TakeHostThreadSetting(problem);
  EmptyTemporaryRegisterForStart(problem);
  g_bPreparingChessboard = 1;
  SleepMs(10);
  // The body holds the problem by reference, so the problem must outlive the thread.
  StartEngineThread(problem.GetId(), [&problem] { EngineThreadProc(problem); },
                    EngineThreadStackBytes(problem.m_nPlies), problem.m_nThreadPriority, THREAD_START_TRIES);
}

// A paused whole solution or variant animation goes on instead of a new run;
// true when the request is thereby done.
bool ResumeAnimationInstead(const TChessboard& shown) {
  // With the variant paused and the whole solution not paused, only the variant goes on and the
  // request is done. A paused whole solution goes back to running and returns false when moves
  // have been played, so that StartSolving launches the run that carries it on from the shown
  // position.
  TEngineHost& host = CurrentHost();
  if (g_bVariantAnimationPending == ANIMATION_PAUSED && g_bShowWholeSolution != ANIMATION_PAUSED) {
    g_bVariantAnimationPending = ANIMATION_RUNNING;
    host.RefreshCommands();
    host.Redraw();
    return true;
  }
  if (g_bShowWholeSolution != ANIMATION_PAUSED) return false;
  g_bShowWholeSolution = ANIMATION_RUNNING;
  // With no move played there is nothing to carry on from: the whole-solution display ends, a
  // paused variant is released, and the request counts as done.
  if (shown.m_nMoves == 0) {
    g_bShowWholeSolution = ANIMATION_NONE;
    if (g_bVariantAnimationPending == ANIMATION_PAUSED) g_bVariantAnimationPending = ANIMATION_RUNNING;
    host.RefreshCommands();
    host.Redraw();
    return true;
  }
  host.Redraw();
  return false;
}

void StopAnimations() {
  if (g_bShowWholeSolution == ANIMATION_NONE && g_bVariantAnimationPending == ANIMATION_NONE) return;
  g_bShowWholeSolution = ANIMATION_NONE;
  if (g_bVariantAnimationPending != ANIMATION_NONE) {
    g_bStopAnimateVariant = 1;
    g_bVariantAnimationPending = ANIMATION_RUNNING;  // a paused animation must see the stop
  }
  SetStatusText("");
  CurrentHost().RefreshCommands();
  CurrentHost().Redraw();
}

}  // namespace

void TakeHostThreadSetting(TProblem& problem) {
  const TThreadSetting threads = CurrentHost().ThreadSetting(problem.m_nPlies);
  problem.m_nRequestedThreads = threads.m_nThreads;
  problem.m_nRequestedLevels = threads.m_nLevels;
  problem.m_bThreadsOfUser = threads.m_bUsersOwn;
}

// Integer division rounds an even length down to the odd one below: 6 plies give 7 / 2 * 2 - 1 =
// 5, and 5 plies give 6 / 2 * 2 - 1 = 5 as well.
size_t EngineThreadStackBytes(uint16_t plies) { return SearchThreadStackBytes((plies + 1) / 2 * 2 - 1); }

int StartSolving(bool bAllSolutions, uint8_t bruteForce) {
  if (g_bWindowClosing) return 0;
  TProblem* problem = g_pCurrentProblem.load();
  if (!problem || IsProblemBeingStopped(problem->GetId())) return 0;
  // The problem's last run may still be presenting its result (playing its
  // key move on the shown position): the new run waits until it has ended,
  // serving its requests to the window meanwhile, or both would work on the
  // one position.
  if (!IsProblemRunning(problem->GetId(), false)) {
    TEngineHost& host = CurrentHost();
    // JoinEnded is polled until it reports no thread of this problem left; pumping messages in
    // between lets a thread that needs the window finish.
    while (g_EngineThreads.JoinEnded(problem->GetId()) > 0) {
      host.PumpWindowMessages();
      SleepMs(1);
    }
    // The messages served in the loop may have closed the window or switched to another problem,
    // so the pointer read earlier is checked again. The shown position is read only after this.
    if (g_bWindowClosing || g_pCurrentProblem.load() != problem) return 0;
  }
  g_bBruteForce = bruteForce;
  TChessboard* shown = g_pCurrentChessboard.load();
  if (!shown) return 0;
  // Comes before the check for a running problem, so a paused animation can be resumed without the
  // "search is pending" message.
  if (ResumeAnimationInstead(*shown)) return 0;
  TEngineHost& host = CurrentHost();
  if (IsProblemRunning(problem->GetId(), false)) {
    host.MessageBox(InformationCaption(), SolvingPendingText(), TMessageButtons::Ok, TMessageAnswer::Ok);
    return 0;
  }
  const bool bAtStart = shown == problem->GetStartChessboard();
  // Outside play mode, the start position may still be open for setting up. If the host does not
  // leave that mode, no run is started.
  if (!host.IsPlayMode() && bAtStart && !host.LeavePositionSettingMode()) return 0;

  if (problem->m_nType == PROBLEM_MOVES_ONLY) {
    // The move thread gets one try and no counter, and the problem is not marked running here.
    StartEngineThread(problem->GetId(), EngineMoveThreadProc, EngineThreadStackBytes(problem->m_nPlies),
                      problem->m_nThreadPriority, 1);
  } else if (bAtStart) {
    StartMainSolvingThread(*problem, bAllSolutions);
  } else if (shown->m_nMoves % 2 == 1) {
    while (IsCurrentProblemRunning()) YieldThread();
    SetCurrentProblemRunning(true);
    host.Redraw();
    problem->m_nRequestedSolveMode = bAllSolutions ? SOLVE_ALL_SOLUTIONS : SOLVE_SINGLE_SOLUTION;
    problem->m_bStopRequested = 0;  // a stop from now on is this run's
    // The shown position becomes the root of the search: with 3 moves played, m_nRootMoves becomes
    // 3 and the stack is sized for 3. Root and board pointer must be set before the thread starts,
    // since its body takes no arguments and finds the board through the global.
    shown->m_nRootMoves = shown->m_nMoves;
    g_pAuxMateChessboard = shown;
    StartEngineThread(problem->GetId(), EngineThreadProc_AuxMate, SearchThreadStackBytes(shown->m_nRootMoves),
                      problem->m_nThreadPriority, THREAD_START_TRIES, &EngineThreadProc_AuxMate_pending);
  } else if (shown->m_nMoves > 0) {
    // Reached with an even number of moves played, such as 2 or 4. A shown board that has no moves
    // and is not the start board matches no branch, and nothing is started.
    SetCurrentProblemRunning(true);
    host.Redraw();
    g_bQuickDefenceAnalysis = !bAllSolutions;
    problem->m_bStopRequested = 0;  // a stop from now on is this run's
    if (EngineThreadProc_BlackMoves_pending) YieldThread();
    StartEngineThread(problem->GetId(), EngineThreadProc_BlackMoves, SearchThreadStackBytes(shown->m_nRootMoves),
                      problem->m_nThreadPriority, THREAD_START_TRIES, &EngineThreadProc_BlackMoves_pending);
  }
  return 0;
}

void StopSolving() {
  StopAnimations();
  TProblem* problem = g_pCurrentProblem.load();
  TEngineHost& host = CurrentHost();
  if (problem && IsProblemRunning(problem->GetId(), true)) {
    // Must be asked before the stop state below overwrites the pause.
    if (IsPausedForAll(*problem)) host.SetIconAnimation(ICON_ANIMATION_RESUME);
    problem->m_bStopRequested = 1;
    StoreSolvingState(*problem, SOLVING_STOP, SOLVING_OWNER_ALL);
    SleepMs(STOP_SETTLE_MS);
    host.Redraw();
    // There is no time limit: the loop ends only when the problem reports itself idle. Messages
    // are pumped so that the window stays alive and requests to it are still served.
    while (!problem->m_bIdle) {
      host.PumpWindowMessages();
      SleepMs(STOP_WAIT_STEP_MS);
    }
    {
      // Both locks are held while bRunning and the set change, so that the two agree. Keep this
      // order of locking, which the other functions here share; taking them the other way round
      // could deadlock.
      std::lock_guard section(g_csRunState);
      bRunning = 0;
      TWriterLockGuard writer(g_lockRunningProblemsIds);
      setRunningProblemsIds.erase(problem->GetId());
    }
    if (IsProblemBeingStopped(problem->GetId())) SetStatusText(InEveryLanguage(StopPendingText));
    host.Redraw();
  }
  g_bShowWholeSolution = ANIMATION_NONE;
}

// A whole-solution display is paused together with the run behind it, whereas a variant animation
// is paused alone and the function returns at once.
void PauseSolving(bool bOneThread) {
  TEngineHost& host = CurrentHost();
  if (g_bShowWholeSolution != ANIMATION_NONE) {
    g_bShowWholeSolution = ANIMATION_PAUSED;
    host.RefreshCommands();
    // The display depends on the whole run, so a request for one worker is widened to all.
    bOneThread = false;
  } else if (g_bVariantAnimationPending != ANIMATION_NONE) {
    g_bVariantAnimationPending = ANIMATION_PAUSED;
    host.RefreshCommands();
    return;
  }
  TProblem* problem = g_pCurrentProblem.load();
  if (!problem || !IsProblemRunning(problem->GetId(), false)) return;
  // Read before the new state is stored, so that a second pause for all does not stop the clock or
  // change the icon again. A pause of one worker leaves both alone, as the others go on searching.
  const bool bWasPausedForAll = IsPausedForAll(*problem);
  const int16_t observed = bOneThread ? host.ObservedWorkerId() : SOLVING_OWNER_ALL;
  StoreSolvingState(*problem, SOLVING_PAUSE, observed);
  if (observed == SOLVING_OWNER_ALL && !bWasPausedForAll) {
    host.StopSolvingClock(problem->GetId());
    host.SetIconAnimation(ICON_ANIMATION_PAUSE);
  }
  SleepMs(STOP_SETTLE_MS);
  host.Redraw();
  host.RefreshCommands();
}

void ResumeSolving() {
  TEngineHost& host = CurrentHost();
  const TChessboard* shown = g_pCurrentChessboard.load();
  if (g_bShowWholeSolution == ANIMATION_PAUSED) {
    // Set to running before StartSolving is called, or ResumeAnimationInstead would still see a
    // paused display there.
    g_bShowWholeSolution = ANIMATION_RUNNING;
    if (shown && shown->m_nMoves > 0) {
      host.Redraw();
      StartSolving(false, BRUTE_FORCE_OFF);
      return;
    }
    g_bShowWholeSolution = ANIMATION_NONE;
  } else if (g_bShowWholeSolution == ANIMATION_NONE && g_bVariantAnimationPending == ANIMATION_NONE) {
    TProblem* problem = g_pCurrentProblem.load();
    if (!problem || !IsProblemRunning(problem->GetId(), false)) return;
    const TSolvingState state = problem->GetSolvingState();
    // Pausing one worker never stopped the clock, so resuming it must not start the clock either.
    // The owner is kept when the state goes back to running.
    const bool bOneThreadPaused = state.m_nState == SOLVING_PAUSE && state.m_shOwner != SOLVING_OWNER_ALL;
    StoreSolvingState(*problem, SOLVING_RUN, state.m_shOwner);
    if (!bOneThreadPaused) {
      host.StartSolvingClock(problem->GetId());
      host.SetIconAnimation(ICON_ANIMATION_RESUME);
    }
    host.Redraw();
    host.RefreshCommands();
    return;
  }
  // Reached when an animation is involved, including after a whole-solution display has just been
  // ended for lack of moves.
  if (g_bVariantAnimationPending == ANIMATION_PAUSED) g_bVariantAnimationPending = ANIMATION_RUNNING;
  host.RefreshCommands();
  host.Redraw();
}

void RedirectSolving(uint16_t level, int16_t owner, uint8_t mode, int8_t count) {
  TProblem* problem = g_pCurrentProblem.load();
  const TChessboard* shown = g_pCurrentChessboard.load();
  if (!problem || !IsProblemRunning(problem->GetId(), false)) return;
  std::optional<TMove> chosen;
  if (count <= 0) {
    // The window is asked before the spin lock is taken, so no search thread is held up while the
    // user chooses. No answer, or a pass, leaves the run untouched.
    chosen = shown ? CurrentHost().AskMove(*shown) : std::nullopt;
    if (!chosen || chosen->IsPass()) return;
  }
  // The run no longer covers every first move: its result must not be stored.
  if (problem->m_nSolveMode & SOLVE_ALL_SOLUTIONS) problem->m_solvedProblemsRegister.m_bTemporary = true;
  {
    // The whole request is written under one lock with the state last, so a thread that takes the
    // lock sees either no redirect or a complete one. The earlier state and owner are saved first:
    // redirecting a paused run, for example, keeps SOLVING_PAUSE before SOLVING_REDIRECT replaces
    // it.
    std::lock_guard lock(problem->m_spinSolvingState);
    const TSolvingState state = problem->GetSolvingState();
    problem->m_nRedirectSavedState = state.m_nState;
    problem->m_shRedirectSavedOwner = state.m_shOwner;
    // The search compares the level with its plies left: the whole
    // stipulation is the plies of the running search's root, not its moves.
    problem->m_shRedirectMoves =
        static_cast<int16_t>(level == WHOLE_STIPULATION_LEVEL ? problem->SearchPlies() : level);
    problem->m_nRedirectParam = mode;
    if (chosen) {
      problem->m_RedirectMove = *chosen;
      problem->m_nRedirectAction = REDIRECT_TO_CHOSEN_MOVE;
    } else {
      // A positive count is itself the action: a count of 2 is stored as 2.
      problem->m_nRedirectAction = count;
    }
    problem->StoreSolvingStateLocked(SOLVING_REDIRECT, owner);
  }
  SetStatusText("");
  CurrentHost().Redraw();
}

void StopEveryRunForClose(TProblemCollection& problems) {
  // The exchange returns the old value, so exactly one call sees 0 and goes through the whole
  // collection, even if calls overlap.
  const bool bFirst = g_bWindowClosing.exchange(1) == 0;
  g_bRegressionTestsPending = 0;
  g_bShowWholeSolution = ANIMATION_NONE;
  const auto stop = [](TProblem& problem) {
    problem.m_bStopRequested = 1;
    StoreSolvingState(problem, SOLVING_STOP, SOLVING_OWNER_ALL);
  };
  if (bFirst) {
    for (auto& [id, entry] : problems)
      if (TProblem* problem = entry.BuiltProblem()) stop(*problem);
  }
  // A search that begins another pass or depth sets its problem running
  // again: the running problems and the one shown are stopped anew.
  std::vector<int32_t> running;
  {
    // The ids are copied and the locks released before any problem is touched, so the run-state
    // locks are not held while a problem's spin lock is awaited.
    std::lock_guard section(g_csRunState);
    TReaderLockGuard reader(g_lockRunningProblemsIds);
    running.assign(setRunningProblemsIds.begin(), setRunningProblemsIds.end());
  }
  for (int32_t id : running) {
    const auto found = problems.find(id);
    // An id in the running set need not belong to this collection; such ids are passed over.
    if (found == problems.end()) continue;
    if (TProblem* problem = found->second.BuiltProblem()) stop(*problem);
  }
  if (TProblem* shown = g_pCurrentProblem.load()) stop(*shown);
}

size_t CountRunsGoingOn(const TProblemCollection& problems) {
  std::vector<int32_t> running;
  {
    std::lock_guard section(g_csRunState);
    TReaderLockGuard reader(g_lockRunningProblemsIds);
    running.assign(setRunningProblemsIds.begin(), setRunningProblemsIds.end());
  }
  // Both marks of a stop are needed for a run to be left out. Of three running ids, one with
  // request and stop state, one stopped but set back to running, and one not found in the
  // collection, the count is 2: an id whose problem cannot be looked up counts as going on.
  return size_t(std::count_if(running.begin(), running.end(), [&problems](int32_t id) {
    const auto found = problems.find(id);
    const TProblem* problem = found == problems.end() ? nullptr : found->second.BuiltProblem();
    // The stop's request and its state: a new run clears the one, a tool
    // that runs the problem sets the other to running.
    return !problem || !problem->m_bStopRequested.load() ||
           problem->GetSolvingState() != TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL};
  }));
}

// While the regression test is pending, the left side already decides the answer and JoinEnded is
// not called, so threads are joined only once the test is over.
bool HaveEngineThreadsEnded() { return !g_bRegressionsTestsProcPending && g_EngineThreads.JoinEnded() == 0; }

void StopAllProblems(TProblemCollection& problems) {
  // Counted first, because the set is cleared at the end; the number only decides whether the
  // settling wait is worth taking.
  const size_t running = CountRunningProblems();
  // A problem at rest has no run to stop.
  for (auto& [id, entry] : problems)
    if (TProblem* problem = entry.BuiltProblem()) StoreSolvingState(*problem, SOLVING_STOP, SOLVING_OWNER_ALL);
  // A fixed wait of 300 ms for all runs together, unlike StopSolving, which watches m_bIdle of its
  // one problem.
  if (running) SleepMs(STOP_ALL_SETTLE_MS);
  ClearRunningProblems();
}
