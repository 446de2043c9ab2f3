/*
 * Changes which problem the window shows and switches between playing moves and setting up a
 * position. Every change of problem first passes LeaveCurrentProblem, which settles a running
 * search and unsaved edits and can refuse. After that the target is either an existing entry,
 * shown by ShowEntry, or a new problem, stored and shown by InsertNewProblem. Both paths reset the
 * undo history and variant cycle, which belong to the problem left behind. g_VisitHistory keeps
 * the viewed ids for stepping back and forward. Small text helpers for numbers and FEN placements
 * close the code.
 */
#include "window/commands/navigation.h"

#include <cctype>
#include <charconv>

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/precalc/position_status_line.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_control.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "registers/global/global_register.h"
#include "view/shown_state.h"
#include "view/variants/variant_commands.h"
#include "view/view_state.h"
#include "window/board/board_input.h"
#include "window/commands/file_commands.h"
#include "window/dialogs/prompts.h"
#include "window/ui_bridge.h"

// Works like a browser's history: entries after m_nIndex are the ones that can be stepped forward
// to. An index of -1 means that nothing has been visited.
TVisitHistory g_VisitHistory;

namespace {

void Refresh() {
  CurrentHost().RefreshCommands();
  CurrentHost().Redraw();
}

// The steps every move away from the current problem takes first; false
// when the user keeps the problem.
bool LeaveCurrentProblem() {
  TProblem* problem = CurrentProblem();
  if (!problem) return true;
  bool bKeepSearch = false;
  if (IsCurrentProblemRunning()) {
    const TMessageAnswer answer = CurrentPrompts().Show(
        SelectLangText("Nawigacja między problemami", "Navigation between problems", "Навігація між задачами"),
        SelectLangText("Trwa szukanie mata. Czy chcesz zatrzymać to zadanie?",
                       "Search for mate pending. Do you want to stop this task?",
                       "Триває пошук мату. Зупинити це завдання?"),
        TMessageButtons::YesNoCancel, TPromptIcon::Question);
    if (answer == TMessageAnswer::Cancel) return false;
    // No leaves the search running in the background while another problem is shown. Its temporary
    // register must then survive, which is why the clearing below depends on this flag.
    bKeepSearch = answer == TMessageAnswer::No;
    if (!bKeepSearch) StopSolving();
  }
  if (!bKeepSearch) {
    SetStatusText({"Usuwanie danych tymczasowych z pamięci...", "Removing temporary data from memory...",
                   "Видалення тимчасових даних з пам'яті..."});
    CurrentHost().RepaintMainWindow();
    problem->m_tempRegister.Clear(0);
    // The global registers are shared between problems, so they are released only when no other
    // problem is still searching.
    if (!IsAnyProblemRunning() && g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->ReleaseRegisters(false);
  }
  g_bPlayMode = true;
  // A problem that keeps its search is left saved or as it was: only OK
  // and Cancel are offered.
  if (AskToSaveChanges(bKeepSearch) != TSaveAnswer::GoOn) {
    SetStatusText("");
    return false;
  }
  // A move still being animated belongs to the board about to be replaced, so the switch waits for
  // it while events go on being handled.
  WaitWithEventLoop([] { return !IsSolutionMoveAnimating(); });
  g_bShowWholeSolution = 0;
  return true;
}

// Walks back from the end past the scratch problem. Gives end() when the file is empty or holds
// only the scratch problem, so callers must test the result.
TProblemCollection::iterator LastRegularProblem() {
  TProblemCollection& problems = g_ProblemFile.m_mapProblems;
  for (auto it = problems.end(); it != problems.begin();) {
    --it;
    if (it->first != SCRATCH_PROBLEM_ID) return it;
  }
  return problems.end();
}

// A problem with the two kings on e1 and e8.
std::unique_ptr<TProblem> TwoKingsProblem(int32_t id) {
  auto problem = std::make_unique<TProblem>();
  problem->m_nId = id;
  TFigureCode squares[64] = {};
  // Files and ranks count from 0: file 4 is e, rank 0 is the first and rank 7 the eighth.
  squares[MakeSquare(4, 0)] = WHITE_KING;
  squares[MakeSquare(4, 7)] = BLACK_KING;
  TChessboard* start = problem->GetStartChessboard();
  start->SetSquares(squares);
  start->TryRecalculateFromSquares(false);
  return problem;
}

// Puts the new problem into the open file under its id and makes it
// current, in the position-setting mode.
void InsertNewProblem(std::unique_ptr<TProblem> problem) {
  // Read before the pointer is moved into the collection, since the problem cannot be reached
  // through it afterwards. An entry already stored under this id would be replaced.
  const int32_t id = problem->GetId();
  TProblemCollection::iterator entry;
  {
    // The lock covers only the change to the shared collection and is released before the view is
    // rebuilt.
    std::lock_guard lock(g_csProblemCollection);
    entry = g_ProblemFile.m_mapProblems.insert_or_assign(id, TProblemEntry(std::move(problem))).first;
  }
  g_itCurrentProblem = entry;
  PushVisitedProblem(id);
  TProblem& shown = *entry->second;
  if (!shown.HasSolvingBoard()) shown.BuildSolvingBoard();
  SetCurrentChessboard(shown.GetStartChessboard(), /*bClearPreparing=*/false, /*bNoOnlineQuery=*/false);
  g_bPlayMode = false;
  ResetCurrentProblemView(true);
  g_dqUndoHistory.clear();
  ResetVariantCycle();
  g_bIsCurrentProblemRunningOrFinalizing = 0;
  Refresh();
}

void ShowEntry(TProblemCollection::iterator entry, bool bRecordVisit) {
  ShowProblem(entry);
  if (bRecordVisit) PushVisitedProblem(entry->first);
  g_dqUndoHistory.clear();
  ShownState().m_nRightPanelMode = 0;
  ResetVariantCycle();
  // Computed rather than cleared: the problem entered may still be searching, if it was left
  // earlier with the answer No.
  g_bIsCurrentProblemRunningOrFinalizing = IsCurrentProblemRunning();
  SetStatusText("");
  if (TProblem* shown = CurrentProblem()) ShowMainVariantIfWanted(*shown, true);
  Refresh();
}

// The id after the last regular problem; 1 in a file without one.
int32_t IdAfterLastProblem() {
  const int32_t last = GetLargestProblemId();
  return last < 0 ? 1 : last + 1;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Text of blanks only ends here, before npos could enter the length below. For "  ab " the first
  // index is 2 and the last 3, giving a length of 2.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void PushVisitedProblem(int32_t id) {
  TVisitHistory& history = g_VisitHistory;
  // Showing the current entry again changes nothing, so the entries ahead of it stay available.
  if (history.m_nIndex >= 0 && history.m_nIndex < int(history.m_vIds.size()) &&
      history.m_vIds[history.m_nIndex] == id)
    return;
  // Cuts off the entries ahead. With ids 3, 7, 9 and index 1, visiting 12 leaves 3, 7, 12 and
  // index 2; with index -1 the list is emptied first.
  history.m_vIds.resize(size_t(history.m_nIndex + 1));
  history.m_vIds.push_back(id);
  history.m_nIndex = int(history.m_vIds.size()) - 1;
}

void ForgetVisitedProblem(int32_t id) {
  TVisitHistory& history = g_VisitHistory;
  // Runs backwards so that an erase does not shift entries still to be checked. Forgetting 5 in 5,
  // 8, 5, 9 with index 2 leaves 8, 9 and index 0, which points at 8.
  for (int i = int(history.m_vIds.size()) - 1; i >= 0; --i) {
    if (history.m_vIds[size_t(i)] != id) continue;
    history.m_vIds.erase(history.m_vIds.begin() + i);
    if (i <= history.m_nIndex) --history.m_nIndex;
  }
}

void ClearVisitHistory() { g_VisitHistory = {}; }

bool NavigateToProblem(TNavigation where, int32_t id, bool bRecordVisit) {
  TProblemCollection& problems = g_ProblemFile.m_mapProblems;
  const TProblem* current = CurrentProblem();
  if (!current) return false;
  const int32_t currentId = current->GetId();
  // Asking for the problem already shown ends here, before any question is put or search stopped.
  if (where == TNavigation::ById && id == currentId) return false;
  if (!LeaveCurrentProblem()) return false;
  // The answer may have removed a new problem: the current one is looked up again.
  auto here = problems.find(CurrentProblem() ? CurrentProblem()->GetId() : currentId);
  if (here == problems.end()) here = LastRegularProblem();
  if (here == problems.end()) return false;
  TProblemCollection::iterator target = problems.end();
  switch (where) {
    case TNavigation::ById:
      // Finds the id itself or the next larger one. With problems 3, 7 and 12, id 8 gives 12,
      // while 20 finds nothing and falls back to the last regular problem.
      target = problems.lower_bound(id);
      if (target == problems.end() || target->first == SCRATCH_PROBLEM_ID) target = LastRegularProblem();
      break;
    case TNavigation::Previous:
      target = here == problems.begin() ? LastRegularProblem() : std::prev(here);
      break;
    case TNavigation::Next:
      target = std::next(here);
      if (target == problems.end() || target->first == SCRATCH_PROBLEM_ID) {
        if (CurrentPrompts().Show(QuestionCaption(),
                                  SelectLangText("To jest ostatni problem.\nCzy chcesz utworzyć nowy?",
                                                 "This is the last problem.\nDo you want to create a new one?",
                                                 "Це остання задача.\nСтворити нову?"),
                                  TMessageButtons::YesNo, TPromptIcon::Question) == TMessageAnswer::Yes)
          InsertNewProblem(TwoKingsProblem(here->first + 1));
        // False even when a new problem was made: InsertNewProblem has already shown it and
        // recorded the visit, so ShowEntry must not run.
        return false;
      }
      break;
  }
  if (target == problems.end()) return false;
  ShowEntry(target, bRecordVisit);
  return true;
}

void StepThroughVisitHistory(int direction) {
  TVisitHistory& history = g_VisitHistory;
  const int index = history.m_nIndex + direction;
  if (index < 0 || index >= int(history.m_vIds.size())) return;
  const int before = history.m_nIndex;
  // Moved before navigating, and the visit is not recorded, so the entries ahead are kept for
  // stepping forward again.
  history.m_nIndex = index;
  // A false result alone does not mean failure, because navigating to the id already shown also
  // returns false. The old index comes back only if the wanted problem is not the current one.
  if (!NavigateToProblem(TNavigation::ById, history.m_vIds[size_t(index)], false) &&
      (!CurrentProblem() || CurrentProblem()->GetId() != history.m_vIds[size_t(index)]))
    history.m_nIndex = before;
}

void NewProblem() {
  if (!LeaveCurrentProblem()) return;
  g_bPlayMode = false;
  SetStatusText("");
  // The id is taken after leaving, since the answer about unsaved edits may have removed a problem
  // and changed which id is the largest.
  InsertNewProblem(TwoKingsProblem(IdAfterLastProblem()));
}

void NewEngineMoveProblem() {
  if (!LeaveCurrentProblem()) return;
  SetStatusText("");
  auto problem = std::make_unique<TProblem>();
  problem->m_nId = IdAfterLastProblem();
  // This type later lets TogglePositionSettingMode turn the position reached by play into a new
  // start position.
  problem->m_nType = PROBLEM_MOVES_ONLY;
  problem->m_nPlies = problem->m_nPliesAsRead = MOVES_ONLY_PLIES;
  TChessboard* start = problem->GetStartChessboard();
  start->SetInitialPosition();
  start->m_nMoves = start->m_nRootMoves = MOVES_ONLY_PLIES;
  start->TryRecalculateFromSquares(false);
  InsertNewProblem(std::move(problem));
}

bool TogglePositionSettingMode() {
  TProblem* problem = CurrentProblem();
  if (!problem || !problem->GetStartChessboard()) return false;
  if (IsCurrentProblemRunning()) {
    CurrentPrompts().Show(InformationCaption(),
                          SelectLangText("Narzędzie jest niedostępne, gdy silnik analizuje pozycję",
                                         "The tool is unavailable when engine is analysing a position",
                                         "Інструмент недоступний, коли рушій аналізує позицію"),
                          TMessageButtons::Ok, TPromptIcon::Information);
    return g_bPlayMode;
  }
  TChessboard* start = problem->GetStartChessboard();
  // Leaving requires that the start board is the one shown; with another board shown, the call
  // goes on to the entering steps below.
  if (!g_bPlayMode && g_pCurrentChessboard.load() == start) {
    bool bValid = true;
    try {
      // The position is checked by preparing a search on it, which throws when that is impossible.
      // Setting the lowest bit makes the ply count odd: 6 becomes 7, 5 stays 5.
      start->InitSearchAtStartPosition(uint16_t(problem->m_nPlies | 1), true, nullptr);
    } catch (const ChessException& error) {
      CurrentPrompts().Show(ErrorCaption(), error.what(), TMessageButtons::Ok, TPromptIcon::Warning);
      bValid = false;
    } catch (const std::string& text) {
      CurrentPrompts().Show(ErrorCaption(), text, TMessageButtons::Ok, TPromptIcon::Warning);
      bValid = false;
    }
    g_bPlayMode = true;
    SetStatusText("");
    Refresh();
    return bValid;
  }
  g_bPlayMode = false;
  g_mapRedoMoves[problem->GetId()].clear();
  // A problem without stipulation is set up from where its moves led: the
  // position reached becomes its start position, once the user agrees.
  const TChessboard* reached = problem->GetCurrentBoard();
  TDroppedStoredMoves dropped;
  // With no move played the reached board is the start board itself, so there is nothing to lose
  // and nothing to ask.
  if (problem->m_nType == PROBLEM_MOVES_ONLY && reached && reached != start) {
    if (CurrentPrompts().Show(QuestionCaption(),
                              SelectLangText("Czy na pewno rozpocząć edycję bieżącej pozycji?\n(wszystkie dotychczas "
                                             "wykonane ruchy zostaną w takim przypadku utracone)",
                                             "Do you really want to start editting current position?\n(all the "
                                             "moves made so far will be lost in such case)",
                                             "Ви дійсно бажаєте почати редагування поточної позиції?\n(усі зроблені "
                                             "досі ходи буде в такому разі втрачено)"),
                              TMessageButtons::OkCancel, TPromptIcon::Question) != TMessageAnswer::Ok) {
      Refresh();
      return false;
    }
    // Copied before SetSquares overwrites the start board, because the stored moves are checked
    // against the old squares afterwards.
    const TSquares64 before = SquaresOf(*start);
    start->SetSquares(reached->m_Board);
    start->TryRecalculateFromSquares(false);
    dropped = problem->DropStoredMovesThatNoLongerFit(before);
  }
  SetCurrentChessboard(start, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/true);
  ShowStatusAfterStartEdit(*start, dropped);
  Refresh();
  return false;
}

bool LeavePositionSettingModeForSolving() {
  if (g_bPlayMode) return true;
  return TogglePositionSettingMode();
}

std::string GroupThousands(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three. For 1234567 that is before
    // index 1 (6 left) and index 4 (3 left), giving 1,234,567; the test on i prevents a leading
    // comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

int64_t ParseIntOrDefault(const std::string& text, int64_t fallback) {
  const std::string trimmed = Trimmed(text);
  int64_t value = 0;
  const char* begin = trimmed.data();
  // from_chars accepts a minus but no plus sign, so a plus is stepped over.
  if (!trimmed.empty() && trimmed.front() == '+') ++begin;
  const auto [end, error] = std::from_chars(begin, trimmed.data() + trimmed.size(), value);
  // Trailing text is ignored, so "12abc" gives 12. Text without leading digits and numbers too
  // large for 64 bits both give the fallback.
  return error == std::errc{} && end != begin ? value : fallback;
}

bool IsFenText(const std::string& text) {
  const std::string trimmed = Trimmed(text);
  const std::string placement = trimmed.substr(0, trimmed.find(' '));
  // Ranks start at 1 because eight ranks have only seven slashes between them. Each rank must add
  // up to 8, as "4P3" does with 4 + 1 + 3; "p8" reaches 9 and is refused at once.
  int ranks = 1, files = 0;
  for (char c : placement) {
    if (c == '/') {
      if (files != 8) return false;
      ++ranks;
      files = 0;
    } else if (c >= '1' && c <= '8') {
      files += c - '0';
    } else if (std::string_view("KQRBNPkqrbnp").find(c) != std::string_view::npos) {
      ++files;
    } else {
      return false;
    }
    if (files > 8) return false;
  }
  return ranks == 8 && files == 8;
}

// Text that is not a FEN placement is returned unchanged, with its blanks, as they may be part of
// what is searched for.
std::string NormaliseFindText(const std::string& text) { return IsFenText(text) ? Trimmed(text) : text; }
