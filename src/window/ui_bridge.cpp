/*
 * Carries the engine's calls over to the window's thread and brings the answers back. A call that
 * needs an answer goes through RunBlocking, which posts it to the window's event loop and waits on
 * a TBlockingCall; news and redraws are posted without waiting and mostly leave as signals. Three
 * flags shared by the threads decide what still gets through: one for quitting, one for the
 * closing window and one for whether engine calls are served. The last must be cleared before the
 * window's thread waits for engine threads, or both sides would wait for each other.
 */
#include "window/ui_bridge.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "board/chessboard.h"
#include "engine/run_state.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "view/dialogs/heuristics_prompt.h"
#include "view/progress_panel.h"
#include "view/startup_checks.h"
#include "view/view_state.h"
#include "window/commands/edit_commands.h"
#include "window/commands/navigation.h"
#include "window/dialogs/heuristics_dialog.h"
#include "window/dialogs/prompts.h"
#include "window/dialogs/small_dialogs.h"

std::atomic<bool> g_bApplicationQuitting{false};

namespace {

// One step for three waits: the recheck of a blocking call, the recheck in WaitWithEventLoop and
// the length of one message pump.
constexpr int LOCAL_WAIT_STEP_MS = 10;

// Whether the window's thread serves the engine's calls: from a bridge's
// start until the window's close waits for the engine threads.
std::atomic<bool> g_bServingEngineCalls{false};

// One blocking call between an engine thread and the window's thread. The
// caller gives up a call that has not begun once the window's thread serves
// no more; a call that has begun runs to its end, and the caller waits.
struct TBlockingCall {
  // A call goes from Queued to Running to Done, or from Queued to Dropped; Done and Dropped are
  // final.
  enum class TState : uint8_t { Queued, Running, Done, Dropped };
  std::mutex m_Mutex;
  std::condition_variable m_Changed;
  TState m_State = TState::Queued;  // under m_Mutex

  // Window's side. Taking the state under the mutex settles the race with a caller that is giving
  // up: either the call becomes Running and the caller stays, or it is Dropped and must not be
  // touched.
  bool Begin() {
    std::lock_guard lock(m_Mutex);
    if (m_State == TState::Dropped) return false;
    m_State = TState::Running;
    return true;
  }
  void End() {
    {
      std::lock_guard lock(m_Mutex);
      m_State = TState::Done;
    }
    // Notified after the lock is released, so the woken caller need not block on the mutex again.
    m_Changed.notify_all();
  }
  // True when the call ran.
  bool Wait() {
    std::unique_lock lock(m_Mutex);
    while (m_State != TState::Done) {
      // A Running call may not be dropped, because it uses variables on the caller's stack.
      if (m_State == TState::Queued && !g_bServingEngineCalls) {
        m_State = TState::Dropped;
        return false;
      }
      // The wait is timed because clearing g_bServingEngineCalls notifies nobody; the caller
      // notices it at the next recheck, after about 10 ms.
      m_Changed.wait_for(lock, std::chrono::milliseconds(LOCAL_WAIT_STEP_MS));
    }
    return true;
  }
};

// Once the program quits, or its window closes, the engine's questions get
// their default answers and its news is dropped: nobody is there to answer,
// and the close must not wait for a box.
bool IsAnyoneListening() { return !g_bApplicationQuitting && !g_bWindowClosing; }

TPromptIcon IconOfCaption(TMessageButtons buttons, const std::string& caption) {
  // Anything but a lone Ok button expects a decision and gets the question icon; with Ok alone,
  // the caption separates information from a warning.
  if (buttons != TMessageButtons::Ok) return TPromptIcon::Question;
  return caption == InformationCaption() ? TPromptIcon::Information : TPromptIcon::Warning;
}

}  // namespace

uint8_t RedrawAreaBit(TRedrawArea area) {
  switch (area) {
    case TRedrawArea::Window: return REDRAW_WINDOW;
    case TRedrawArea::ProgressPanel: return REDRAW_PROGRESS_PANEL;
    case TRedrawArea::Board: return REDRAW_BOARD;
    case TRedrawArea::StatusLine: return REDRAW_STATUS_LINE;
  }
  // Reached for a value outside the enumeration: repainting the whole window covers whichever area
  // was meant.
  return REDRAW_WINDOW;
}

void WaitWithEventLoop(const std::function<bool()>& done) {
  // Tested before the loop starts, so a condition that already holds returns without running any
  // events.
  if (done()) return;
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done() || g_bApplicationQuitting) loop.quit();
  });
  check.start(LOCAL_WAIT_STEP_MS);
  loop.exec();
}

