// The main window's commands on the temporary register of the current
// problem.

#include "window/commands/register_commands.h"

#include <QDialog>
#include <system_error>

#include "app/host.h"
#include "app/settings.h"
#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/text/chessboard_id.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "problems/problem.h"
#include "problems/solving/auto_save.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "registers/temporary/register_map.h"
#include "registers/temporary/temporary_register.h"
#include "search/threads/worker_ids.h"
#include "view/view_state.h"
#include "window/dialogs/file_dialogs.h"
#include "window/dialogs/prompts.h"
#include "window/dialogs/small_dialogs.h"

namespace fs = std::filesystem;

namespace {

// Held without the dot: the file chooser takes it in this form, and DefaultTmpRegPath adds the dot
// itself.
constexpr const char* TMPREG_EXTENSION = "tmpReg";

void Inform(const std::string& text) {
  CurrentPrompts().Show(InformationCaption(), text, TMessageButtons::Ok, TPromptIcon::Information);
}

// A paused analysis does not count here, so saving during a pause brings no notice. Loading does
// not use this test: it asks IsProblemRunning alone, so the pause state makes no difference there.
bool IsRunningUnpaused(const TProblem& problem) {
  return IsProblemRunning(problem.GetId(), false) && problem.GetSolvingState().m_nState != SOLVING_PAUSE;
}

bool ConfirmOverwrite(const fs::path& path) {
  std::error_code error;
  // The overload with an error code does not throw. When the path cannot be examined it returns
  // false, and the save goes on without a question.
  if (!fs::exists(path, error)) return true;
  return CurrentPrompts().Show(QuestionCaption(),
                               SelectLangText("Plik już istnieje. Czy chcesz go zastąpić?",
                                              "The file already exists. Do you want to overwrite it?",
                                              "Файл уже існує. Замінити його?"),
                               TMessageButtons::OkCancel, TPromptIcon::Question) == TMessageAnswer::Ok;
}

// A problem file names its pinned register by a plain name in the register
// folder, so a file saved elsewhere cannot be pinned.
bool IsInRegisterFolder(const fs::path& path) {
  std::error_code error;
  // Compares the directories themselves and not their spelling, so a relative path or a link to
  // the register folder matches too. An error, such as a folder that does not exist, gives false
  // and counts as outside the folder.
  return fs::equivalent(path.parent_path(), GetTmpRegisterFolder(), error);
}

void PinRegisterFile(TProblem& problem, const fs::path& path) {
  // The file has already been written at this point; the refusal concerns only the pin, and the
  // problem keeps the pin it had before.
  if (!IsInRegisterFolder(path)) {
    Inform(SelectLangText("Zapisany plik nie został przypięty do problemu: przypiąć można tylko plik z folderu ",
                          "The saved file has not been pinned to the problem: only a file in folder ",
                          "Збережений файл не прикріплено до задачі: прикріпити можна лише файл з папки ") +
           GetTmpRegisterFolder().string() +
           SelectLangText(".", " can be pinned.", "."));
    return;
  }
  // Only the plain name is kept, without the folder, which is why the folder test has to come
  // first.
  problem.m_wsTmpRegFile = path.filename().string();
  problem.m_nTmpRegFileMoves = g_nTmpRegSaveSizeMB;
}

// The thread counters and the allocator's report; an exception ends the
// report where it stands.
void AppendExtendedDetails(std::string& text) {
  // Lines appended before an exception stay in the text, so the caller can still show the
  // statistics collected before this call. The counters are loaded one by one and may differ by a
  // moment while threads start or end.
  try {
    text += "--------------------------------------------- \n";
    text += "g_nMainThreadsRunning = " + std::to_string(g_nMainThreadsRunning.load()) + "\n";
    text += "g_nMainThreadsRunningExclMTLThreads = " + std::to_string(g_nMainThreadsRunningExclMTLThreads.load()) +
            "\n";
    text += "g_nAdditionalThreadsSpawned = " + std::to_string(g_nAdditionalThreadsSpawned.load()) + "\n";
    text += "\nCustom allocator statistics:" + g_RecordPool.GetStatistics().ToText();
  } catch (...) {
  }
}

}  // namespace

fs::path DefaultTmpRegPath(const TProblem& problem) {
  // Built from the start position, not the shown one, so the name stays the same while the user
  // steps through moves. The letter-case part keeps apart two ids that differ only in case, which
  // a file system that ignores case would take for one file.
  const std::string id = TChessboardId(problem.GetStartChessboard()->m_Board).ToAlphanum6();
  return GetTmpRegisterFolder() / (id + "." + LetterCaseToAlphanum5(id) + "." + TMPREG_EXTENSION);
}

void SaveRegisterFromMenu(QWidget* window, TRegisterSave how) {
  TProblem* problem = CurrentProblem();
  if (!problem) return;
  if (IsRunningUnpaused(*problem))
    Inform(SelectLangText("Analiza trwa. Zatrzymaj ją lub wstrzymaj przed zapisem danych tymczasowych",
                          "Analysis pending. Stop it or pause it before trying to save temporary data",
                          "Аналіз триває. Зупиніть або призупиніть його, перш ніж зберігати тимчасові дані"));
  // Comes before the path is settled, as its settings hold for the default file and a chosen one
  // alike. Cancelling here, in the file chooser or at the overwrite question ends the command with
  // nothing written.
  if (ShowSaveTmpRegDialog(window) != QDialog::Accepted) return;
  fs::path path = DefaultTmpRegPath(*problem);
  if (how != TRegisterSave::DefaultFile) {
    // The default path is only the proposal; an empty answer means that the user cancelled.
    path = CurrentFileChooser().AskSaveFileNameAt(TMPREG_EXTENSION, path.string());
    if (path.empty()) return;
  }
  if (!ConfirmOverwrite(path)) return;
  std::error_code error;
  // The error is not looked at here: the result of the save below decides what follows.
  fs::create_directories(path.parent_path(), error);  // the register folder, on a first save
  const uint8_t result = SaveTemporaryRegisterToFile(*problem, path.string(), g_bTmpRegSaveCompress != 0, false);
  // Pins only after a nonzero result, so that a problem does not come to name a file whose save
  // failed.
  if (how == TRegisterSave::ChosenFileAndPin && result != 0) PinRegisterFile(*problem, path);
}

void LoadRegisterFromMenu(bool bChooseFile) {
  TProblem* problem = CurrentProblem();
  if (!problem) return;
  if (IsProblemRunning(problem->GetId(), false)) {
    Inform(SelectLangText("Analiza trwa.", "Analysis is pending.", "Аналіз триває."));
    return;
  }
  std::string path = DefaultTmpRegPath(*problem).string();
  if (bChooseFile) {
    path = CurrentFileChooser().AskOpenFileNameAt(TMPREG_EXTENSION, path);
    if (path.empty()) return;
  }
  // Text, redraw and message pump come before the load in this order, so that the notice can be
  // painted before this thread is busy reading.
  SetStatusText({"Wczytywanie pliku...", "Loading file...", "Завантаження файлу..."});
  CurrentHost().Redraw();
  CurrentHost().PumpWindowMessages();
  problem->LoadTmpRegFile(path, false);
}

void ShowRegisterStatus() {
  TProblem* problem = CurrentProblem();
  if (!problem) return;
  TRegisterStatistics statistics;
  problem->m_tempRegister.CollectStatistics(statistics);
  std::string text = statistics.ToText();
  // The details are added to the finished statistics, so a failure in them costs only the tail of
  // the report.
  if (g_bExtendedTempRegDetails) AppendExtendedDetails(text);
  Inform(text);
}
