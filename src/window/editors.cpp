// The in-place editors and boxes of the main window: the description of the
// current problem over the title band, the comment of a variant's move below
// the board, and the list of the file's problems.

#include <QAbstractListModel>
#include <QAction>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QToolTip>
#include <QWindow>

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "view/view_state.h"
#include "window/board/board_view.h"
#include "window/commands/file_commands.h"
#include "window/commands/navigation.h"
#include "window/dialogs/prompts.h"
#include "window/main_window.h"

namespace {

constexpr int EDITOR_MAX_WIDTH = 490;
constexpr int EDITOR_MIN_HEIGHT = 20;
const TRect COMMENT_EDITOR = SetRectXYWH(50, 470, 570, 23);

// Both maps are sorted by name, so walking them side by side pairs equal names. The sizes have to
// be compared first: std::equal is given no end for b, and with two variants in a and one in b it
// would read past b.
bool SameVariants(const std::map<std::string, TVariant>& a, const std::map<std::string, TVariant>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
           return x.first == y.first && x.second.EqualTexts(y.second, true);
         });
}

void TellCommentsBelongToVariants() {
  CurrentPrompts().Show(InformationCaption(),
                        SelectLangText("Komentarze można dodawać tylko do ruchów należących do wariantu",
                                       "You can add comments only to moves that belong to a variant",
                                       "Коментарі можна додавати лише до ходів, що належать до варіанта"),
                        TMessageButtons::Ok, TPromptIcon::Information);
}

bool IsEscape(QEvent* event) {
  return event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

// The problems of the open file as the rows of the problem list: the ids
// are taken when the list opens, the rows reach the view a batch at a time
// as it scrolls, and a row's text is read from its problem when it is first
// shown, so that a file of many problems opens its list at once.
class TProblemListModel final : public QAbstractListModel {
 public:
  TProblemListModel(bool bWide, int32_t current, QObject* parent) : QAbstractListModel(parent), m_bWide(bWide) {
    m_vIds.reserve(g_ProblemFile.m_mapProblems.size());
    for (const auto& entry : g_ProblemFile.m_mapProblems)
      if (entry.first != SCRATCH_PROBLEM_ID) m_vIds.push_back(entry.first);
    m_vTexts.resize(m_vIds.size());
    // The scratch problem was left out above, so when it is the current one no row matches and
    // m_nCurrentRow becomes -1. lower_bound relies on the ids being in ascending order, which the
    // map's iteration has to deliver.
    const auto it = std::lower_bound(m_vIds.begin(), m_vIds.end(), current);
    m_nCurrentRow = it != m_vIds.end() && *it == current ? int(it - m_vIds.begin()) : -1;
    // The current row has to be among the fetched ones, or the box could not select it. With 600
    // problems and the current one in row 300 this gives 301 + 256 = 557 rows; with no current
    // row, 0 + 256.
    m_nFetched = std::min(int(m_vIds.size()), std::max(m_nCurrentRow + 1, 0) + BATCH);
  }
  int CurrentRow() const { return m_nCurrentRow; }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_nFetched; }
  bool canFetchMore(const QModelIndex& parent) const override {
    return !parent.isValid() && m_nFetched < int(m_vIds.size());
  }
  void fetchMore(const QModelIndex& parent) override {
    if (!canFetchMore(parent)) return;
    // With 557 of 600 rows fetched, min(256, 43) gives 43, announced as rows 557 to 599, the last
    // one included. The count changes between beginInsertRows and endInsertRows, as Qt requires
    // for views to stay in step.
    const int more = std::min(BATCH, int(m_vIds.size()) - m_nFetched);
    beginInsertRows({}, m_nFetched, m_nFetched + more - 1);
    m_nFetched += more;
    endInsertRows();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= m_nFetched) return {};
    const int32_t id = m_vIds[size_t(index.row())];
    // QComboBox::itemData() asks for this role by default, which is how the box's activated
    // handler gets the id back from a row.
    if (role == Qt::UserRole) return id;
    if (role != Qt::DisplayRole) return {};
    QString& text = m_vTexts[size_t(index.row())];
    // An empty text means not built yet: Line starts with the id, so it never returns an empty
    // string. The cache is mutable because data() is const.
    if (text.isEmpty()) text = Line(id);
    return text;
  }

 private:
  static constexpr int BATCH = 256;
  static constexpr size_t MAX_DESCRIPTION = 1000;

  QString Line(int32_t id) const {
    QString line = QString::number(id);
    if (!m_bWide) return line;
    const auto entry = g_ProblemFile.m_mapProblems.find(id);
    if (entry == g_ProblemFile.m_mapProblems.end()) return line;
    try {
      std::unique_ptr<TProblem> scratch;
      const TProblem& problem = entry->second.Peek(scratch);
      // Plies become full moves, rounded up: 3 plies give (3 + 1) / 2 = 2, and 4 plies give 5 / 2
      // = 2.
      line += ". #" + QString::number((problem.m_nPlies + 1) / 2) + " " +
              QString::fromStdString(problem.m_wsDescription.substr(0, MAX_DESCRIPTION));
    } catch (...) {
      // A problem that cannot be read shows its number alone.
    }
    return line;
  }

  bool m_bWide;
  std::vector<int32_t> m_vIds;
  mutable std::vector<QString> m_vTexts;
  int m_nCurrentRow = -1;
  int m_nFetched = 0;
};

}  // namespace

