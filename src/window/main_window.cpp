#include "window/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <fstream>
#include <iterator>

#include "app/program_log.h"
#include "app/settings.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_control.h"
#include "problems/problem.h"
#include "registers/temporary/register_map.h"
#include "view/progress_panel.h"
#include "view/shown_state.h"
#include "view/startup_checks.h"
#include "view/variants/variant_animation.h"
#include "view/view_state.h"
#include "window/board/board_frame.h"
#include "window/board/board_input.h"
#include "window/board/board_view.h"
#include "window/board/pictures.h"
#include "window/commands/command_plugins.h"
#include "window/commands/exchange_commands.h"
#include "window/commands/file_commands.h"
#include "window/dialogs/prompts.h"
#include "window/exit_traces.h"
#include "window/file_watch.h"
#include "window/loader.h"
#include "window/ui_bridge.h"

namespace {

constexpr int ICON_FRAME_MS = 100;
constexpr int SOLVING_CLOCK_MS = 1000;
constexpr int CHANGE_POLL_MS = 250;
constexpr int ANIMATION_FRAMES = 8;

QPixmap IconPicture(const QColor& ring, double sweepStart, bool bPaused) {
  QPixmap picture(64, 64);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(250, 250, 246));
  painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
  painter.setBrush(DarkSquareColour());
  painter.drawRect(QRectF(12, 12, 20, 20));
  painter.drawRect(QRectF(32, 32, 20, 20));
  painter.setBrush(LightSquareColour());
  painter.drawRect(QRectF(32, 12, 20, 20));
  painter.drawRect(QRectF(12, 32, 20, 20));
  if (sweepStart >= 0 || bPaused) {
    painter.setPen(QPen(ring, 6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(6, 6, 52, 52), int(sweepStart * 16), bPaused ? 360 * 16 : 120 * 16);
  }
  return picture;
}

// A file of blanks, perhaps after the "UTF-8" marker, holds no problem.
bool HoldsNothing(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file.eof() && !file) return false;
  std::string_view rest(text);
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
  const size_t first = rest.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && rest.substr(first).starts_with("UTF-8")) rest.remove_prefix(first + 5);
  return rest.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool IsAnyEngineThreadActive() {
  return g_bEngineThreadProcRunning || EngineThreadProc_AuxMate_pending || EngineThreadProc_BlackMoves_pending ||
         AnimateSolutionMove_pending || g_bRegressionTestsPending || g_bRegressionsTestsProcPending;
}

}  // namespace

QIcon ProgramIcon() { return QIcon(IconPicture(QColor(), -1, false)); }
QIcon AnimationFrameIcon(int frame) {
  return QIcon(IconPicture(QColor(53, 132, 228), 90.0 - 45.0 * (frame % ANIMATION_FRAMES), false));
}
QIcon PausedIcon() { return QIcon(IconPicture(QColor(226, 160, 36), 0, true)); }

MainWindow::MainWindow(UiBridge& bridge, QWidget* parent) : QMainWindow(parent), m_Bridge(bridge) {
  InstallQtChangeWatch();
  m_pBoard = new BoardView;
  m_pFrame = new BoardFrame(m_pBoard, this);
  setCentralWidget(m_pFrame);
  // The board holds the keyboard's focus, so that a menu bar that took it
  // for its keys (after a menu closed by Esc) gives it back: a bar that kept
  // it would take every later Esc, and Esc would stop no search.
  m_pBoard->setFocusPolicy(Qt::ClickFocus);
  m_pBoard->setFocus();
  connect(m_pBoard, &BoardView::layoutSizeChanged, this, &MainWindow::FitAroundLayout);
  setWindowIcon(ProgramIcon());
  BuildMenus();
  AddWindowCommands();
  AddPlugInCommands(*this);
  SetMainWindowTitle();
  connect(&bridge, &UiBridge::redrawRequested, this, &MainWindow::OnRedrawRequested);
  connect(&bridge, &UiBridge::solvingClockRequested, this, &MainWindow::OnSolvingClock);
  connect(&bridge, &UiBridge::iconAnimationRequested, this, &MainWindow::OnIconAnimation);
  connect(&bridge, &UiBridge::solveRequested, this, [](bool bAll, int bruteForce) { StartSolving(bAll, uint8_t(bruteForce)); });
  connect(&bridge, &UiBridge::commandsRefreshRequested, this, &MainWindow::RefreshMenuAndToolbarState);
  connect(m_pBoard, &BoardView::painted, this, [this](bool) {
    ShowScalingWarningOnce();
    // A resumed analysis starts once the window shows its problem.
    if (!g_bWindowReady || !g_bStartSolvingOnNextPaint || m_bResumeQueued) return;
    m_bResumeQueued = true;
    QTimer::singleShot(0, this, [this] {
      m_bResumeQueued = false;
      if (g_bStartSolvingOnNextPaint.exchange(false)) StartSolving(false, BRUTE_FORCE_OFF);
    });
  });
  connect(&m_IconTimer, &QTimer::timeout, this, [this] {
    const QIcon frame = AnimationFrameIcon(m_nIconFrame++);
    setWindowIcon(frame);
    if (m_pTray) m_pTray->setIcon(frame);
  });
  connect(&m_ChangePoll, &QTimer::timeout, this, &MainWindow::PollOpenFileChange);
  ConnectMouse();
  m_pBoard->installEventFilter(this);
  m_ChangePoll.start(CHANGE_POLL_MS);
  // Sized before it is shown: Qt would cap a window without a size at two
  // thirds of the screen.
  FitMainWindow();
}

