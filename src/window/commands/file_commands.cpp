#include "window/commands/file_commands.h"

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_control.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "view/variants/variant_commands.h"
#include "view/view_state.h"
#include "window/commands/navigation.h"
#include "window/dialogs/file_dialogs.h"
#include "window/dialogs/prompts.h"
#include "window/loader.h"
#include "window/ui_bridge.h"

namespace {

void ShowWarning(const std::string& caption, const std::string& text) {
  CurrentPrompts().Show(caption, text, TMessageButtons::Ok, TPromptIcon::Warning);
}

void Refresh() {
  CurrentHost().RefreshCommands();
  CurrentHost().Redraw();
}

// Searches stop before the open collection changes under them; false when
// the user would rather keep them.
bool StopSearchesFirst(bool bWaitForRegression) {
  const bool bRegression = bWaitForRegression && (g_bRegressionTestsPending || g_bRegressionsTestsProcPending);
  if (!IsAnyProblemRunning() && !bRegression) return true;
  if (CurrentPrompts().Show(QuestionCaption(),
                            SelectLangText("Wszystkie trwające wątki szukania mata zostaną zatrzymane.\nCzy chcesz "
                                           "kontynuować?",
                                           "All pending threads of mate search will be stopped.\nDo you want to "
                                           "continue?",
                                           "Усі потоки пошуку мату буде зупинено.\nПродовжити?"),
                            TMessageButtons::YesNo, TPromptIcon::Question) != TMessageAnswer::Yes)
    return false;
  if (bWaitForRegression) g_bRegressionTestsPending = 0;
  StopAllProblems(g_ProblemFile.m_mapProblems);
  if (bWaitForRegression)
    WaitWithEventLoop([] { return !IsAnyProblemRunning() && !g_bRegressionTestsPending && !g_bRegressionsTestsProcPending; });
  return true;
}

std::string SaveErrorText() {
  return SelectLangText("Błąd zapisu do pliku", "Error writing to file", "Помилка запису у файл");
}

// Reads another problem file; "" when read, else the reader's message.
std::string ReadOtherFile(const std::string& path, TProblemCollection& problems) {
  try {
    ReadProblemFile(path, problems, false);
    return "";
  } catch (const std::string& text) {
    return text;
  } catch (const std::exception& error) {
    return error.what();
  }
}

void ShowFirstProblem() {
  TProblemCollection& problems = g_ProblemFile.m_mapProblems;
  if (problems.empty()) {
    g_itCurrentProblem = problems.end();
    SetCurrentChessboard(nullptr, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/true);
    return;
  }
  ShowProblem(problems.begin());
  if (TProblem* shown = CurrentProblem()) ShowMainVariantIfWanted(*shown, true);
}

// The other file the user chose (or the one given), read whole, once the
// searches are stopped and the edits saved or dropped; false after a refusal,
// a cancel or a read error, which is shown.
bool ReadChosenOtherFile(const std::string& chosen, TProblemCollection& others) {
  if (!StopSearchesFirst(false) || AskToSaveChanges(false) == TSaveAnswer::Cancel) return false;
  const std::string path = chosen.empty() ? CurrentFileChooser().AskOpenFileName("cp") : chosen;
  if (path.empty()) return false;
  if (const std::string error = ReadOtherFile(path, others); !error.empty()) {
    ShowWarning(ErrorOccurredCaption(), error);
    return false;
  }
  return true;
}

}  // namespace

TSaveAnswer AskToSaveChanges(bool bNoNoButton) {
  if (!IsCurrentProblemChanged()) return TSaveAnswer::GoOn;
  TMessageAnswer answer = TMessageAnswer::No;
  if (!g_bRegressionTestsPending) {
    answer = CurrentPrompts().Show(
        QuestionCaption(),
        SelectLangText("W bieżącym problemie są zmiany.\nCzy chcesz je zapisać?",
                       "There are changes in the current problem.\nDo you want to save them?",
                       "У поточній задачі є зміни.\nЗберегти їх?"),
        bNoNoButton ? TMessageButtons::OkCancel : TMessageButtons::YesNoCancel, TPromptIcon::Question);
  }
  switch (answer) {
    case TMessageAnswer::Yes:
    case TMessageAnswer::Ok:
      if (SaveProblemFile()) return TSaveAnswer::GoOn;
      return TSaveAnswer::Cancel;
    case TMessageAnswer::No: {
      const TProblem* edited = CurrentProblem();
      const int32_t editedId = edited ? edited->GetId() : 0;
      if (edited) g_mapRedoMoves[editedId].clear();
      const bool bRemoved = RevertCurrentProblemChanges();
      if (bRemoved) {
        // The discarded new problem leaves the history; the problem shown in
        // its place is a visit.
        ForgetVisitedProblem(editedId);
        if (const TProblem* shown = CurrentProblem()) PushVisitedProblem(shown->GetId());
      }
      // What the status line told (a solve's keys) may be of the edits dropped.
      SetStatusText("");
      Refresh();
      return bRemoved ? TSaveAnswer::NewProblemDiscarded : TSaveAnswer::GoOn;
    }
    default: return TSaveAnswer::Cancel;
  }
}