void MainWindow::CloseInPlaceEditors() {
  // False means keep: the text typed so far stays in the problem, and a changed one becomes an
  // undo step.
  CommitDescriptionEdit(false);
  CommitCommentEdit(false);
  CloseProblemListBox();
  CloseTagBox();
  CloseVariantNameBox();
}

bool MainWindow::IsInPlaceEditorOpen() const {
  return m_pDescriptionEditor || m_pCommentEditor || m_pProblemList || m_pTagBox || m_pVariantNameBox;
}

// The keyboard's shortcuts rest while any editor or name box is open.
void MainWindow::RestShortcutsWhileEditing() {
  SetShortcutsActive(!m_pDescriptionEditor && !m_pCommentEditor && !m_pTagBox && !m_pVariantNameBox);
}

void MainWindow::SetShortcutsActive(bool bActive) {
  // A second call with false changes nothing: the actions already at rest have no shortcuts and
  // are passed over, so the saved keys are not overwritten by empty ones. The same test covers an
  // action listed under two ids.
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
  // The two loops fit the editor around the middle of the description area. A width of 600 loses
  // 20 a pass and ends at 480, the first value not above 490; a height of 17 grows by 2 a pass and
  // ends at 21.
  TRect area = m_pBoard->DescriptionArea();
  while (area.right - area.left > EDITOR_MAX_WIDTH) area.left += 10, area.right -= 10;
  while (area.bottom - area.top < EDITOR_MIN_HEIGHT) --area.top, ++area.bottom;
  // Typing writes straight into the problem, so the old text is kept here for Escape and for the
  // undo step.
  m_sDescriptionBeforeEdit = problem->m_wsDescription;
  m_pDescriptionEditor = new QLineEdit(QString::fromStdString(problem->m_wsDescription), m_pBoard);
  m_pBoard->PlaceOverLayout(m_pDescriptionEditor,
                            QRect(area.left, area.top + 3, area.right - area.left, area.bottom - area.top - 6));
  m_pDescriptionEditor->installEventFilter(this);
  connect(m_pDescriptionEditor, &QLineEdit::textEdited, this, [](const QString& text) {
    if (TProblem* shown = CurrentProblem()) shown->m_wsDescription = text.toStdString();
    CurrentHost().RefreshCommands();
  });
  connect(m_pDescriptionEditor, &QLineEdit::returnPressed, this, [this] { CommitDescriptionEdit(false); });
  // Return emits returnPressed and then editingFinished, while leaving the field emits the latter
  // alone. Whichever comes first commits; the disconnect in CommitDescriptionEdit stops the
  // second.
  connect(m_pDescriptionEditor, &QLineEdit::editingFinished, this, [this] { CommitDescriptionEdit(false); });
  RestShortcutsWhileEditing();
  m_pDescriptionEditor->show();
  m_pDescriptionEditor->setFocus();
}

