/*
 * Runs the Find dialog and the searches behind it. The criteria live in g_SearchCriteria: Fill
 * shows them, ReadCriteria writes the fields back, and OnOk then calls RunSearch, which hands a
 * copy to a worker thread and keeps the window alive with a nested event loop. The atomic
 * m_bRunning is shared with the worker; clearing it, by Stop or by closing, is the request to end
 * the search. Results are shown only after the worker has been joined. SearchSimilarPositions uses
 * the same search without a dialog.
 */
#include "window/dialogs/find_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/host.h"
#include "app/settings.h"
#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/text/position_text.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "platform/thread.h"
#include "problems/files/theme_tags.h"
#include "problems/problem.h"
#include "view/dialogs/search_result.h"
#include "view/view_state.h"
#include "window/commands/navigation.h"
#include "window/dialogs/dialog_controls.h"
#include "window/dialogs/dialog_table.h"
#include "window/dialogs/prompts.h"

namespace {

// The search's own stack: a regular expression that the matcher cannot
// take in its flat form recurses per character of a description.
constexpr size_t SEARCH_STACK_BYTES = size_t(64) << 20;

namespace Id = FindDialogControl;

// The integer a range field holds: empty gives the default, else the
// leading integer (0 when there is none).
int ReadDialogInteger(const std::string& text, int defaultValue) {
  // At most 62 bytes are looked at. The clamp keeps the callers' casts to int16_t lossless:
  // "99999" gives 32767, not a wrapped value.
  const std::string trimmed = TrimBlanks(text.substr(0, 62));
  if (trimmed.empty()) return defaultValue;
  return int(std::clamp<long long>(LeadingInteger(trimmed), INT16_MIN, INT16_MAX));
}

void Inform(QWidget* parent, const std::string& text) {
  (void)parent;
  CurrentPrompts().Show(InformationCaption(), text, TMessageButtons::Ok, TPromptIcon::Information);
}

class TWindowNavigator final : public TSearchNavigator {
 public:
  // Leaves id untouched when no problem is shown.
  bool ShownProblemId(int32_t& id) const override {
    const TProblem* problem = CurrentProblem();
    if (!problem) return false;
    id = problem->m_nId;
    return true;
  }
  // A move to a problem found is a visit like any other: the edits of the
  // problem shown are offered for saving first, and the history records it.
  void GoToProblem(int32_t id, const TUserText& statusText) override {
    if (!g_ProblemFile.m_mapProblems.contains(id)) return;
    // A failed navigation still counts when the wanted problem is the one on display, so its
    // status text is set all the same.
    if (!NavigateToProblem(TNavigation::ById, id, true) && (!CurrentProblem() || CurrentProblem()->GetId() != id))
      return;
    SetStatusText(statusText);
    CurrentHost().Redraw(TRedrawArea::Window);
  }
  // The qualification is needed: inside the class the plain name would find this method and not
  // the function above.
  void Inform(const std::string& text) override { ::Inform(nullptr, text); }
  void ClearLineDisplay() override { CurrentHost().Redraw(TRedrawArea::Window); }
};

// The builder names each control by its id in decimal. The result is null for an id without a row,
// and callers use it unchecked, so an id read here must stay in the table.
QLineEdit* EditOf(QWidget& dialog, int id) { return dialog.findChild<QLineEdit*>(QString::number(id)); }

}  // namespace

FindDialog::FindDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(SelectLangText("Znajdź", "Find", "Знайти"));
  // Has to come first: every lookup below, and Fill after them, relies on the controls made here.
  BuildDialog(*this, FindDialogTable());
  m_pTags[0] = findChild<QComboBox*>(QString::number(Id::FirstTag));
  m_pTags[1] = findChild<QComboBox*>(QString::number(Id::SecondTag));
  m_pHeuristics = findChild<QComboBox*>(QString::number(Id::Heuristics));
  m_pProgress = findChild<QLabel*>(QString::number(Id::Progress));
  m_pOk = findChild<QPushButton*>(QString::number(Id::Ok));
  connect(m_pOk, &QPushButton::clicked, this, &FindDialog::OnOk);
  connect(findChild<QPushButton*>(QString::number(Id::Stop)), &QPushButton::clicked, this, &FindDialog::OnStop);
  connect(findChild<QPushButton*>(QString::number(Id::Reset)), &QPushButton::clicked, this, &FindDialog::Reset);

  Fill();
  EditOf(*this, Id::Text)->setFocus();
}

