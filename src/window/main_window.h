#pragma once
// The main window: the board view in a frame that zooms it, the menus (their
// commands are added by the command table), the tray icon, the window and
// tray icon animation of a running engine, the solving clocks, the watch of
// the open file with its reload offer, and the close sequence.

#include <QMainWindow>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "problems/variants/variant.h"
#include "view/command_table.h"
#include "view/ui_state.h"
#include "view/variants/move_list_variants.h"

class BoardFrame;
class BoardView;
class UiBridge;
class QAction;
class QMenu;

// What a command does; the id is the one that reached the dispatch, after
// its twins were folded into it.
using TCommandHandler = std::function<void(uint16_t id)>;

class MainWindow final : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(UiBridge& bridge, QWidget* parent = nullptr);
  ~MainWindow() override;

  BoardView& Board() { return *m_pBoard; }

  // Flips the enlarged progress panel and resizes; with bToggle false only
  // follows the stipulation while enlarged. True when the size changed.
  bool UpdateMainWindowHeight(bool bToggle);
  // Sizes the window around the layout at the board's zoom, shrinking the
  // zoom where the screen's work area is too small for it; a maximised or
  // full-screen window is left as it is.
  void FitMainWindow();
  // After the layout grew or shrank (the enlarged progress panel): the
  // window grows or shrinks around it where the screen has the room; where
  // it has not, the window keeps its size and the board's zoom gives the
  // layout its room.
  void FitAroundLayout();
  // The window is at least as wide as its menu bar's titles, so that none
  // stands behind the overflow button, wherever the screen's work area has
  // the room (the titles change with the language).
  void KeepMenuBarInView();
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
  // A regression-test thread was started and is not joined yet
  // (commands/command_dispatch.cpp).
  bool HoldsRegressionTestThread() const;

  // The one dispatch of every command (commands/command_dispatch.cpp): menus,
  // shortcuts, context menus, child controls and the other parts of the
  // program. Ids without a handler, and those of greyed items, do nothing.
  void OnCommand(uint16_t id);
  // Gives a command its handler, replacing one set before
  // (commands/command_dispatch.cpp).
  void SetCommandHandler(uint16_t id, TCommandHandler handler);
  // The menus in the current language and the enabled and checked states
  // of every item, from the state of the program now (menus.cpp).
  void RefreshMenuAndToolbarState();
  // The item of a command in the menu bar (else in a context menu; menus.cpp);
  // null when no menu holds it. The menus of the window by kind.
  QAction* Action(uint16_t id) const;
  std::vector<QAction*> Actions(uint16_t id) const;
  QMenu* Menu(TMenu menu) const;
  // Shows a context menu at a point of the board's layout (menus.cpp).
  void PopupContextMenu(TMenu menu, const QPoint& at);

  // The description editor over the title band (editors.cpp): Enter or the
  // focus leaving commits (an edit is recorded for undo only when the text
  // changed), Escape takes the text back. The keyboard's shortcuts rest
  // meanwhile.
  void OpenDescriptionEditor();
  void CommitDescriptionEdit(bool bCancel);
  bool IsDescriptionEditorOpen() const { return m_pDescriptionEditor != nullptr; }
  class QLineEdit* DescriptionEditor() const { return m_pDescriptionEditor; }
  // The box of the problems of the file over the problem number (editors.cpp;
  // bWide: with their stipulations and descriptions); choosing one goes there.
  void OpenProblemSelectionCombo(bool bWide);
  void CloseProblemListBox();
  class QComboBox* ProblemListBox() const { return m_pProblemList; }
  // Shows the tooltip of the tool under a point of the view; false when
  // none is there or its tooltip is silent now (tooltips.cpp).
  bool ShowToolTip(const QPoint& at, const QPoint& globalAt);
  // A tooltip's text in the current language: the English or Ukrainian
  // title above the Polish body (tooltips.cpp).
  static QString ToolTipText(const TLangText& text);

  // ---- The comment editor (editors.cpp), the tag and variant-name boxes, the
  // branch menu (in_place_boxes.cpp) ----
  // Commits the open editors and closes the open boxes, before anything
  // else acts on the problem (editors.cpp).
  void CloseInPlaceEditors();
  // An editor or a box of these is open; it takes its Esc and Enter first.
  bool IsInPlaceEditorOpen() const;
  // The comment editor below the board over a move of a saved variant:
  // Enter or the focus leaving commits (recorded for undo only when the
  // variants changed), Escape takes the comment back.
  void OpenCommentEditor(const TVariantMoveRef& move);
  void CommitCommentEdit(bool bCancel);
  class QLineEdit* CommentEditor() const { return m_pCommentEditor; }
  // The comment of the last move made, when it belongs to a variant.
  void AddCommentToMove();
  // The move list's comment menu for a variant move (command 290 then
  // edits its comment); without one, the note that only moves of variants
  // take comments.
  void OpenCommentMenu(std::optional<TVariantMoveRef> move, const QPoint& at);
  const std::optional<TVariantMoveRef>& CommentMenuMove() const { return m_CommentMenuMove; }
  // The tag box over the tools: Enter adds the tag typed or chosen (with
  // bRemove removes one of the problem's); Escape or the focus leaving
  // closes it.
  void OpenTagCombo(bool bRemove);
  void CloseTagBox();
  class QComboBox* TagBox() const { return m_pTagBox; }
  // The variant-name box: Enter does with the name what the mode says;
  // Escape closes it.
  enum class TVariantNameMode : uint8_t { SaveAs, Show, Animate, Remove, Rename };
  void OpenVariantNameCombo(TVariantNameMode mode);
  void CloseVariantNameBox();
  class QComboBox* VariantNameBox() const { return m_pVariantNameBox; }
  // The branch menu of a marker of the move list; its items are commands
  // 1900 and on.
  void PopupBranchMenu(std::vector<TBranchMenuItem> items, const QPoint& at);
  const std::vector<TBranchMenuItem>& BranchMenuItems() const { return m_vBranchMenu; }
  void ShowBranchMenuItem(size_t index);
  // Creates the check box on the first call; shows or hides it
  // (in_place_boxes.cpp).
  void UpdateRemainingMovesBox(bool bShown);
  // The check box of the progress panel that numbers the current line by
  // the moves left; shown while the engine works.
  class QCheckBox* RemainingMovesBox() const { return m_pRemainingMovesBox; }

 protected:
  // The in-place editors' keys, the board's tooltips and the keys the
  // system hands to the window (editors.cpp).
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Watches the keys where the system hands them to the window, before the
  // widget with the focus sees them.
  void showEvent(class QShowEvent* event) override;

 public:

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // The menus (BuildMenus, AddCommandAction, BuildMenusForLanguage,
  // RetextMenus, PriorityItem, MarkAffinityItems: menus.cpp), the window's
  // own commands (AddWindowCommands: commands/command_dispatch.cpp) and the
  // shortcuts' rest (SetShortcutsActive: editors.cpp); the rest in
  // main_window.cpp.
  void BuildMenus();
  // Every menu of the window fits its screen: it scrolls where it is taller,
  // its longest texts end in "..." where it is wider.
  void UseMenuStyle(class QMenu* menu);
  void ConnectMouse();
  void SetShortcutsActive(bool bActive);
  void AddCommandAction(const TCommandRow& row, QMenu* menu);
  void AddWindowCommands();
  void BuildMenusForLanguage();
  void RetextMenus(int language);
  int PriorityItem() const;
  // Checks the processor items of the process's affinity mask, as the
  // system holds it now (taskset, a container's CPU set, the menu itself).
  void MarkAffinityItems();
  void OnRedrawRequested(int areas);
  void OnSolvingClock(int problemId, bool bOn);
  void OnIconAnimation(int state);
  void ShowFromTray();
  void ShowScalingWarningOnce();
  // The window manager's frame around the shown window; none before it
  // framed it.
  QMargins FrameMargins() const;
  // Waits for the regression-test thread, which has ended its walk
  // (commands/command_dispatch.cpp).
  void JoinRegressionTest();
  // Esc handed to the window stops a running search, wherever the window's
  // focus is (commands/command_dispatch.cpp).
  void StopOnEscape(const class QKeyEvent& key);

  UiBridge& m_Bridge;
  BoardView* m_pBoard;
  BoardFrame* m_pFrame;  // the client area that zooms the board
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
  bool m_bClosing = false;  // the close waits for the engine
  QMargins m_FittedFrame;   // the frame the last fit counted

  std::map<uint16_t, TCommandHandler> m_mapHandlers;
  std::map<uint16_t, std::vector<QAction*>> m_mapActions;
  std::vector<QAction*> m_vRowActions;  // by row of the command table; null for a separator
  std::map<TMenu, QMenu*> m_mapMenus;
  class QStyle* m_pMenuStyle = nullptr;
  TUiState m_UiState;  // of the last refresh: the tooltips that speak
  class QLineEdit* m_pDescriptionEditor = nullptr;
  class QComboBox* m_pProblemList = nullptr;
  std::string m_sDescriptionBeforeEdit;
  std::map<QAction*, QList<QKeySequence>> m_mapRestingShortcuts;
  // The comment editor, the name boxes and the branch menu (in_place_boxes.cpp;
  // RestShortcutsWhileEditing in editors.cpp, MoveListToolTip in tooltips.cpp).
  void RestShortcutsWhileEditing();
  // Runs the action once the open widget's present event is handled, unless
  // the widget was closed meanwhile: the action may ask, and closing deletes
  // the widget, which must not be in the middle of its own event handling.
  template <class TWidget>
  void AfterItsEvent(TWidget* const& open, std::function<void()> action) {
    QMetaObject::invokeMethod(
        this,
        [&open, widget = open, action = std::move(action)] {
          if (open == widget) action();
        },
        Qt::QueuedConnection);
  }
  // Forgets an open in-place editor or box first (closing it moves the
  // focus, which may close it again), then hides and deletes it; false
  // when none was open.
  template <class TWidget>
  bool Dismiss(TWidget*& widget) {
    TWidget* closing = std::exchange(widget, nullptr);
    if (!closing) return false;
    closing->hide();
    closing->deleteLater();
    RestShortcutsWhileEditing();
    return true;
  }
  bool FilterNameBoxEvent(QObject* watched, QEvent* event);
  std::optional<QString> MoveListToolTip(const QPoint& at) const;
  void OpenNameBox(class QComboBox*& slot, int top, const QString& text, const std::vector<std::string>& items,
                   void (MainWindow::*apply)());
  void ApplyTag();
  void ApplyVariantName();
  class QLineEdit* m_pCommentEditor = nullptr;
  std::optional<TVariantMoveRef> m_CommentMove;  // the move being commented
  std::optional<TVariantMoveRef> m_CommentMenuMove;
  std::string m_sCommentBeforeEdit;
  bool m_bCommentHadBracket = false;
  std::map<std::string, TVariant> m_mapVariantsBeforeComment;
  class QComboBox* m_pTagBox = nullptr;
  bool m_bTagBoxRemoves = false;
  class QComboBox* m_pVariantNameBox = nullptr;
  TVariantNameMode m_VariantNameMode = TVariantNameMode::SaveAs;
  std::string m_sRenamedVariant;
  std::vector<TBranchMenuItem> m_vBranchMenu;
  class QMenu* m_pBranchMenu = nullptr;
  class QCheckBox* m_pRemainingMovesBox = nullptr;
  int m_nAppliedLanguage = 0;
  bool m_bFirstMenuBuild = true;
};

// The handlers the other areas of the window add to the dispatch, one place
// for each (window/commands/command_plugins.cpp).
void AddPlugInCommands(MainWindow& window);

// The program's icons: idle, running (animated through eight frames), paused.
QIcon ProgramIcon();
QIcon AnimationFrameIcon(int frame);
QIcon PausedIcon();