bool SaveProblemFile() {
  if (const TProblem* problem = CurrentProblem()) {
    const std::string other = DescribeOtherProblemWithSamePosition(problem->GetId());
    // No keeps the edits unsaved and the problem current: the caller must
    // not go on as after a save.
    if (!other.empty() &&
        CurrentPrompts().Show(QuestionCaption(),
                              SelectLangText("Ta sama pozycja jest już w tym pliku jako problem:\n",
                                             "The same position already exists in this file as the following "
                                             "problem:\n",
                                             "Така сама позиція вже є в цьому файлі як задача:\n") +
                                  other +
                                  SelectLangText("\n\nCzy mimo to chcesz zapisać zmiany?",
                                                 "\n\nDo you want to save changes anyway?",
                                                 "\n\nВсе одно зберегти зміни?"),
                              TMessageButtons::YesNo, TPromptIcon::Question) != TMessageAnswer::Yes)
      return false;
  }
  if (g_ProblemFile.m_wsPath.empty()) return SaveProblemFileAs();
  try {
    WriteProblemFile(g_ProblemFile.m_wsPath);
  } catch (const std::string& reason) {
    ShowWarning(ErrorCaption(), SaveErrorText() + ":\n" + reason);
    return false;
  } catch (...) {
    ShowWarning(ErrorCaption(), SaveErrorText());
    return false;
  }
  // Our own write is no outside change.
  g_ProblemFile.RestartChangeWatch(g_ProblemFile.m_wsPath);
  ResetCurrentProblemView(false);
  Refresh();
  return true;
}

bool SaveProblemFileAs() {
  const std::string path = CurrentFileChooser().AskSaveFileName("cp");
  if (path.empty()) return false;
  const std::string previous = g_ProblemFile.m_wsPath;
  g_ProblemFile.RestartChangeWatch(path);
  g_ProblemFile.m_wsPath = path;
  if (SaveProblemFile()) {
    CurrentHost().RefreshCommands();
    return true;
  }
  g_ProblemFile.RestartChangeWatch(previous);
  g_ProblemFile.m_wsPath = previous;
  return false;
}

void CreateFirstProblemIfFileEmpty() {
  if (!g_ProblemFile.m_mapProblems.empty()) return;
  auto problem = std::make_unique<TProblem>();
  problem->m_nId = 1;
  TFigureCode squares[64] = {};
  squares[MakeSquare(4, 0)] = WHITE_KING;
  squares[MakeSquare(4, 7)] = BLACK_KING;
  problem->GetStartChessboard()->SetSquares(squares);
  g_ProblemFile.m_mapProblems.emplace(1, TProblemEntry(std::move(problem)));
  g_ProblemFile.RestartChangeWatch("");
  g_ProblemFile.m_wsPath.clear();
}

void OpenProblemFile(const std::string& chosen, bool bNewFile) {
  if (!StopSearchesFirst(true) || AskToSaveChanges(false) == TSaveAnswer::Cancel) return;
  TFileChooser& chooser = CurrentFileChooser();
  const std::string path = !chosen.empty() ? chosen
                           : bNewFile      ? chooser.AskSaveFileName("cp")
                                           : chooser.AskOpenFileName("cp");
  if (path.empty()) return;
  ClearVisitHistory();
  if (bNewFile && !CreateNewProblemFile(path, NEW_FILE_ASK_BEFORE_OVERWRITING)) return;
  SetStatusText({"Otwieranie pliku...", "Opening file...", "Відкриття файлу..."});
  CurrentHost().RepaintMainWindow();
  try {
    TProblemCollection problems;
    ReadProblemFile(path, problems, false);
    g_ProblemFile.Close();
    g_ProblemFile.m_mapProblems = std::move(problems);
    ++g_nProblemFileGeneration;
    g_ProblemFile.RestartChangeWatch(path);
    g_ProblemFile.m_wsPath = path;
    g_mapRedoMoves.clear();
    g_dqUndoHistory.clear();
    CreateFirstProblemIfFileEmpty();
    ShowFirstProblem();
    SetStatusText(InEveryLanguage(FileInfoText));
  } catch (const std::string& text) {
    // The open file stays as it was: nothing of it is lost.
    ShowWarning(ErrorOccurredCaption(), text);
    SetStatusText({"Błąd otwierania pliku", "Error opening file", "Помилка відкриття файлу"});
  }
  Refresh();
}

void NewProblemFile() { OpenProblemFile("", true); }