// Takes over as the current host and keeps the earlier one for the destructor. Bridges must
// therefore be destroyed in the reverse order of their creation, or an outdated host would be put
// back.
UiBridge::UiBridge(QObject* parent) : QObject(parent) {
  m_fnModifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
  m_pPreviousHost = SetCurrentHost(this);
  g_bServingEngineCalls = true;
}

UiBridge::~UiBridge() {
  // Service stops first, so callers still queued give up before the previous host is restored.
  StopServingEngineCalls();
  SetCurrentHost(m_pPreviousHost);
}

void UiBridge::StopServingEngineCalls() { g_bServingEngineCalls = false; }

bool UiBridge::OnWindowThread() const { return QThread::currentThread() == thread(); }

// Runs the call directly on the window's thread, otherwise posts it and waits. A caller must set
// its default result beforehand, because on false the call has not touched it.
bool UiBridge::RunBlocking(const std::function<void()>& call) {
  if (OnWindowThread()) {
    call();
    return true;
  }
  if (!g_bServingEngineCalls) return false;
  // Shared with the posted function, which can come up after the caller has given up and left; the
  // state must outlive both.
  auto state = std::make_shared<TBlockingCall>();
  // The call is read only while its caller waits for it.
  QMetaObject::invokeMethod(
      this,
      [state, &call] {
        // Has to come before any use of the call: after a drop, that reference points into a stack
        // frame that is gone.
        if (!state->Begin()) return;
        // Ends the call from a destructor, so the waiting caller is released even when the call
        // leaves by an exception.
        struct TEnd {
          TBlockingCall& m_State;
          ~TEnd() { m_State.End(); }
        } end{*state};
        call();
      },
      Qt::QueuedConnection);
  return state->Wait();
}

// A question queued before the window began to close finds nobody there
// when its turn comes: it keeps its default answer too.
TMessageAnswer UiBridge::MessageBox(const std::string& caption, const std::string& text, TMessageButtons buttons,
                                    TMessageAnswer defaultAnswer) {
  if (!IsAnyoneListening()) return defaultAnswer;
  TMessageAnswer answer = defaultAnswer;
  RunBlocking([&] {
    if (IsAnyoneListening()) answer = CurrentPrompts().Show(caption, text, buttons, IconOfCaption(buttons, caption));
  });
  return answer;
}

void UiBridge::Inform(const std::string& caption, const std::string& text) {
  if (!IsAnyoneListening()) return;
  // The texts are captured by value because the engine thread goes on at once and its strings may
  // be gone when the box opens.
  QMetaObject::invokeMethod(
      this, [caption, text] { CurrentPrompts().Show(caption, text, TMessageButtons::Ok, TPromptIcon::Warning); },
      Qt::QueuedConnection);
}

void UiBridge::PumpWindowMessages() {
  // Off the window's thread this does nothing, since the events to be handled belong to that
  // thread.
  if (!OnWindowThread() || g_bApplicationQuitting) return;
  QEventLoop loop;
  QTimer::singleShot(LOCAL_WAIT_STEP_MS, &loop, &QEventLoop::quit);
  loop.exec();
}

void UiBridge::RepaintMainWindow() {
  Redraw(TRedrawArea::Window);
  PumpWindowMessages();
}

void UiBridge::RefreshCommands() {
  if (m_bRefreshQueued.exchange(true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the signal, so a refresh asked for while the receivers work queues
        // another one and is not lost.
        m_bRefreshQueued = false;
        emit commandsRefreshRequested();
      },
      Qt::QueuedConnection);
}

void UiBridge::Redraw(TRedrawArea area) {
  // The bit goes in before the flag is tested: if a redraw is already queued, it will collect this
  // bit too. Board followed by StatusLine gives 4 | 8 = 12 in one signal.
  m_nPendingAreas.fetch_or(RedrawAreaBit(area));
  if (m_bRedrawQueued.exchange(true)) return;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The flag is cleared before the areas are taken. In the other order, a bit added between
        // the two steps would find the flag still set and wait for some later redraw. The price is
        // an occasional signal with 0 areas.
        m_bRedrawQueued = false;
        emit redrawRequested(m_nPendingAreas.exchange(0));
      },
      Qt::QueuedConnection);
}

bool UiBridge::ShowPosition(TChessboard& position) {
  return RunBlocking([&] { SetCurrentChessboard(&position, /*bClearPreparing=*/true, /*bNoOnlineQuery=*/false); });
}