MainWindow::~MainWindow() = default;

void MainWindow::ConnectMouse() {
  auto keysOf = [](const QMouseEvent* event) {
    return TMouseKeys{.m_bCtrl = bool(event->modifiers() & Qt::ControlModifier),
                      .m_bShift = bool(event->modifiers() & Qt::ShiftModifier)};
  };
  connect(m_pBoard, &BoardView::mousePressed, this, [this, keysOf](QMouseEvent* event) {
    const QPoint at = m_pBoard->ToLayout(event->position());
    CloseInPlaceEditors();
    if (event->button() == Qt::RightButton) {
      if (const std::optional<std::string> link = m_pBoard->LinkAt(at)) {
        SetContextLink(*link);
        PopupContextMenu(TMenu::LinkContext, at);
        return;
      }
    }
    if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) OnButtonPress(at.x(), at.y());
    if (event->button() == Qt::LeftButton) OnLeftButtonDown(at.x(), at.y());
    if (event->button() == Qt::RightButton) OnRightButtonDown(*this, at.x(), at.y(), keysOf(event));
    RefreshMenuAndToolbarState();
    m_pBoard->update();
  });
  connect(m_pBoard, &BoardView::mouseMoved, this, [this](QMouseEvent* event) {
    const QPoint at = m_pBoard->ToLayout(event->position());
    // The progress panel follows the pointer over its line; a drag ends at
    // its edge.
    if (OnProgressPanelHover(at.x(), at.y())) m_pBoard->update();
    if (RectContainsPoint(m_pBoard->ProgressPanelArea(), at.x(), at.y())) return;
    if (ShownState().m_nSelectedSquare == NO_SQUARE_SELECTED) return;
    OnMouseMove(at.x(), at.y());
    m_pBoard->update();
  });
  connect(m_pBoard, &BoardView::mouseReleased, this, [this, keysOf](QMouseEvent* event) {
    if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton) return;
    const QPoint at = m_pBoard->ToLayout(event->position());
    // A description link opens in the browser, unless a drag from the board
    // ends on it.
    if (event->button() == Qt::LeftButton && !DidPressStartOnBoard()) {
      if (const std::optional<std::string> link = m_pBoard->LinkAt(at)) {
        OpenWebAddress(*link);
        return;
      }
    }
    OnBoardClick(*this, at.x(), at.y(), event->button() == Qt::MiddleButton, keysOf(event));
    RefreshMenuAndToolbarState();
    m_pBoard->update();
  });
}

void MainWindow::SetMainWindowTitle() {
  QString title = "Corvanel 8.0";
  if (!g_ProblemFile.m_wsFileName.empty()) title += " - " + QString::fromStdString(g_ProblemFile.m_wsFileName);
  setWindowTitle(title);
}

bool MainWindow::UpdateMainWindowHeight(bool bToggle) {
  if (!bToggle && !m_pBoard->IsProgressPanelEnlarged()) return false;
  m_pBoard->SetProgressPanelEnlarged(bToggle ? !m_pBoard->IsProgressPanelEnlarged() : true);
  return true;
}

void MainWindow::FitMainWindow() {
  if (isMaximized() || isFullScreen()) return;  // the frame follows the size the window manager gave
  const QScreen* shownOn = screen();
  if (!shownOn) return;
  KeepMenuBarInView();
  m_FittedFrame = FrameMargins();
  const TWindowPlace place = PlaceMainWindow({.m_Work = shownOn->availableGeometry(),
                                              .m_Frame = m_FittedFrame,
                                              .m_Layout = m_pBoard->LayoutSize(),
                                              .m_nMenuHeight = menuBar()->sizeHint().height(),
                                              .m_nMinimumWidth = minimumWidth(),
                                              .m_dZoom = m_pBoard->Zoom(),
                                              .m_FrameTopLeft = frameGeometry().topLeft()});
  resize(place.m_Size);
  if (place.m_FrameTopLeft != frameGeometry().topLeft()) move(place.m_FrameTopLeft);
}

