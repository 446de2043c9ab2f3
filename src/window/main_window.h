#pragma once
// The main window: the board view in a frame of fixed size, the menus (their
// commands are added by the command table), the tray icon, the window and
// tray icon animation of a running engine, the solving clocks, the watch of
// the open file with its reload offer, and the close sequence.

#include <QMainWindow>
#include <QSystemTrayIcon>
#include <QTimer>
#include <map>
#include <memory>

class BoardView;
class UiBridge;
class QAction;

class MainWindow final : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(UiBridge& bridge, QWidget* parent = nullptr);
  ~MainWindow() override;

  BoardView& Board() { return *m_pBoard; }

  // Flips the enlarged progress panel and resizes; with bToggle false only
  // follows the stipulation while enlarged. True when the size changed.
  bool UpdateMainWindowHeight(bool bToggle);
  // Adds the tray icon when missing and hides the window; false, having
  // said so, when there is no tray.
  bool SetTrayIcon();
  // Takes the open file's outside change when no engine thread runs; offers
  // to reload it.
  void PollOpenFileChange();
  // Re-reads the open file; a file that cannot be read keeps the problems.
  void ReloadOpenProblemFile();
  // The window title: "Corvanel 8.0" and the open file's name.
  void SetMainWindowTitle();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildMenus();
  void OnRedrawRequested(int areas);
  void OnSolvingClock(int problemId, bool bOn);
  void OnIconAnimation(int state);
  void ShowFromTray();
  void ShowScalingWarningOnce();

  UiBridge& m_Bridge;
  BoardView* m_pBoard;
  std::unique_ptr<QSystemTrayIcon> m_pTray;
  std::map<int, std::unique_ptr<QTimer>> m_mapClockTimers;
  QTimer m_IconTimer;
  QTimer m_ChangePoll;
  int m_nIconFrame = 0;
  int m_nIconUsers = 0;
  int m_nIconPaused = 0;
  bool m_bScalingWarningShown = false;
  bool m_bReloadOffered = false;
  bool m_bResumeQueued = false;
};

// The program's icons: idle, running (animated through eight frames), paused.
QIcon ProgramIcon();
QIcon AnimationFrameIcon(int frame);
QIcon PausedIcon();