void MainWindow::CommitDescriptionEdit(bool bCancel) {
  if (m_pDescriptionEditor) m_pDescriptionEditor->disconnect(this);  // its focus leaving must not close the next
  if (!Dismiss(m_pDescriptionEditor)) return;
  TProblem* problem = CurrentProblem();
  if (!problem) return;
  if (bCancel) {
    problem->m_wsDescription = m_sDescriptionBeforeEdit;
  } else if (problem->m_wsDescription != m_sDescriptionBeforeEdit && problem->GetStartChessboard()) {
    // The problem already holds the new text, so the snapshot is given the old one. The undone
    // steps no longer fit after a new change, hence the cleared redo; an unchanged text leaves
    // both histories alone.
    g_dqRedoHistory.clear();
    PushUndoSnapshotWithText(*problem->GetStartChessboard(), m_sDescriptionBeforeEdit);
  }
  RefreshMenuAndToolbarState();
  m_pBoard->update();
}

void MainWindow::AddCommentToMove() {
  TProblem* problem = CurrentProblem();
  TChessboard* shown = g_pCurrentChessboard.load();
  // The start position has no move leading to it. Turning it away here also ensures that the loop
  // below counts at least one, so that played - 1 cannot wrap: three moves from the start give
  // played = 3 and move index 2.
  if (!problem || !shown || shown == problem->GetStartChessboard()) return;
  size_t played = 0;
  for (const TChessboard* at = shown; at && at != problem->GetStartChessboard(); at = at->m_pParent) ++played;
  if (const std::optional<TVariantMoveRef> move = FindCommentableMove(*problem, shown, played - 1))
    OpenCommentEditor(*move);
  else
    TellCommentsBelongToVariants();
}

void MainWindow::OpenCommentMenu(std::optional<TVariantMoveRef> move, const QPoint& at) {
  if (!move) {
    TellCommentsBelongToVariants();
    return;
  }
  m_CommentMenuMove = std::move(move);
  PopupContextMenu(TMenu::CommentContext, at);
}

void MainWindow::OpenCommentEditor(const TVariantMoveRef& move) {
  TProblem* problem = CurrentProblem();
  if (m_pCommentEditor || !problem) return;
  const auto variant = problem->m_mapVariants.find(move.m_sVariant);
  if (variant == problem->m_mapVariants.end() || move.m_nMove >= variant->second.m_vMoves.size()) return;
  m_CommentMove = move;
  m_sCommentBeforeEdit = variant->second.m_vMoves[move.m_nMove].m_wsComment;
  // Typing stores the comment in the problem at once, so this copy of all variants is what
  // CommitCommentEdit compares with and hands to the undo snapshot.
  m_mapVariantsBeforeComment = problem->m_mapVariants;
  m_pCommentEditor = new QLineEdit(QString::fromStdString(m_sCommentBeforeEdit), m_pBoard);
  m_pBoard->PlaceOverLayout(m_pCommentEditor,
                            QRect(COMMENT_EDITOR.left, COMMENT_EDITOR.top, COMMENT_EDITOR.right - COMMENT_EDITOR.left + 1,
                                  COMMENT_EDITOR.bottom - COMMENT_EDITOR.top + 1));
  m_pCommentEditor->installEventFilter(this);
  connect(m_pCommentEditor, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (TProblem* shown = CurrentProblem(); shown && m_CommentMove)
      m_bCommentHadBracket = StoreMoveComment(*shown, *m_CommentMove, text.toStdString());
    CurrentHost().RefreshCommands();
  });
  connect(m_pCommentEditor, &QLineEdit::editingFinished, this,
          [this] { AfterItsEvent(m_pCommentEditor, [this] { CommitCommentEdit(false); }); });
  m_bCommentHadBracket = false;
  RestShortcutsWhileEditing();
  m_pCommentEditor->show();
  m_pCommentEditor->setFocus();
}