void MainWindow::FitAroundLayout() {
  // The fit never raises the zoom beyond the one the window has now, or the
  // one at which its present size holds the new layout: a shorter panel
  // gives the board back the zoom a taller one took.
  const double held = FitZoom(m_pBoard->LayoutSize(), m_pFrame->size());
  if (held > m_pBoard->Zoom()) m_pBoard->SetZoom(held);
  FitMainWindow();
  m_pFrame->Refit();
}

QMargins MainWindow::FrameMargins() const {
  if (!isVisible()) return {};
  const QRect frame = frameGeometry(), inner = geometry();
  return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
          frame.bottom() - inner.bottom()};
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // The window manager frames a window a moment after it is shown: the fit
  // made before the frame was known is made again, frame and all.
  if (FrameMargins() != m_FittedFrame) FitMainWindow();
}

void MainWindow::KeepMenuBarInView() {
  const QScreen* shownOn = screen();
  if (!shownOn) return;
  const int frame = isVisible() ? frameGeometry().width() - geometry().width() : 0;
  // The board beside it zooms to the height; the window is as wide as the
  // bar's titles where the work area holds them, and the board stands in its
  // middle.
  setMinimumWidth(std::min(menuBar()->sizeHint().width(), shownOn->availableGeometry().width() - frame));
}

void MainWindow::OnRedrawRequested(int areas) {
  if (areas & (REDRAW_WINDOW | REDRAW_BOARD)) {
    m_pBoard->UpdateHeight();
    m_pBoard->update();
    return;
  }
  if (areas & (REDRAW_PROGRESS_PANEL | REDRAW_STATUS_LINE)) {
    const TRect panel = m_pBoard->ProgressPanelArea();
    m_pBoard->UpdateLayoutArea(QRect(QPoint(panel.left, panel.top), QPoint(panel.right, panel.bottom)));
  }
}

void MainWindow::OnSolvingClock(int problemId, bool bOn) {
  if (!bOn) {
    m_mapClockTimers.erase(problemId);
    return;
  }
  auto timer = std::make_unique<QTimer>();
  connect(timer.get(), &QTimer::timeout, this, [this, problemId] {
    TickSolvingClock(problemId);
    const TProblem* shown = CurrentProblem();
    if (shown && shown->GetId() == problemId) m_pBoard->UpdateLayoutArea(QRect(427, 92, 67, 37));
  });
  timer->start(SOLVING_CLOCK_MS);
  m_mapClockTimers[problemId] = std::move(timer);
}

void MainWindow::OnIconAnimation(int state) {
  if (state > 0 && state != ICON_ANIMATION_RESUME) state = ICON_ANIMATION_START;
  if (state < 0 && state != ICON_ANIMATION_PAUSE) state = ICON_ANIMATION_STOP;
  if (state == ICON_ANIMATION_RESUME) {
    m_nIconPaused = std::max(0, m_nIconPaused - 1);
    state = ICON_ANIMATION_START;
  } else if (state == ICON_ANIMATION_PAUSE) {
    ++m_nIconPaused;
    state = ICON_ANIMATION_STOP;
  }
  if (state == ICON_ANIMATION_START) {
    if (m_nIconUsers++ == 0) m_IconTimer.start(ICON_FRAME_MS);
    return;
  }
  if (m_nIconUsers == 0 || --m_nIconUsers > 0) return;
  m_IconTimer.stop();
  const QIcon icon = m_nIconPaused > 0 ? PausedIcon() : ProgramIcon();
  setWindowIcon(icon);
  if (m_pTray) m_pTray->setIcon(icon);
}