void FindDialog::Fill() {
  const TSearchCriteria& c = g_SearchCriteria;
  EditOf(*this, Id::Text)->setText(QString::fromStdString(c.m_wsText));
  EditOf(*this, Id::FenFilter)->setText(QString::fromStdString(c.m_sFenFilter));
  const auto check = [this](int id, bool bOn) { findChild<QCheckBox*>(QString::number(id))->setChecked(bOn); };
  check(Id::CaseSensitive, c.m_bCaseSensitive);
  check(Id::RegularExpression, c.m_bRegularExpression);
  check(Id::BlackKingOnEdge, c.m_bBlackKingOnEdgeOnly);
  check(Id::UnsolvedOnly, c.m_bUnsolvedOnly);
  check(Id::ForcedSafeMode, c.m_bForcedSafeModeOnly);
  check(Id::IncludeRelaxed, false);
  // A range field at its default stays empty.
  const auto number = [this](int id, int value, int defaultValue) {
    // The counterpart of ReadDialogInteger: a "moves from" of 1 is shown as an empty field, and an
    // empty field is read back as 1.
    EditOf(*this, id)->setText(value == defaultValue ? QString() : QString::number(value));
  };
  number(Id::MovesFrom, c.m_nMovesFrom, 1);
  number(Id::MovesTo, c.m_nMovesTo, MAX_STIPULATION_MOVES);
  const auto& rules = CountRangeRules();
  for (int i = 0; i < MEN_COUNT_KINDS; ++i) {
    number(rules[i].m_nFromControl, c.m_aCounts[i].m_nFrom, rules[i].m_Default.m_nFrom);
    number(rules[i].m_nToControl, c.m_aCounts[i].m_nTo, rules[i].m_Default.m_nTo);
  }
  // The tags come back in the order of the set, not of the lists: a single tag chosen in the
  // second list reappears in the first. A tag missing from AllTags is not found and leaves its
  // list empty.
  auto tag = c.m_setTags.begin();
  for (QComboBox* list : m_pTags) {
    list->clear();
    for (const std::string& name : AllTags) list->addItem(QString::fromStdString(name));
    // Qt makes the first item added to an empty combo box current, so the selection has to be
    // cleared explicitly.
    list->setCurrentIndex(-1);
    list->setEditText({});
    if (tag != c.m_setTags.end()) list->setCurrentIndex(list->findText(QString::fromStdString(*tag++)));
  }
  m_pHeuristics->clear();
  // The entry's value travels as item data, which ReadCriteria takes back for the chosen text. The
  // list starts blank each time, whatever heuristic was searched last.
  for (const THeuristicsEntry& entry : HeuristicsSearchEntries())
    m_pHeuristics->addItem(QString::fromStdString(entry.m_sText), entry.m_nValue);
  m_pHeuristics->setCurrentIndex(-1);
  m_pHeuristics->setEditText({});
}

void FindDialog::Reset() {
  // Moved out before the assignment below replaces the whole object.
  std::set<std::string> tags = std::move(g_SearchCriteria.m_setTags);
  g_SearchCriteria = TSearchCriteria();
  g_SearchCriteria.m_setTags = std::move(tags);  // selected again
  Fill();
}

