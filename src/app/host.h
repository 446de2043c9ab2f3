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

enum class TMessageButtons { Ok, YesNo, YesNoCancel };
enum class TMessageAnswer { Ok, Yes, No, Cancel };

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

  // The window's status line below the board; nothing without a window.
  virtual void SetStatusText(const std::string& /*text*/) {}
  // Menus and toolbar follow a change of the engine's state.
  virtual void RefreshCommands() {}
  virtual void Redraw() {}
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
  // The thread count chosen in the window's menu; 0 the physical cores.
  virtual uint8_t ThreadCountSetting() { return 0; }
  // The worker the progress panel observes; -1 when none is selected.
  virtual int16_t ObservedWorkerId() { return -1; }
  // The problem's one-second solving clock of the progress panel.
  virtual void StartSolvingClock(int32_t /*problemId*/) {}
  virtual void StopSolvingClock(int32_t /*problemId*/) {}
  // The animated window icon: 1 start, 2 resume, -1 pause, 0 stop.
  virtual void SetIconAnimation(int /*state*/) {}
};

// Prints every message to standard error and answers with the default.
class TConsoleHost : public TEngineHost {
 public:
  TMessageAnswer MessageBox(const std::string& caption, const std::string& text, TMessageButtons buttons,
                            TMessageAnswer defaultAnswer) override;
};

// The host in force; a console host until another is installed.
TEngineHost& CurrentHost();
// Installs a host (null puts the console host back) and returns the previous
// one. The caller keeps ownership of the host it installs.
TEngineHost* SetCurrentHost(TEngineHost* host);
