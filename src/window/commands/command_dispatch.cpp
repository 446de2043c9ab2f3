// The dispatch of the main window's commands and the handlers of the
// window's own: files, navigation, editing, the engine, the view, the
// language, the priority and the processors.

#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <csignal>
#include <filesystem>
#include <thread>

#include "app/file_utils.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "engine/solving/regression.h"
#include "engine/threads/engine_control.h"
#include "platform/system.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "view/exchange/outside_links.h"
#include "view/shown_state.h"
#include "view/view_state.h"
#include "window/board/board_view.h"
#include "window/commands/edit_commands.h"
#include "window/commands/file_commands.h"
#include "window/commands/navigation.h"
#include "window/dialogs/file_dialogs.h"
#include "window/dialogs/prompts.h"
#include "window/loader.h"
#include "window/main_window.h"
#include "window/qt_translations.h"
#include "window/ui_bridge.h"

namespace {

std::jthread g_RegressionThread;

void Inform(const std::string& text) {
  CurrentPrompts().Show(InformationCaption(), text, TMessageButtons::Ok, TPromptIcon::Information);
}

// The nice value of a Priority item, as every thread of the process takes it.
int NiceOfPriorityItem(uint16_t id) {
  switch (id) {
    case Cmd::PriorityHigh: return -10;
    case Cmd::PriorityAboveNormal: return -5;
    case Cmd::PriorityBelowNormal: return 10;
    case Cmd::PriorityIdle: return 19;
    default: return 0;
  }
}

// Every thread of the process in turn: the callback gets its id.
template <typename TEach>
void ForEachThread(TEach each) {
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return;
  while (const dirent* entry = readdir(tasks))
    if (entry->d_name[0] != '.') each(pid_t(std::atoi(entry->d_name)));
  closedir(tasks);
}

void SetProcessPriority(uint16_t id) {
  const int nice = NiceOfPriorityItem(id);
  // Raising needs a privilege most users lack; the menu then shows what
  // the process still has.
  ForEachThread([nice](pid_t thread) { setpriority(PRIO_PROCESS, id_t(thread), nice); });
  // Threads started later take their priorities around the class now held.
  SetProcessNiceBase(getpriority(PRIO_PROCESS, 0));
}

// Flips one processor; the checked items must still be the process's mask,
// or the system changed it meanwhile. The system refuses an empty mask.
void SetProcessorAffinityFromMenu(MainWindow& window, int processor) {
  cpu_set_t current;
  CPU_ZERO(&current);
  if (sched_getaffinity(0, sizeof(current), &current) != 0) return;
  cpu_set_t checked, wanted;
  CPU_ZERO(&checked);
  CPU_ZERO(&wanted);
  const int count = std::min(64, int(GetMachineProcessorCount(false)));
  for (int i = 0; i < count; ++i) {
    // Qt has flipped the chosen item already.
    const QAction* item = window.Action(uint16_t(Cmd::AffinityFirst + i));
    const bool bNow = item && item->isChecked();
    const bool bBefore = i == processor ? !bNow : bNow;
    if (bBefore) CPU_SET(i, &checked);
    if (bNow) CPU_SET(i, &wanted);
  }
  bool bSame = true;
  for (int i = 0; i < count; ++i) bSame &= bool(CPU_ISSET(i, &checked)) == bool(CPU_ISSET(i, &current));
  if (!bSame) {
    Inform(SelectLangText("Ustawienia zostały zmienione poza programem.\nPonów próbę zmiany ustawień.",
                          "Settings were changed outside the program.\nRetry the attempt to change settings.",
                          "Налаштування змінено поза програмою.\nСпробуйте змінити їх ще раз."));
    return;
  }
  if (CPU_COUNT(&wanted) == 0) return;
  ForEachThread([&wanted](pid_t thread) { sched_setaffinity(thread, sizeof(wanted), &wanted); });
  // The threads counted from now on are those of the new mask.
  GetProcessorCount(/*logical=*/true, /*useCache=*/false);
}

void StartRegressionTest(bool bShort) {
  if (IsAnyProblemRunning() || g_bRegressionTestsPending || g_bRegressionsTestsProcPending) {
    Inform(SelectLangText("Trwa rozwiązywanie.", "Solving is pending.", "Триває розв'язування."));
    return;
  }
  const std::string log = GetRegressionTestLogFileName();
  const TMessageAnswer mirror = CurrentPrompts().Show(
      QuestionCaption(),
      SelectLangText("Testy regresyjne są zwykle czasochłonne (wymagają też zwykle sporo danych wstępnie "
                     "obliczonych/Nalimova na dysku)\n\nWyniki testów zostaną zapisane do pliku ",
                     "Regression tests are usually a time-consuming operation (moreover it usually requires quite "
                     "many precalculated/Nalimov data on disk)\n\nTest results will be written to file ",
                     "Регресійні тести зазвичай тривають довго (до того ж зазвичай потребують чимало попередньо "
                     "обчислених даних/даних Налимова на диску)\n\nРезультати тестів буде записано у файл ") +
          log +
          SelectLangText("\n\nCzy chcesz rozwiązać również wszystkie pozycje lustrzane (poza pozycjami z "
                         "możliwością roszady)?",
                         "\n\nDo you want also to solve all mirror positions (except for positions with castling "
                         "possibilities) ?",
                         "\n\nРозв'язати також усі дзеркальні позиції (крім позицій з можливістю рокіровки)?"),
      TMessageButtons::YesNoCancel, TPromptIcon::Question);
  if (mirror == TMessageAnswer::Cancel) return;
  // The test moves between the problems without asking: the edits of the
  // shown problem are saved or dropped now, as the user says.
  if (AskToSaveChanges(false) == TSaveAnswer::Cancel) return;
  if (g_RegressionThread.joinable()) g_RegressionThread.join();
  std::error_code ignored;
  std::filesystem::remove(log + ".BAK", ignored);
  if (std::filesystem::exists(log, ignored)) RenameFileWithRetry(log, log + ".BAK", 3);
  g_bRegressionTestsPending = 1;
  g_bRunRegressionTestInLoop = ReadRunRegressionTestInLoop();
  if (g_bRunRegressionTestInLoop &&
      CurrentPrompts().Show(InformationCaption(), "Ini setting RunRegressionTestInLoop is ON.\n\nDo you want to use it?",
                            TMessageButtons::YesNo, TPromptIcon::Information) == TMessageAnswer::No)
    g_bRunRegressionTestInLoop = 0;
  try {
    g_RegressionThread = StartRegressionTestThread(mirror == TMessageAnswer::Yes, bShort);
  } catch (const std::system_error&) {
    g_bRegressionTestsPending = 0;
    CurrentPrompts().Show(ErrorCaption(), SelectLangText("Brak pamięci.", "Not enough memory.", "Недостатньо пам'яті."),
                          TMessageButtons::Ok, TPromptIcon::Warning);
  }
}

void StartBruteForce(bool bHybrid) {
  if (!bHybrid) {
    if (CurrentPrompts().Show(QuestionCaption(),
                              "Brute force run is a run without any heuristics and with many settings overridden for "
                              "optimized search to exclude existence of any solutions.\n\nDo you want to continue?",
                              TMessageButtons::OkCancel, TPromptIcon::Question) == TMessageAnswer::Ok)
      StartSolving(true, BRUTE_FORCE_ON);
    return;
  }
  const TMessageAnswer answer = CurrentPrompts().Show(
      QuestionCaption(),
      "Hybrid brute force run consists of two phases:\n* a standard run with heuristics to find one solution\n* a "
      "brute force run to make sure that no other solutions exist.\n\nNote that in the second phase (brute force "
      "run) many settings are overridden (number of threads, scheduler, MTL, safe mode, LFQM depth).\n\n* Select "
      "'Yes' to proceed with standard heuristics for the first stage\n* Select 'No' to display heuristics selection "
      "window (for the first stage of hybrid brute force)",
      TMessageButtons::YesNoCancel, TPromptIcon::Question);
  if (answer == TMessageAnswer::Cancel) return;
  if (answer == TMessageAnswer::No) g_bPromptHeuristicsBeforeStart = 1;
  StartSolving(false, BRUTE_FORCE_HYBRID);
}

void ClearTemporaryRegister() {
  TProblem* problem = CurrentProblem();
  if (!problem) return;
  if (IsProblemRunning(problem->GetId(), false) &&
      CurrentPrompts().Show(QuestionCaption(),
                            SelectLangText("Analiza trwa. Czy na pewno chcesz usunąć dane tymczasowe z pamięci?",
                                           "Analysis pending. Are you sure you want to delete temporary data from "
                                           "memory?",
                                           "Аналіз триває. Справді видалити тимчасові дані з пам'яті?"),
                            TMessageButtons::OkCancel, TPromptIcon::Question) != TMessageAnswer::Ok)
    return;
  problem->m_tempRegister.Clear(TEMPREG_CLEAR_ALL);
}

void UnpinRegisterFile() {
  TProblem* problem = CurrentProblem();
  if (!problem || problem->m_wsTmpRegFile.empty()) return;
  if (CurrentPrompts().Show(QuestionCaption(),
                            "Are you sure you want to unpin file\n" + problem->m_wsTmpRegFile +
                                "\nfrom current problem?",
                            TMessageButtons::YesNo, TPromptIcon::Question) == TMessageAnswer::Yes)
    problem->m_wsTmpRegFile.clear();
}

void SetLanguage(int language) {
  if (g_bRegressionTestsPending) {
    Inform(SelectLangText("Nie można zmienić języka podczas testu regresyjnego.",
                          "Language cannot be changed during regression test.",
                          "Мову не можна змінити під час регресійного тесту."));
    return;
  }
  g_nLanguageId = language;
  InstallQtTranslations(language);
}

}  // namespace