void UiBridge::NavigateToProblem(int32_t problemId) {
  if (!IsAnyoneListening()) return;
  RunBlocking([problemId] {
    if (!IsAnyoneListening()) return;
    ::NavigateToProblem(TNavigation::ById, problemId);
    const TProblem* shown = CurrentProblem();
    // The navigation may have ended at another problem or at none; the board and the undone moves
    // are reset just for the problem asked for.
    if (!shown || shown->GetId() != problemId) return;
    ReturnToStartPosition(/*bClearStatus=*/false, /*bNoOnlineQuery=*/true);
    g_mapRedoMoves.erase(problemId);
  });
}

void UiBridge::ResetSolvingClock(int32_t problemId) { ResetSolvingClockSeconds(problemId); }

// Keeps the undone moves in step with a move played: if it equals the last entry, that entry is
// used up and the rest can still be redone; a different move leaves that line, so the whole list
// is cleared.
void UiBridge::TrimUndoneMoves(int32_t problemId, const TMove& played) {
  RunBlocking([&] {
    auto it = g_mapRedoMoves.find(problemId);
    if (it == g_mapRedoMoves.end() || it->second.empty()) return;
    if (it->second.back().m_Move.IsSameMove(played))
      it->second.pop_back();
    else
      it->second.clear();
  });
}

void UiBridge::StartSolvingLater(bool bAllSolutions, uint8_t bruteForce) {
  if (!IsAnyoneListening()) return;
  QMetaObject::invokeMethod(
      this, [this, bAllSolutions, bruteForce] { emit solveRequested(bAllSolutions, bruteForce); },
      Qt::QueuedConnection);
}

TCurrentLineHook UiBridge::CurrentLineHook() { return OnCurrentLine; }

void UiBridge::OnRootPositionChanged(TProblem& problem) { OnProblemRootBoardReplaced(problem); }

bool UiBridge::IsControlKeyDown() { return m_fnModifiers().testFlag(Qt::ControlModifier); }
bool UiBridge::IsShiftKeyDown() { return m_fnModifiers().testFlag(Qt::ShiftModifier); }
bool UiBridge::IsPlayMode() { return g_bPlayMode; }

bool UiBridge::LeavePositionSettingMode() {
  // Stays false when the window no longer serves the call, so the caller reads it as not having
  // left the mode.
  bool bLeft = false;
  RunBlocking([&bLeft] { bLeft = LeavePositionSettingModeForSolving(); });
  return bLeft;
}

TThreadSetting UiBridge::ThreadSetting(uint16_t plies) { return WindowThreadSetting(plies); }
int16_t UiBridge::ObservedWorkerId() { return ::ObservedWorkerId(); }

void UiBridge::ObserveAllThreads(bool bNewRun) {
  if (bNewRun)
    ResetProgressPanelReports();
  else
    ObserveThread(-1);
}

void UiBridge::StartSolvingClock(int32_t problemId) {
  QMetaObject::invokeMethod(this, [this, problemId] { emit solvingClockRequested(problemId, true); },
                            Qt::QueuedConnection);
}

void UiBridge::StopSolvingClock(int32_t problemId) {
  QMetaObject::invokeMethod(this, [this, problemId] { emit solvingClockRequested(problemId, false); },
                            Qt::QueuedConnection);
}

void UiBridge::SetIconAnimation(int state) {
  QMetaObject::invokeMethod(this, [this, state] { emit iconAnimationRequested(state); }, Qt::QueuedConnection);
}

// The redirection of a running analysis asks for the move in dialog 1008.
int UiBridge::PromptHeuristics(TProblem& problem, TChessboard& root) {
  if (!IsAnyoneListening()) return 1;
  // Prompt runs on the calling thread and just the dialog crosses to the window's. The result
  // stays 2 if the call is dropped, and becomes 1 if the window began to close while the call was
  // queued.
  const THeuristicsPrompt::TShowDialog show = [this](TProblem&, TChessboard& position) {
    int result = 2;
    RunBlocking([&] {
      result = IsAnyoneListening() ? ShowHeuristicsDialog(position, QApplication::activeWindow()) : 1;
    });
    return result;
  };
  return ProgramHeuristicsPrompt().Prompt(problem, root, show, SystemClock());
}

void UiBridge::BeginSolve() { ProgramHeuristicsPrompt().BeginSolve(); }

std::optional<TMove> UiBridge::AskMove(const TChessboard& /*position*/) {
  if (!IsAnyoneListening()) return std::nullopt;
  // Stays empty when the call is dropped or the window closes first, the same as the early return
  // above.
  std::optional<TMove> move;
  RunBlocking([&] {
    if (IsAnyoneListening()) move = AskMoveInDialog(QApplication::activeWindow());
  });
  return move;
}
