#pragma once
// The start-up loader: reads the problem file on a thread of its own while
// the start screen shows the problems read so far, then, on the window's
// thread, shows the first problem, builds the status text and hands the
// window over to the user, at least a second after the start when the
// program was started without a file.

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/thread.h"

class MainWindow;

// "Number of chess problems in this file: N", after the second-instance
// warning when the settings ask for it.
std::string FileInfoText();
// The default problem file: "myChessProblems.cp" in the start directory.
std::filesystem::path DefaultProblemFilePath();

class StartupLoader final : public QObject {
  Q_OBJECT

 public:
  // commandLine: the path named on the command line, empty for none.
  StartupLoader(MainWindow& window, std::string commandLine, const TClock& clock = SystemClock());
  ~StartupLoader() override;
  void Start();
  bool IsFinished() const { return m_bFinished; }

 signals:
  void finished();

 private:
  void ReadOnWorker();
  void FinishOnWindowThread();
  void HandOver();

  MainWindow& m_Window;
  std::string m_sCommandLine;
  std::string m_sPath;
  std::string m_sError;
  const TClock& m_Clock;
  uint64_t m_nStartMs = 0;
  QTimer m_LoadingTimer;
  std::unique_ptr<TThread> m_pWorker;
  bool m_bFinished = false;
};