bool MainWindow::SetTrayIcon() {
  if (!m_pTray) {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
      CurrentPrompts().Show("",
                            SelectLangText("Nie można umieścić ikony w obszarze powiadomień", "Unable to Set Tray Icon",
                                           "Не вдалося додати значок в область сповіщень"),
                            TMessageButtons::Ok, TPromptIcon::Warning);
      return false;
    }
    m_pTray = std::make_unique<QSystemTrayIcon>(windowIcon());
    auto* menu = new QMenu(this);
    UseMenuStyle(menu);
    const int language = g_nLanguageId;
    menu->addAction(FindCommandRow(Cmd::ShowProgram)->m_Label.In(language), this, &MainWindow::ShowFromTray);
    menu->addAction(FindCommandRow(Cmd::CloseProgram)->m_Label.In(language), this, &QWidget::close);
    m_pTray->setContextMenu(menu);
    connect(m_pTray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
      if (reason == QSystemTrayIcon::Trigger) m_pTray->contextMenu()->popup(QCursor::pos());
    });
    m_pTray->show();
  }
  hide();
  return true;
}

void MainWindow::ShowFromTray() {
  m_pTray.reset();
  showNormal();
  activateWindow();
}

void MainWindow::showEvent(QShowEvent* event) {
  // Installed again on every show: a window made anew keeps no filter.
  windowHandle()->installEventFilter(this);
  QMainWindow::showEvent(event);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !(windowState() & Qt::WindowMinimized)) return;
  const uint8_t mode = g_nMinimizeToTray;
  if (mode == MINIMIZE_TO_TRAY_ALWAYS || (mode != MINIMIZE_TO_TRAY_NEVER && m_Bridge.IsControlKeyDown())) {
    // Leave the minimised state first, or the window comes back minimised.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    SetTrayIcon();
  }
}

void MainWindow::ShowScalingWarningOnce() {
  if (!m_pBoard->IsNonStandardScaling() || m_bScalingWarningShown || g_bScalingWarningDismissed) return;
  m_bScalingWarningShown = true;
  QTimer::singleShot(0, this, [] {
    const TMessageAnswer answer = CurrentPrompts().Show(
        InformationCaption(),
        SelectLangText("Wygląda na to, że włączone jest niestandardowe skalowanie ekranu (niestandardowe powiększenie "
                       "wyświetlanych elementów na stosunkowo małych monitorach o wysokiej rozdzielczości, by były "
                       "lepiej widoczne).\n\nNiestandardowe skalowanie może czasem powodować problemy z wyświetlaniem "
                       "w tym programie. Jeśli wystąpią takie problemy, zaleca się przełączenie na standardowe "
                       "skalowanie lub wyłączenie skalowania (zmniejszenie do 100%) w ustawieniach ekranu.\n\nWybierz "
                       "„Nie”, aby ten komunikat więcej się nie pojawiał.",
                       "It looks like non-standard display scaling is on (it is a non-standard enlargement of displayed "
                       "elements on relatively small monitors with high resolution to make them more "
                       "visible).\n\nNon-standard scaling can occasionally cause display problems in this program. If "
                       "you experience such problems, it is recommended to switch to standard scaling or set scaling off "
                       "(reduce to 100%) in display settings.\n\nSelect 'No' to prevent displaying this message again.",
                       "Схоже, увімкнено нестандартне масштабування екрана (нестандартне збільшення елементів на "
                       "порівняно малих моніторах із високою роздільністю, щоб їх було краще видно).\n\nНестандартне "
                       "масштабування іноді спричиняє проблеми з відображенням у цій програмі. Якщо вони виникнуть, "
                       "радимо перейти на стандартне масштабування або вимкнути його (зменшити до 100%) у налаштуваннях "
                       "екрана.\n\nВиберіть «Ні», щоб це повідомлення більше не з'являлося."),
        TMessageButtons::YesNo, TPromptIcon::Information);
    if (answer == TMessageAnswer::No) {
      g_bScalingWarningDismissed = 1;
      SaveScalingWarningDismissed();
    }
  });
}