bool FindDialog::ReadCriteria() {
  // The fields are written straight into the kept criteria, so a refusal further down leaves those
  // already read changed and the later ones as they were.
  TSearchCriteria& c = g_SearchCriteria;
  TWidgetFields fields(*this);
  c.m_wsText = fields.Text(Id::Text).substr(0, 254);
  const std::string fen = TrimBlanks(fields.Text(Id::FenFilter).substr(0, 254));
  // An empty filter is valid and means no filter. An exception from the check counts as an
  // improper code.
  bool bFen = fen.empty();
  if (!bFen) {
    try {
      bFen = IsValidFEN(fen);
    } catch (...) {
    }
  }
  if (!bFen) {
    Inform(this, SelectLangText("Nieprawidłowy kod FEN.", "Improper FEN code.", "Неправильний код FEN."));
    return false;
  }
  c.m_sFenFilter = fen;
  c.m_bCaseSensitive = fields.IsChecked(Id::CaseSensitive);
  c.m_bRegularExpression = fields.IsChecked(Id::RegularExpression);

  // Each range is kept as typed, also when a later one is refused.
  c.m_nMovesFrom = int16_t(ReadDialogInteger(fields.Text(Id::MovesFrom), 1));
  c.m_nMovesTo = int16_t(ReadDialogInteger(fields.Text(Id::MovesTo), MAX_STIPULATION_MOVES));
  const auto& rules = CountRangeRules();
  for (int i = 0; i < MEN_COUNT_KINDS; ++i) {
    c.m_aCounts[i].m_nFrom = int16_t(ReadDialogInteger(fields.Text(rules[i].m_nFromControl), rules[i].m_Default.m_nFrom));
    c.m_aCounts[i].m_nTo = int16_t(ReadDialogInteger(fields.Text(rules[i].m_nToControl), rules[i].m_Default.m_nTo));
  }
  if (const std::string message = CheckSearchRanges(c); !message.empty()) {
    Inform(this, message);
    return false;
  }
  c.m_bBlackKingOnEdgeOnly = fields.IsChecked(Id::BlackKingOnEdge);
  c.m_bUnsolvedOnly = fields.IsChecked(Id::UnsolvedOnly);
  c.m_bForcedSafeModeOnly = fields.IsChecked(Id::ForcedSafeMode);

  std::set<std::string> tags;
  // The same tag in both lists collapses into one, and blank lists add none.
  for (QComboBox* list : m_pTags) {
    const std::string tag = TrimBlanks(list->currentText().left(127).toStdString());
    if (!tag.empty()) tags.insert(tag);
  }
  c.m_setTags = std::move(tags);

  // A chosen entry, else a typed name that is exactly a bit's.
  const int chosen = m_pHeuristics->findText(m_pHeuristics->currentText(), Qt::MatchExactly);
  c.m_nHeuristic = 0;
  if (chosen >= 0) ApplyHeuristicsEntryValue(m_pHeuristics->itemData(chosen).toInt(), c);
  else ApplyHeuristicsEntryValue(int32_t(HeuristicFromTypedName(m_pHeuristics->currentText().left(127).toStdString())), c);

  // Stays off unless a heuristic is wanted and the user confirms the long search, so the check box
  // alone has no effect.
  c.m_bIncludeRelaxedHeuristics = false;
  if (c.HeuristicsWanted()) {
    if (IsAnyProblemRunning()) {
      Inform(this, SelectLangText(
                       "Trwa rozwiązywanie problemu - wyszukiwanie wg heurystyk jest niedostępne do jego zakończenia.",
                       "Problem solving is pending - search by heuristics is unavailable until solving is complete.",
                       "Триває розв'язування задачі - пошук за евристиками недоступний до його завершення."));
      return false;
    }
    const TMessageAnswer answer = CurrentPrompts().Show(
        QuestionCaption(),
        SelectLangText("Wybrano wyszukiwanie wg heurystyk - może ono być czasochłonne. Czy kontynuować?",
                       "Search by heuristics is selected - such search may be time-consuming. Do you want to continue?",
                       "Вибрано пошук за евристиками - він може тривати довго. Продовжити?"),
        TMessageButtons::OkCancel, TPromptIcon::Question);
    if (answer != TMessageAnswer::Ok) return false;
    c.m_bIncludeRelaxedHeuristics = fields.IsChecked(Id::IncludeRelaxed);
  }
  return true;
}

