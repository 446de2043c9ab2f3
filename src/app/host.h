#pragma once
// TEngineHost: the engine's only way to reach the user.
//
// The engine never talks to a window. Where it must show a message or ask a
// question it calls the current host: the console host writes to standard
// error and answers with the documented default; the desktop program installs
// a host that shows real dialogs; tests install a recording host of their own.

#include <cstdint>
#include <optional>
#include <string>

class TChessboard;
class TProblem;
struct TMove;

// The threads per level and the levels a solve from the window runs with,
// and whether they are the user's own choice rather than the defaults.
struct TThreadSetting {
  uint8_t m_nThreads = 0;  // 0 the physical cores
  uint8_t m_nLevels = 0;   // 0 the levels in force
  bool m_bUsersOwn = false;
};

enum class TMessageButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class TMessageAnswer { Ok, Yes, No, Cancel };

// What a repaint covers: the whole window, the progress and status panel
// below the board, the board itself, or the line of the status text.
enum class TRedrawArea { Window, ProgressPanel, Board, StatusLine };

// The states a run gives the animated window icon (SetIconAnimation): a run
// starts or stops the animation; a pause shows the icon paused until the
// run resumes.
constexpr int ICON_ANIMATION_STOP = 0;
constexpr int ICON_ANIMATION_START = 1;
constexpr int ICON_ANIMATION_RESUME = 2;
constexpr int ICON_ANIMATION_PAUSE = -1;

// The search's current-line display (search/current_line.h).
using TCurrentLineHook = void (*)(TChessboard* position, const char* note, const TChessboard* plyStack);

class TEngineHost {
 public:
  virtual ~TEngineHost() = default;

  // Shows a message and returns the user's answer. defaultAnswer is what a
  // host without a user (the console) answers.
  virtual TMessageAnswer MessageBox(const std::string& caption, const std::string& text, TMessageButtons buttons,
                                    TMessageAnswer defaultAnswer) = 0;
  // Shows a message that needs no answer without holding up the caller: a
  // search thread reports a file error and searches on. The window queues
  // it; without a window it goes to standard error.
  virtual void Inform(const std::string& caption, const std::string& text);

  // Works off the window's pending messages, so that the window stays
  // responsive while a long operation runs on its thread; a request to quit
  // is left for the window's own loop. Nothing to do without a window.
  virtual void PumpWindowMessages() {}
  // Whether there is a main window, and its repaint, which also works off
  // its pending messages: a long operation (clearing or resizing a large
  // register) keeps the window alive through them.
  virtual bool HasMainWindow() { return false; }
  virtual void RepaintMainWindow() {}

  // Menus and toolbar follow a change of the engine's state.
  virtual void RefreshCommands() {}
  // Repaints what an engine thread changed (the status text, the shown
  // position, the highlighted square).
  virtual void Redraw(TRedrawArea /*area*/ = TRedrawArea::Window) {}
  // Makes the position the shown one and returns once the window has taken
  // it; false without a window, where the engine sets the shown position
  // itself.
  virtual bool ShowPosition(TChessboard& /*position*/) { return false; }
  // Selects the problem in the window as the user's move to it by id does,
  // shows its start position and forgets the moves stepped back over; it
  // returns once the window shows it. Nothing without a window.
  virtual void NavigateToProblem(int32_t /*problemId*/) {}
  // The problem's solving clock starts again from 0.
  virtual void ResetSolvingClock(int32_t /*problemId*/) {}
  // A move was played on the problem's board: the moves stepped back over
  // lose the last one when it is that move, and are all forgotten otherwise.
  virtual void TrimUndoneMoves(int32_t /*problemId*/, const TMove& /*played*/) {}
  // The whole solution goes on: the window starts the next engine thread on
  // its own thread, as a solve command does. Nothing without a window,
  // where no whole solution is shown.
  virtual void StartSolvingLater(bool /*bAllSolutions*/, uint8_t /*bruteForce*/) {}
  // The window's display of the search's current line; null without a
  // window, and then the display in force stays.
  virtual TCurrentLineHook CurrentLineHook() { return nullptr; }
  // The heuristics prompt before a search from the shown position: 1 goes
  // on, anything else stops. Without a window it goes on.
  virtual int PromptHeuristics(TProblem& /*problem*/, TChessboard& /*root*/) { return 1; }
  // A solve of the window's engine thread starts: the heuristics confirmed
  // in an earlier solve are asked for again.
  virtual void BeginSolve() {}
  // The solving run rebuilt the problem's start position: a window that
  // shows the problem shows the new one.
  virtual void OnRootPositionChanged(TProblem& /*problem*/) {}
  // Asks the user for a move in the position; none without a window or when
  // the user chose nothing.
  virtual std::optional<TMove> AskMove(const TChessboard& position);
  // The keyboard's modifier keys, which change what a command does; without
  // a window no key is down.
  virtual bool IsControlKeyDown() { return false; }
  virtual bool IsShiftKeyDown() { return false; }

  // The window's view while the engine is driven from it; without a window
  // moves are played and nothing is animated.
  // Moves are played on the board (it is not in the position-setting mode).
  virtual bool IsPlayMode() { return true; }
  // Leaves the position-setting mode; false when the window keeps it.
  virtual bool LeavePositionSettingMode() { return true; }
  // The threads and levels the window gives a problem of the plies; 0 the
  // physical cores and the levels in force.
  virtual TThreadSetting ThreadSetting(uint16_t /*plies*/) { return {}; }
  // The worker the progress panel observes; -1 when none is selected.
  virtual int16_t ObservedWorkerId() { return -1; }
  // The progress panel observes every thread again; for a new run
  // (bNewRun) it also forgets the threads it has numbered.
  virtual void ObserveAllThreads(bool /*bNewRun*/) {}
  // The problem's one-second solving clock of the progress panel.
  virtual void StartSolvingClock(int32_t /*problemId*/) {}
  virtual void StopSolvingClock(int32_t /*problemId*/) {}
  // The animated window icon: one of the ICON_ANIMATION_ states.
  virtual void SetIconAnimation(int /*state*/) {}
};

// Prints every message to standard error and answers with the default.
class TConsoleHost : public TEngineHost {
 public:
  TMessageAnswer MessageBox(const std::string& caption, const std::string& text, TMessageButtons buttons,
                            TMessageAnswer defaultAnswer) override;
};

// The captions of the messages, in the interface language: "Question",
// "Information", "Error", "Warning".
const char* QuestionCaption();
const char* InformationCaption();
const char* ErrorCaption();
const char* WarningCaption();

// The host in force; a console host until another is installed.
TEngineHost& CurrentHost();
// Installs a host (null puts the console host back) and returns the previous
// one. The caller keeps ownership of the host it installs.
TEngineHost* SetCurrentHost(TEngineHost* host);