bool MainWindow::HoldsRegressionTestThread() const { return g_RegressionThread.joinable(); }

void MainWindow::JoinRegressionTest() {
  if (g_RegressionThread.joinable()) g_RegressionThread.join();
}

void MainWindow::SetCommandHandler(uint16_t id, TCommandHandler handler) { m_mapHandlers[id] = std::move(handler); }

void MainWindow::OnCommand(uint16_t id) {
  const uint16_t command = CanonicalCommandId(id);
  uint16_t key = command;
  if (command >= Cmd::BranchFirst && command <= Cmd::BranchLast) key = Cmd::BranchFirst;
  if (command >= Cmd::AffinityFirst && command <= Cmd::AffinityLast) key = Cmd::AffinityFirst;
  // A greyed item's key does nothing, as the item does. An id with an item
  // or key of its own follows that one: Black's defence and the F5 key are
  // enabled where the solve item they share a handler with is not.
  const QAction* action = Action(id) ? Action(id) : Action(command);
  if (action && !action->isEnabled()) return;
  const auto handler = m_mapHandlers.find(key);
  if (handler == m_mapHandlers.end()) return;
  // A command works on the problem as edited.
  CloseInPlaceEditors();
  handler->second(command);
  RefreshMenuAndToolbarState();
  m_pBoard->update();
}