void FindDialog::OnOk() {
  // The event loop of a running search still delivers clicks, so a second OK must be turned away
  // here.
  if (m_bRunning || !ReadCriteria()) return;
  // A FEN typed with blanks around it is kept without them.
  const std::string trimmed = TrimBlanks(g_SearchCriteria.m_wsText);
  // Only a valid FEN loses its blanks; in any other text they remain part of what is searched.
  if (trimmed != g_SearchCriteria.m_wsText) {
    try {
      if (IsValidFEN(trimmed)) g_SearchCriteria.m_wsText = trimmed;
    } catch (...) {
    }
  }
  RunSearch();
  accept();
}

void FindDialog::RunSearch() {
  m_bRunning = true;
  m_pOk->setEnabled(false);
  // A copy, so the worker does not share the global criteria with the window's thread. The problem
  // map is read in place and must not change before the Join.
  const TSearchCriteria criteria = g_SearchCriteria;
  TSearchControl control;
  control.m_pRunning = &m_bRunning;
  control.m_nShownProblemId = CurrentProblem() ? CurrentProblem()->m_nId : -1;
  control.m_fnProgress = [this](double fraction, size_t found) {
    // Called on the worker, while widgets belong to the window's thread; the queued call carries
    // the numbers over to it.
    QMetaObject::invokeMethod(this, [this, fraction, found] { ShowProgress(fraction, found); }, Qt::QueuedConnection);
  };
  std::atomic<bool> bDone{false};
  QEventLoop loop;
  auto worker = TThread::Start(
      [&] {
        RunProblemSearch(criteria, g_ProblemFile.m_mapProblems, control);
        bDone = true;
        QMetaObject::invokeMethod(&loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
      },
      SEARCH_STACK_BYTES);
  // If the worker is already done, waiting is skipped. If it finishes between this test and exec,
  // its quit is still queued and ends the loop once that starts, so no wake-up is lost.
  if (!bDone) loop.exec();
  // The worker holds references to the locals here, so it must end before they go out of scope.
  worker->Join();
  QCoreApplication::sendPostedEvents(this);  // progress calls still queued
  m_bRunning = false;
  m_pOk->setEnabled(true);
  CurrentHost().RefreshCommands();
}

void FindDialog::reject() {
  m_bRunning = false;
  QDialog::reject();
}

void FindDialog::OnStop() {
  // While searching, only the flag is cleared; OnOk carries on after the join and accepts, which
  // is how a stopped search still shows what it found.
  if (m_bRunning) m_bRunning = false;
  else reject();
}

void FindDialog::ShowProgress(double fraction, size_t found) {
  const char* label = SelectLangText("Znalezione problemy: ", "Problems found: ", "Знайдено задач: ");
  char text[64];
  // 12 found at a fraction of 0.5 gives "12...", then "50.0%" on the next line.
  std::snprintf(text, sizeof text, "%d...\n%0.1f%%", int(found), fraction * 100);
  m_pProgress->setText(QString::fromUtf8(label) + text);
}

int ShowFindDialog(QWidget* parent) {
  FindDialog dialog(parent);
  const int result = dialog.exec();
  if (result == QDialog::Accepted) ShowSearchResults(TSearchStep::First, false);
  return result;
}

void SearchSimilarPositions() {
  const TProblem* problem = CurrentProblem();
  const TChessboard* shown = problem ? problem->m_pCurrentChessboard : nullptr;
  if (!shown) return;
  const TSearchCriteria criteria = SimilarPositionCriteria(shown->GetFEN(true));
  // Nothing clears this flag: the search runs to its end while the calling thread waits in Join,
  // without progress calls.
  std::atomic<bool> running{true};
  TSearchControl control;
  control.m_pRunning = &running;
  try {
    auto worker = TThread::Start([&] { RunProblemSearch(criteria, g_ProblemFile.m_mapProblems, control); },
                                 SEARCH_STACK_BYTES);
    worker->Join();
  } catch (...) {
  }
  ShowSearchResults(TSearchStep::First, true);
}

bool ShowSearchResults(TSearchStep step, bool bQuiet) {
  TWindowNavigator navigator;
  // Calls the overload that takes a navigator, so this is no recursion; this version only supplies
  // the window's one.
  const bool bMoved = ShowSearchResults(navigator, step, bQuiet);
  CurrentHost().RefreshCommands();  // the find commands follow the result
  return bMoved;
}