void MainWindow::CommitCommentEdit(bool bCancel) {
  if (!Dismiss(m_pCommentEditor)) return;
  TProblem* problem = CurrentProblem();
  // Taking the move out clears the member, so a later commit cannot write to it again. Cancel puts
  // back this one comment and makes no undo step.
  const std::optional<TVariantMoveRef> move = std::exchange(m_CommentMove, std::nullopt);
  if (problem && move && bCancel) {
    StoreMoveComment(*problem, *move, m_sCommentBeforeEdit);
  } else if (problem && !SameVariants(problem->m_mapVariants, m_mapVariantsBeforeComment) &&
             problem->GetStartChessboard()) {
    g_dqRedoHistory.clear();
    PushUndoSnapshotWithVariants(*problem->GetStartChessboard(), m_mapVariantsBeforeComment);
  }
  m_mapVariantsBeforeComment.clear();
  // The menus and the board are refreshed first, since the message below can hold this method up
  // until the user answers it.
  RefreshMenuAndToolbarState();
  m_pBoard->update();
  // The bracket closes a comment in the problem file; the message exists
  // in Polish only.
  if (std::exchange(m_bCommentHadBracket, false))
    CurrentPrompts().Show(InformationCaption(), "Komentarze nie mogą zawierać znaku ']'", TMessageButtons::Ok,
                          TPromptIcon::Information);
}

void MainWindow::OpenProblemSelectionCombo(bool bWide) {
  if (m_pProblemList || !CurrentProblem() || AskToSaveChanges(false) != TSaveAnswer::GoOn) return;
  const TRect number = m_pBoard->ProblemNumberArea();
  // A largest id of 1234 has 4 digits, so the narrow box needs (5 * 4 + 10) * 2 = 60; it takes the
  // width of the number area when that is greater. An id below 1 is counted as one digit.
  const int digits = int(std::to_string(std::max(GetLargestProblemId(), 1)).size());
  const int estimate = (5 * digits + 10) * 2 + (bWide ? 250 : 0);
  auto* box = new QComboBox(m_pBoard);
  if (bWide)
    m_pBoard->PlaceOverLayout(box, QRect(400, number.top + 27, 634 - 400, 24));
  else
    m_pBoard->PlaceOverLayout(box, QRect(number.left, number.top + 2, std::max(number.right - number.left, estimate), 24));
  // The width is set above: the box does not measure its rows, and the
  // list measures one row for all.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  if (auto* view = qobject_cast<QListView*>(box->view())) view->setUniformItemSizes(true);
  // A list that drops down under the box, as many rows tall as the box
  // shows, rather than a popup as tall as the screen that the style would
  // size by the text of every row.
  box->setStyleSheet("QComboBox { combobox-popup: 0; }");
  box->setMaxVisibleItems(20);
  auto* model = new TProblemListModel(bWide, CurrentProblem()->GetId(), box);
  box->setModel(model);
  if (model->CurrentRow() >= 0) box->setCurrentIndex(model->CurrentRow());
  // The list is as wide as the current problem's line needs, within the
  // window's width; longer lines end in an ellipsis.
  constexpr int LIST_MARGIN = 40;
  const int wanted = box->fontMetrics().horizontalAdvance(box->currentText()) + LIST_MARGIN;
  box->view()->setTextElideMode(Qt::ElideRight);
  // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
  // allow. With a box of 234 and a board of 640 the bounds are 234 and 600: a wanted 700 becomes
  // 600, and 100 becomes 234.
  box->view()->setMinimumWidth(std::clamp(wanted, box->width(), std::max(box->width(), m_pBoard->width() - 40)));
  m_pProblemList = box;
  box->installEventFilter(this);
  connect(box, &QComboBox::activated, this, [this](int index) {
    // The id is read while the box and its model are still there; the navigation then runs with
    // the list closed.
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
  if (Dismiss(m_pProblemList)) m_pBoard->update();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // Seen before the focus widget, and left to go on to it.
  if (watched == windowHandle() && IsEscape(event)) StopOnEscape(*static_cast<QKeyEvent*>(event));
  if (watched == m_pProblemList && IsEscape(event)) {
    CloseProblemListBox();
    return true;
  }
  if (watched == m_pBoard && event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    // The lookup takes layout coordinates, the tip itself screen coordinates. A spot without a tip
    // hides the one left from before.
    if (!ShowToolTip(m_pBoard->ToLayout(help->pos()), help->globalPos())) QToolTip::hideText();
    return true;
  }
  if (watched == m_pDescriptionEditor && IsEscape(event)) {
    CommitDescriptionEdit(true);
    return true;
  }
  if (watched == m_pCommentEditor && IsEscape(event)) {
    AfterItsEvent(m_pCommentEditor, [this] { CommitCommentEdit(true); });
    return true;
  }
  if (FilterNameBoxEvent(watched, event)) return true;
  return QMainWindow::eventFilter(watched, event);
}