void MainWindow::PollOpenFileChange() {
  if (m_bReloadOffered || m_bClosing || !g_bWindowReady || IsAnyEngineThreadActive()) return;
  if (!g_ProblemFile.TakeOutsideChange()) return;
  m_bReloadOffered = true;
  if (IsCurrentProblemChanged()) {
    CurrentPrompts().Show(
        InformationCaption(),
        SelectLangText("Otwarty plik został zmieniony przez inny program.\n\nZdecydowanie zaleca się otworzyć go "
                       "ponownie (zamknąć i otworzyć jeszcze raz)\n\nWszystkie niezapisane zmiany zostaną utracone.\n"
                       "Aby je zachować, zaleca się zapisać je do innego pliku (Plik... Zapisz jako).",
                       "The opened file has been changed by an external application.\n\nIt is strongly recommended to "
                       "reopen it (close and open it again)\n\nAny unsaved changes will be lost.\nIf you want to save "
                       "them, it is recommended to save to another file (File... Save As).",
                       "Відкритий файл змінила інша програма.\n\nНаполегливо радимо відкрити його знову (закрити й "
                       "відкрити ще раз)\n\nУсі незбережені зміни буде втрачено.\nЩоб зберегти їх, радимо записати "
                       "їх в інший файл (Файл... Зберегти як)."),
        TMessageButtons::Ok, TPromptIcon::Warning);
  } else if (CurrentPrompts().Show(QuestionCaption(),
                                   SelectLangText("Otwarty plik został zmieniony przez inny program.\n\nZdecydowanie "
                                                  "zaleca się otworzyć go ponownie (zamknąć i otworzyć jeszcze "
                                                  "raz)\n\nCzy wczytać plik ponownie?",
                                                  "The opened file has been changed by an external "
                                                  "application.\n\nIt is strongly recommended to reopen it (close and "
                                                  "open it again)\n\nDo you want to reload the file?",
                                                  "Відкритий файл змінила інша програма.\n\nНаполегливо радимо "
                                                  "відкрити його знову (закрити й відкрити ще раз)\n\nПерезавантажити "
                                                  "файл?"),
                                   TMessageButtons::YesNo, TPromptIcon::Question) == TMessageAnswer::Yes) {
    ReloadOpenProblemFile();
  }
  m_bReloadOffered = false;
}

void MainWindow::ReloadOpenProblemFile() {
  SetStatusText({"Otwieranie pliku...", "Opening file...", "Відкриття файлу..."});
  const std::string path = g_ProblemFile.m_wsPath;
  TProblemFile previous(std::move(g_ProblemFile));
  g_ProblemFile.m_wsPath.clear();
  const std::string empty = SelectLangText("Plik nie może być pusty.", "File cannot be empty.", "Файл не може бути порожнім.");
  try {
    if (HoldsNothing(path)) throw empty;
    ReadProblemFile(path, g_ProblemFile.m_mapProblems, false);
    if (g_ProblemFile.m_mapProblems.empty()) throw empty;
    ++g_nProblemFileGeneration;
    g_ProblemFile.RestartChangeWatch(path);
    g_mapRedoMoves.clear();
    ShowProblem(g_ProblemFile.m_mapProblems.begin());
    SetStatusText(InEveryLanguage(FileInfoText));
  } catch (const std::string& text) {
    g_ProblemFile.Close();
    TProblemFile::MoveIntoOpenFile(previous);
    g_ProblemFile.StartChangeWatch();
    g_CurrentProblemSnapshot.m_wsDescription += ' ';
    CurrentPrompts().Show(ErrorOccurredCaption(), text, TMessageButtons::Ok, TPromptIcon::Warning);
    SetStatusText("");
  }
  m_pBoard->update();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A second close while the first waits for the engine changes nothing.
  if (m_bClosing) {
    event->ignore();
    return;
  }
  // Inside a box's or a dialog's own event loop the close would wait for an
  // engine thread that may wait for that very box: the close comes again
  // from the program's own event loop.
  if (IsInNestedEventLoop()) {
    event->ignore();
    CloseWhenBackInProgramLoop(*this);
    return;
  }
  // Told to end by a signal, the program ends whatever the questions'
  // answers (each got its default).
  if (g_bWindowReady && !QueryCloseMainWindow() && !ArePromptsAnsweredByDefault()) {
    event->ignore();
    return;
  }
  m_bClosing = true;
  // The window takes no input while it waits: no command may start anything.
  setEnabled(false);
  const size_t running = CountRunningProblems();
  const bool bRegression = g_bRegressionTestsPending || g_bRegressionsTestsProcPending;
  StopVariantAnimation();
  // Every engine thread ends before anything is torn down: the waits keep
  // the events running, since the threads show positions through the
  // window's thread until they see the stop.
  WaitWithEventLoop([] {
    StopEveryRunForClose(g_ProblemFile.m_mapProblems);
    return HaveEngineThreadsEnded() && g_bVariantAnimationPending == ANIMATION_NONE;
  });
  // A thread that the wait let go before it ended must not wait for the
  // window's thread, which now waits for it.
  m_Bridge.StopServingEngineCalls();
  JoinRegressionTest();
  g_EngineThreads.JoinAll();
  JoinVariantAnimation();
  // What the engine threads made for their runs they have freed; what is
  // left lives to the end of the process, which frees it faster.
  g_bProgramClosing = true;
  ClearRunningProblems();
  WriteProgramLog("Main window closed (%s)", std::to_string(running) + " search(es) stopped" +
                                                 (bRegression ? ", regression test stopped" : ""));
  m_pTray.reset();
  event->accept();
}
