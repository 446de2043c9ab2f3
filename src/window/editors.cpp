// The in-place editors and boxes of the main window: the description of the
// current problem over the title band, and the list of the file's problems.

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>

#include "app/host.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "view/view_state.h"
#include "window/board_view.h"
#include "window/file_commands.h"
#include "window/navigation.h"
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

void MainWindow::OpenProblemSelectionCombo(bool bWide) {
  if (m_pProblemList || !CurrentProblem() || AskToSaveChanges(false) != TSaveAnswer::GoOn) return;
  constexpr size_t MAX_DESCRIPTION = 1000;
  const TRect number = m_pBoard->ProblemNumberArea();
  const int digits = int(std::to_string(std::max(GetLargestProblemId(), 1)).size());
  const int estimate = (5 * digits + 10) * 2 + (bWide ? 250 : 0);
  auto* box = new QComboBox(m_pBoard);
  if (bWide)
    box->setGeometry(400, number.top + 27, 634 - 400, 24);
  else
    box->setGeometry(number.left, number.top + 2, std::max(number.right - number.left, estimate), 24);
  std::unique_ptr<TProblem> scratch;
  const int32_t current = CurrentProblem()->GetId();
  for (const auto& [id, entry] : g_ProblemFile.m_mapProblems) {
    if (id == SCRATCH_PROBLEM_ID) continue;
    QString line = QString::number(id);
    if (bWide) {
      const TProblem& problem = entry.Peek(scratch);
      line += ". #" + QString::number((problem.m_nPlies + 1) / 2) + " " +
              QString::fromStdString(problem.m_wsDescription.substr(0, MAX_DESCRIPTION));
    }
    box->addItem(line, id);
    if (id == current) box->setCurrentIndex(box->count() - 1);
  }
  m_pProblemList = box;
  box->installEventFilter(this);
  connect(box, &QComboBox::activated, this, [this](int index) {
    const int32_t id = m_pProblemList->itemData(index).toInt();
    CloseProblemListBox();
    NavigateToProblem(TNavigation::ById, id);
    RefreshMenuAndToolbarState();
  });
  box->show();
  box->setFocus();
  box->showPopup();
}

void MainWindow::CloseProblemListBox() {
  if (!m_pProblemList) return;
  m_pProblemList->hide();
  m_pProblemList->deleteLater();
  m_pProblemList = nullptr;
  m_pBoard->update();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_pProblemList && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    CloseProblemListBox();
    return true;
  }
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