// The key goes on to the widget with the focus, whichever it is: the board,
// another child, or the menu bar, which a menu closed by its Esc or the Alt
// key alone leaves in its keyboard mode and which the same Esc takes out of
// it. A menu or an in-place editor that is open takes its Esc first and the
// search runs on; a box holds the keys in a window of its own.
void MainWindow::StopOnEscape(const QKeyEvent& key) {
  if (key.modifiers() != Qt::NoModifier || QApplication::activePopupWidget() || IsInPlaceEditorOpen()) return;
  OnCommand(Cmd::Stop);
}

void MainWindow::AddWindowCommands() {
  auto on = [this](std::initializer_list<uint16_t> ids, std::function<void()> action) {
    for (uint16_t id : ids) SetCommandHandler(id, [action](uint16_t) { action(); });
  };
  // File
  on({Cmd::OpenDefaultFile}, [] { OpenProblemFile(DefaultProblemFilePath().string(), false); });
  on({Cmd::OpenSampleFile}, [] {
    std::string error;
    if (const auto samples = UserSampleProblemFile(g_wszStartDirectory, ProgramDirectory(), error))
      OpenProblemFile(samples->string(), false);
    else
      CurrentPrompts().Show(ErrorOccurredCaption(), error, TMessageButtons::Ok, TPromptIcon::Warning);
  });
  on({Cmd::OpenFile}, [] { OpenProblemFile("", false); });
  on({Cmd::SaveFile}, [] { SaveProblemFile(); });
  on({Cmd::SaveFileAs}, [] { SaveProblemFileAs(); });
  on({Cmd::NewFile}, [] { NewProblemFile(); });
  on({Cmd::AppendProblems}, [] { AppendProblemsFromFile(); });
  on({Cmd::RemoveProblems}, [] { RemoveProblemsPresentInFile(); });
  on({Cmd::Exit}, [this] { close(); });
  // Position
  const std::pair<uint16_t, TStartTransform> transforms[] = {
      {Cmd::ShiftLeft, TStartTransform::ShiftLeft}, {Cmd::ShiftRight, TStartTransform::ShiftRight},
      {Cmd::ShiftUp, TStartTransform::ShiftUp},     {Cmd::ShiftDown, TStartTransform::ShiftDown},
      {Cmd::Rotate90, TStartTransform::Rotate90},   {Cmd::SwapColours, TStartTransform::SwapColours}};
  for (const auto& [id, transform] : transforms) on({id}, [transform] { TransformStartPosition(transform); });
  on({Cmd::ToggleSettingMode}, [] { TogglePositionSettingMode(); });
  on({Cmd::StipulationUp}, [] { ChangeStipulation(1); });
  on({Cmd::StipulationDown}, [] { ChangeStipulation(-1); });
  on({Cmd::StipulationUp10}, [] { ChangeStipulation(10); });
  on({Cmd::StipulationDown10}, [] { ChangeStipulation(-10); });
  on({Cmd::Undo}, [] { UndoLastChange(); });
  on({Cmd::Redo}, [] { RedoLastChange(); });
  // Problem
  on({Cmd::Directmate}, [] { SetProblemType(PROBLEM_DIRECTMATE); });
  on({Cmd::Selfmate}, [] { SetProblemType(PROBLEM_SELFMATE); });
  on({Cmd::Solve}, [] { StartSolving(false, BRUTE_FORCE_OFF); });
  on({Cmd::SolveAll}, [] { StartSolving(true, BRUTE_FORCE_OFF); });
  on({Cmd::HeuristicsSolve}, [] {
    g_bPromptHeuristicsBeforeStart = 1;
    StartSolving(false, BRUTE_FORCE_OFF);
  });
  on({Cmd::HeuristicsSolveAll}, [] {
    g_bPromptHeuristicsBeforeStart = 1;
    StartSolving(true, BRUTE_FORCE_OFF);
  });
  on({Cmd::ShowWholeSolution}, [this] {
    if (IsCurrentProblemRunning()) return;
    g_bShowWholeSolution = ANIMATION_RUNNING;
    StartSolving(m_Bridge.IsShiftKeyDown(), BRUTE_FORCE_OFF);
  });
  on({Cmd::Stop}, [] {
    g_bRegressionTestsPending = 0;
    StopSolving();
  });
  on({Cmd::PauseAll}, [] { PauseSolving(false); });
  on({Cmd::PauseOneThread}, [] { PauseSolving(true); });
  on({Cmd::Resume}, [] { ResumeSolving(); });
  on({Cmd::HybridBruteForce}, [] { StartBruteForce(true); });
  on({Cmd::BruteForce}, [] { StartBruteForce(false); });
  on({Cmd::MoveBack}, [] { StepBackDisplayedPosition(/*bClearStatus=*/true, /*bNoOnlineQuery=*/false); });
  on({Cmd::RedoMove}, [] { RedoMove(false); });
  on({Cmd::NextProblem}, [] { NavigateToProblem(TNavigation::Next); });
  on({Cmd::PreviousProblem}, [] { NavigateToProblem(TNavigation::Previous); });
  on({Cmd::NewProblem}, [] { NewProblem(); });
  on({Cmd::FirstProblem}, [] {
    if (!g_ProblemFile.m_mapProblems.empty())
      NavigateToProblem(TNavigation::ById, g_ProblemFile.m_mapProblems.begin()->first);
  });
  on({Cmd::LastProblem}, [] { NavigateToProblem(TNavigation::ById, GetLargestProblemId()); });
  on({Cmd::HistoryBack}, [] { StepThroughVisitHistory(-1); });
  on({Cmd::HistoryForward}, [] { StepThroughVisitHistory(1); });
  on({Cmd::AppendTags}, [] { AppendTagsFromProblemFile(); });
  on({Cmd::EditDescription}, [this] { OpenDescriptionEditor(); });
  on({Cmd::SelectProblemNumber}, [this] { OpenProblemSelectionCombo(false); });
  on({Cmd::SelectProblemFromList}, [this] { OpenProblemSelectionCombo(true); });
  // View
  on({Cmd::FlipBoard}, [] { ShownState().m_bBoardFlipped = !ShownState().m_bBoardFlipped; });
  on({Cmd::EnlargePanel}, [this] { UpdateMainWindowHeight(true); });
  // Advanced
  on({Cmd::SkipRootMove}, [] { RedirectSolving(WHOLE_STIPULATION_LEVEL, SOLVING_OWNER_ALL, REDIRECT_GO_ON, 1); });
  on({Cmd::ClearRegister}, [] { ClearTemporaryRegister(); });
  on({Cmd::UnpinRegister}, [] { UnpinRegisterFile(); });
  on({Cmd::RegressionTest}, [] { StartRegressionTest(false); });
  on({Cmd::QuickRegressionTest}, [] { StartRegressionTest(true); });
  // Priority and processors
  for (uint16_t id : {Cmd::PriorityHigh, Cmd::PriorityAboveNormal, Cmd::PriorityNormal, Cmd::PriorityBelowNormal,
                      Cmd::PriorityIdle})
    on({id}, [id] { SetProcessPriority(id); });
  // The refresh after every command checks the items from the mask then held.
  SetCommandHandler(Cmd::AffinityFirst,
                    [this](uint16_t id) { SetProcessorAffinityFromMenu(*this, id - Cmd::AffinityFirst); });
  // Help and language
  on({Cmd::TestCrashHandler}, [] { std::raise(SIGSEGV); });
  on({Cmd::Polish}, [] { SetLanguage(0); });
  on({Cmd::English}, [] { SetLanguage(1); });
  on({Cmd::Ukrainian}, [] { SetLanguage(2); });
  // Tray
  on({Cmd::ShowProgram}, [this] { ShowFromTray(); });
  on({Cmd::CloseProgram}, [this] { close(); });
}
