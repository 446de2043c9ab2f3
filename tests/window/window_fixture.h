#pragma once
// What the window's tests share: prompts that record and answer as told, a
// URL opener that records, file dialogs that answer as told, a fresh working
// folder with the settings a test needs (no network), and a wait that keeps
// the events running.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "support/scoped_setting.h"
#include "window/commands/exchange_commands.h"
#include "window/dialogs/file_dialogs.h"
#include "window/dialogs/prompts.h"
#include "window/loader.h"
#include "window/main_window.h"
#include "window/ui_bridge.h"

class TFakePrompts final : public TPrompts {
 public:
  struct TShown {
    std::string m_sCaption;
    std::string m_sText;
    TMessageButtons m_Buttons;
  };
  TFakePrompts() : m_pPrevious(SetCurrentPrompts(this)) {}
  ~TFakePrompts() override { SetCurrentPrompts(m_pPrevious); }
  TMessageAnswer Show(const std::string& caption, const std::string& text, TMessageButtons buttons,
                      TPromptIcon) override {
    m_vShown.push_back({caption, text, buttons});
    if (m_fnWhileOpen) return HoldOpen(buttons);
    if (m_Answers.empty()) return buttons == TMessageButtons::Ok ? TMessageAnswer::Ok : TMessageAnswer::No;
    const TMessageAnswer answer = m_Answers.front();
    m_Answers.pop_front();
    return answer;
  }
  void AnswerOpenBoxesByDefault() override {
    for (QEventLoop* box : m_vOpen) box->quit();
  }
  std::vector<TShown> m_vShown;
  std::deque<TMessageAnswer> m_Answers;
  // Set: every box stays open in an event loop of its own, as a real box
  // does, and this runs in that loop; the box closes only when the program
  // answers it by its default.
  std::function<void()> m_fnWhileOpen;

 private:
  TMessageAnswer HoldOpen(TMessageButtons buttons) {
    QEventLoop box;
    m_vOpen.push_back(&box);
    QTimer::singleShot(0, &box, m_fnWhileOpen);
    box.exec();
    std::erase(m_vOpen, &box);
    return DefaultAnswerOf(buttons);
  }

  TPrompts* m_pPrevious;
  std::vector<QEventLoop*> m_vOpen;
};

// Records the addresses handed to the browser, in place of opening them.
class TRecordingUrlOpener final : public IUrlOpener {
 public:
  TRecordingUrlOpener() : m_pPrevious(SetCurrentUrlOpener(this)) {}
  ~TRecordingUrlOpener() override { SetCurrentUrlOpener(m_pPrevious); }
  bool OpenUrl(const std::string& url) override {
    m_vOpened.push_back(url);
    return true;
  }
  bool OpenFile(const std::filesystem::path& path) override {
    m_vOpenedFiles.push_back(path);
    return m_bFilesOpen;
  }
  // False: the desktop has no program for the files.
  bool m_bFilesOpen = true;
  std::vector<std::string> m_vOpened;
  std::vector<std::filesystem::path> m_vOpenedFiles;

 private:
  IUrlOpener* m_pPrevious;
};

// Answers the file dialogs with the path given, "" for a cancelled one.
class TFakeFileChooser final : public TFileChooser {
 public:
  TFakeFileChooser() : m_pPrevious(SetCurrentFileChooser(this)) {}
  ~TFakeFileChooser() override { SetCurrentFileChooser(m_pPrevious); }
  std::string AskOpenFileName(const std::string&) override { return m_sAnswer; }
  std::string AskSaveFileName(const std::string&) override { return m_sAnswer; }
  std::string m_sAnswer;

 private:
  TFileChooser* m_pPrevious;
};

// Makes a fresh folder the current one and the start directory; the
// settings are read from it with the online queries off. The previous
// current folder and every setting as found come back at the end, and the
// fresh one is removed.
class TWindowTestFolder {
 public:
  explicit TWindowTestFolder(const std::string& name);
  ~TWindowTestFolder();
  const std::filesystem::path& Path() const { return m_Path; }

 private:
  TScopedSettings m_Settings;
  std::filesystem::path m_Path;
  std::filesystem::path m_Previous;
};

// Forgets the open file and the shown problem, so that every test starts
// without them.
void ResetOpenFile();

// Forgets what a session of the window keeps beside the open file: the
// history of visited problems, the last Find's result, the undo and redo
// lists, the window's shown state (the flipped board, the figure in hand,
// the selection, the panel's tab) and Qt's catalogue of a language the
// settings did not choose. Every test folder starts and ends with it, so
// that no test sees what another left.
void ResetSessionState();

// Runs the events until the condition holds; false after ten seconds.
bool WaitFor(const std::function<bool()>& done);

// A main window on a test folder of its own, started by the loader on the
// command line given, with prompts that record and a clock the test moves.
class StartedWindowTest : public testing::Test {
 protected:
  explicit StartedWindowTest(const std::string& folder) : m_Folder(folder) {}
  void Open(const std::string& commandLine);
  // A box showed a text that holds this one.
  bool Shows(const std::string& text) const;
  // The centre of a square of the board as shown.
  static QPoint At(int square);

  TWindowTestFolder m_Folder;
  TFakePrompts m_Prompts;
  TManualClock m_Clock;
  UiBridge m_Bridge;
  std::unique_ptr<MainWindow> m_pWindow;
  std::unique_ptr<StartupLoader> m_pLoader;
};