namespace {

// Tells the changes made to the open file and asks whether to save them;
// true once they are on the disk.
bool AskToSaveFileChanges(std::string text) {
  text += SelectLangText("\n\nCzy chcesz zapisać zmiany? (wybierz 'Nie', aby je odrzucić)",
                         "\n\nDo you want to save changes? (select 'No' to reject them)",
                         "\n\nЗберегти зміни? (виберіть 'Ні', щоб відхилити їх)");
  return CurrentPrompts().Show(QuestionCaption(), text, TMessageButtons::YesNo, TPromptIcon::Question) ==
             TMessageAnswer::Yes &&
         SaveProblemFile();
}

}  // namespace

void AppendProblemsFromFile(const std::string& chosen) {
  TProblemCollection others;
  if (!ReadChosenOtherFile(chosen, others)) return;
  const int32_t current = CurrentProblem() ? CurrentProblem()->GetId() : -1;
  int32_t next = GetLargestProblemId() + 1;
  std::vector<int32_t> appended;
  std::string differing;
  std::unique_ptr<TProblem> scratch;
  for (auto& [id, entry] : others) {
    TProblem& problem = *entry;
    const TChessboard* start = problem.GetStartChessboard();
    if (!start) continue;
    const int32_t same = FindProblemIdByPosition(start->m_Board.begin());
    if (same >= 0) {
      const TProblem& ours = g_ProblemFile.m_mapProblems.at(same).Peek(scratch);
      if ((ours.m_nPlies + 1) / 2 != (problem.m_nPlies + 1) / 2 || ours.m_nType != problem.m_nType)
        differing += "\n" + std::to_string(same) + " / " + std::to_string(id);
      continue;
    }
    problem.m_nId = next;
    appended.push_back(next);
    g_ProblemFile.m_mapProblems.emplace(next++, std::move(entry));
  }
  std::string text = SelectLangText("Dołączone problemy: ", "Appended problems: ", "Додані задачі: ") +
                     std::to_string(appended.size());
  if (!differing.empty())
    text += SelectLangText("\n\nTe same pozycje o innych warunkach:", "\n\nThe same positions with other stipulations:",
                           "\n\nТі самі позиції з іншими умовами:") +
            differing;
  if (appended.empty()) {
    CurrentPrompts().Show(InformationCaption(), text, TMessageButtons::Ok, TPromptIcon::Information);
  } else {
    const bool bSaved = AskToSaveFileChanges(text);
    if (!bSaved)
      for (int32_t id : appended) g_ProblemFile.m_mapProblems.erase(id);
  }
  g_itCurrentProblem = g_ProblemFile.m_mapProblems.find(current);
  Refresh();
}

void RemoveProblemsPresentInFile(const std::string& chosen) {
  TProblemCollection others;
  if (!ReadChosenOtherFile(chosen, others)) return;
  const int32_t current = CurrentProblem() ? CurrentProblem()->GetId() : -1;
  bool bCurrentMatched = false;
  TProblemCollection removed;
  std::unique_ptr<TProblem> scratch;
  for (auto& [id, entry] : others) {
    const TChessboard* start = entry.Peek(scratch).GetStartChessboard();
    if (!start) continue;
    const int32_t same = FindProblemIdByPosition(start->m_Board.begin());
    if (same < 0) continue;
    if (same == current) {
      bCurrentMatched = true;
      continue;
    }
    auto node = g_ProblemFile.m_mapProblems.extract(same);
    removed.insert(std::move(node));
  }
  std::string text = SelectLangText("Usunięte problemy: ", "Removed problems: ", "Вилучені задачі: ") +
                     std::to_string(removed.size());
  if (bCurrentMatched)
    text += SelectLangText("\nUwaga: bieżącego problemu nie można usunąć.", "\nWarning: the current problem cannot be removed.",
                           "\nУвага: поточну задачу вилучити не можна.");
  if (removed.empty()) {
    CurrentPrompts().Show(InformationCaption(), text, TMessageButtons::Ok, TPromptIcon::Information);
  } else {
    const bool bSaved = AskToSaveFileChanges(text);
    // Unless the smaller file is on the disk, the removed problems come back.
    if (!bSaved) g_ProblemFile.m_mapProblems.merge(removed);
  }
  g_itCurrentProblem = g_ProblemFile.m_mapProblems.find(current);
  Refresh();
}

bool QueryCloseMainWindow() {
  if (AskToSaveChanges(false) == TSaveAnswer::Cancel) return false;
  const size_t running = CountRunsGoingOn(g_ProblemFile.m_mapProblems);
  if (running == 0 && !g_bRegressionTestsPending && !g_bRegressionsTestsProcPending) return true;
  const std::string count = std::to_string(running);
  return CurrentPrompts().Show(QuestionCaption(),
                               SelectLangText("Rozwiązywanie problemów w toku (" + count +
                                                  ").\nCzy na pewno chcesz opuścić program?",
                                              "Search for solution is pending for " + count +
                                                  " problem(s).\nAre you sure you want to quit?",
                                              "Пошук розв'язку триває для " + count +
                                                  " задач(і).\nВи справді бажаєте вийти?"),
                               TMessageButtons::YesNo, TPromptIcon::Question) == TMessageAnswer::Yes;
}
