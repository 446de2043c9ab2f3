#pragma once
// The window's host of the engine: every call an engine thread makes of the
// window is handed to the window's thread. Repaints, menu refreshes and the
// clocks are queued, each kind coalesced through one flag so that a burst of
// calls from many threads costs one repaint; questions and the shown
// position are blocking queued calls that return the window's answer. A
// call made on the window's thread runs at once: a blocking queued call
// from that thread would wait for itself.

#include <QObject>
#include <atomic>
#include <functional>

#include "app/host.h"

// Bits of the areas a repaint covers.
constexpr uint8_t REDRAW_WINDOW = 1;
constexpr uint8_t REDRAW_PROGRESS_PANEL = 2;
constexpr uint8_t REDRAW_BOARD = 4;
constexpr uint8_t REDRAW_STATUS_LINE = 8;
uint8_t RedrawAreaBit(TRedrawArea area);

// Set when the application is to quit; every local wait of the window's
// thread ends on it.
extern std::atomic<bool> g_bApplicationQuitting;

// Runs the window's events until the condition holds (checked every 10 ms)
// or the application quits. On the window's thread only.
void WaitWithEventLoop(const std::function<bool()>& done);

class UiBridge final : public QObject, public TEngineHost {
  Q_OBJECT

 public:
  explicit UiBridge(QObject* parent = nullptr);
  ~UiBridge() override;

  TMessageAnswer MessageBox(const std::string& caption, const std::string& text, TMessageButtons buttons,
                            TMessageAnswer defaultAnswer) override;
  void Inform(const std::string& caption, const std::string& text) override;
  void PumpWindowMessages() override;
  bool HasMainWindow() override { return true; }
  void RepaintMainWindow() override;
  void RefreshCommands() override;
  void Redraw(TRedrawArea area = TRedrawArea::Window) override;
  bool ShowPosition(TChessboard& position) override;
  void NavigateToProblem(int32_t problemId) override;
  void ResetSolvingClock(int32_t problemId) override;
  void TrimUndoneMoves(int32_t problemId, const TMove& played) override;
  void StartSolvingLater(bool bAllSolutions, uint8_t bruteForce) override;
  TCurrentLineHook CurrentLineHook() override;
  void OnRootPositionChanged(TProblem& problem) override;
  bool IsControlKeyDown() override;
  bool IsShiftKeyDown() override;
  bool IsPlayMode() override;
  bool LeavePositionSettingMode() override;
  TThreadSetting ThreadSetting(uint16_t plies) override;
  int16_t ObservedWorkerId() override;
  void ObserveAllThreads(bool bNewRun) override;
  void StartSolvingClock(int32_t problemId) override;
  void StopSolvingClock(int32_t problemId) override;
  void SetIconAnimation(int state) override;
  std::optional<TMove> AskMove(const TChessboard& position) override;
  // Waits for the heuristics dialog on the window's thread, one prompt at a
  // time; heuristics confirmed in a solve hold for its later prompts.
  int PromptHeuristics(TProblem& problem, TChessboard& root) override;
  void BeginSolve() override;

  // From here on the window's thread serves no engine call: it is about to
  // wait for the engine threads, or its event loop has ended. A call not
  // yet begun returns at once, unanswered, and its caller goes on as
  // without a window.
  void StopServingEngineCalls();

  // The keyboard's modifiers as the window reads them; tests set their own.
  using TModifierSource = std::function<Qt::KeyboardModifiers()>;
  void SetModifierSource(TModifierSource source) { m_fnModifiers = std::move(source); }

 signals:
  void redrawRequested(int areas);
  void commandsRefreshRequested();
  void solvingClockRequested(int problemId, bool bOn);
  void iconAnimationRequested(int state);
  void solveRequested(bool bAllSolutions, int bruteForce);

 private:
  bool OnWindowThread() const;
  // Runs the call on the window's thread and waits for it; false, the
  // call not run, once the window's thread serves no engine call.
  bool RunBlocking(const std::function<void()>& call);

  std::atomic<uint8_t> m_nPendingAreas{0};
  std::atomic<bool> m_bRedrawQueued{false};
  std::atomic<bool> m_bRefreshQueued{false};
  TModifierSource m_fnModifiers;
  TEngineHost* m_pPreviousHost = nullptr;
};
