// The in-place editors of the main window: the description of the current
// problem over the title band.

#include <QAction>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>

#include "app/host.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "view/view_state.h"
#include "window/board_view.h"
#include "window/main_window.h"

namespace {

constexpr int EDITOR_MAX_WIDTH = 490;
constexpr int EDITOR_MIN_HEIGHT = 20;

}  // namespace

void MainWindow::SetShortcutsActive(bool bActive) {
  if (!bActive) {
    for (const auto& [id, actions] : m_mapActions)
      for (QAction* action : actions)
        if (!action->shortcuts().isEmpty()) {
          m_mapRestingShortcuts[action] = action->shortcuts();
          action->setShortcuts({});
        }
    return;
  }
  for (auto& [action, keys] : m_mapRestingShortcuts) action->setShortcuts(keys);
  m_mapRestingShortcuts.clear();
}

void MainWindow::OpenDescriptionEditor() {
  TProblem* problem = CurrentProblem();
  if (m_pDescriptionEditor || !problem) return;
  TRect area = m_pBoard->DescriptionArea();
  while (area.right - area.left > EDITOR_MAX_WIDTH) area.left += 10, area.right -= 10;
  while (area.bottom - area.top < EDITOR_MIN_HEIGHT) --area.top, ++area.bottom;
  m_sDescriptionBeforeEdit = problem->m_wsDescription;
  m_pDescriptionEditor = new QLineEdit(QString::fromStdString(problem->m_wsDescription), m_pBoard);
  m_pDescriptionEditor->setGeometry(area.left, area.top + 3, area.right - area.left, area.bottom - area.top - 6);
  m_pDescriptionEditor->installEventFilter(this);
  connect(m_pDescriptionEditor, &QLineEdit::textEdited, this, [](const QString& text) {
    if (TProblem* shown = CurrentProblem()) shown->m_wsDescription = text.toStdString();
    CurrentHost().RefreshCommands();
  });
  connect(m_pDescriptionEditor, &QLineEdit::returnPressed, this, [this] { CommitDescriptionEdit(false); });
  connect(m_pDescriptionEditor, &QLineEdit::editingFinished, this, [this] { CommitDescriptionEdit(false); });
  SetShortcutsActive(false);
  m_pDescriptionEditor->show();
  m_pDescriptionEditor->setFocus();
}

void MainWindow::CommitDescriptionEdit(bool bCancel) {
  if (!m_pDescriptionEditor) return;
  QLineEdit* editor = m_pDescriptionEditor;
  m_pDescriptionEditor = nullptr;  // closing moves the focus, which commits again
  editor->hide();
  editor->deleteLater();
  SetShortcutsActive(true);
  TProblem* problem = CurrentProblem();
  if (!problem) return;
  if (bCancel) {
    problem->m_wsDescription = m_sDescriptionBeforeEdit;
  } else if (problem->m_wsDescription != m_sDescriptionBeforeEdit && problem->GetStartChessboard()) {
    g_dqRedoHistory.clear();
    PushUndoSnapshotWithText(*problem->GetStartChessboard(), m_sDescriptionBeforeEdit);
  }
  RefreshMenuAndToolbarState();
  m_pBoard->update();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pBoard && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (!ShowToolTip(help->pos(), help->globalPos())) QToolTip::hideText();
    return true;
  }
  if (watched == m_pDescriptionEditor && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    CommitDescriptionEdit(true);
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}
