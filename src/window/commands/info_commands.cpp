/*
 * Shows message boxes about the current position, the open problem file and a running analysis.
 * Each command takes what it needs from shared state (the current chessboard, the current problem,
 * g_ProblemFile), has a text built by a helper, and hands it to the prompts through Inform. The
 * scan for absent positions has more steps: choose a file, open it, ask for consent, compare its
 * FEN placements with an index of the open file's problems, then write the report. Commands with
 * nothing to tell about return without a box.
 */
#include "window/commands/info_commands.h"

#include <fstream>

#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "platform/files.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"
#include "view/exchange/fen_scan.h"
#include "view/info_texts.h"
#include "view/view_state.h"
#include "window/commands/exchange_commands.h"
#include "window/dialogs/file_dialogs.h"
#include "window/dialogs/prompts.h"

namespace {

void Inform(const std::string& caption, const std::string& text) {
  CurrentPrompts().Show(caption, text, TMessageButtons::Ok, TPromptIcon::Information);
}

void Inform(const std::string& text) { Inform(InformationCaption(), text); }

std::string ErrorOpeningFileText(const std::string& path) {
  return SelectLangText("Błąd otwarcia pliku ", "Error opening file ", "Помилка відкриття файлу ") + path;
}

// The report file holds the lines of the missing placements, one a line.
// It is put in place whole: a link planted at its name is replaced, never
// followed.
bool WriteReport(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return ReplaceFileText(path, text);
}

// Ends a scan in one of three ways: nothing found, nothing missing, or a report written. The first
// test must come first, since a file without any FEN also has an empty missing list and would
// otherwise be told that its codes are all present.
void ReportScan(const TFenScan& scan, const std::string& reportPath) {
  if (scan.m_nFound == 0) return Inform("No FEN codes found in this file");
  if (scan.m_vMissingLines.empty())
    return Inform("All FEN codes found in this file are already present in the current .cp file opened in program "
                  "window.");
  // Written before the summary box, so the box names the report only once it exists. With 12 codes
  // found and 3 missing, the box gives both counts and the file holds 3 lines.
  if (!WriteReport(reportPath, scan.m_vMissingLines)) return Inform(ErrorOpeningFileText(reportPath));
  Inform(std::to_string(scan.m_nFound) + " FEN code(s) found.\n\n" + std::to_string(scan.m_vMissingLines.size()) +
         " of them were not found in the current .cp file opened in program window.\n\nList of these FEN codes "
         "saved to file " +
         reportPath);
}

}  // namespace

void ShowPositionId(const TMovePreview& preview) {
  const TChessboard* shown = g_pCurrentChessboard.load();
  // An active preview is enough on its own; the shown board is dereferenced only when the preview
  // is inactive, and this test guarantees it is not null then.
  if (!shown && !preview.IsActive()) return;
  const std::string text = preview.IsActive() ? PositionIdText(preview.m_aSquares, "")
                                              : PositionIdText(shown->m_Board, shown->GetFEN(true));
  CopyTextToClipboard(text);
  Inform(text);
}

void AskAndScanTextFileForMissingFens() {
  const std::string path = CurrentFileChooser().AskOpenFileName("*");
  if (!path.empty()) ScanTextFileForMissingFens(path);
}

void ScanTextFileForMissingFens(const std::string& path) {
  std::ifstream text(path);
  // Opened before the question, so an unreadable file is reported without first asking for
  // consent. The same stream is read by the scan later.
  if (!text) return Inform(ErrorOpeningFileText(path));
  const std::string reportPath = path + ".FENNotFound.txt";
  const TMessageAnswer answer = CurrentPrompts().Show(
      InformationCaption(),
      "All the file will be searched for FEN codes and it will be verified if such positions are present in the "
      "current .cp file opened by the program.\n\nFEN codes of the positions that were not found will be written "
      "to file " +
          reportPath,
      TMessageButtons::YesNo, TPromptIcon::Information);
  if (answer != TMessageAnswer::Yes) return;
  try {
    // The index is built only after a Yes, from the problems the file holds at that moment. An
    // exception from indexing, scanning or reporting ends in the box below instead of leaving the
    // command.
    ReportScan(ScanForMissingFens(text, BuildProblemsByPlacementIndex(g_ProblemFile)), reportPath);
  } catch (...) {
    Inform("Exception has been caught.");
  }
}

void GetSolveModesText() {
  const TProblem* problem = CurrentProblem();
  if (!problem || !IsCurrentProblemRunning()) return;
  Inform("Main settings of current analysis", SolveModesText(*problem));
}

void ShowDoubtfulVerdict() {
  TChessboard* shown = g_pCurrentChessboard.load();
  if (!shown || !shown->m_pSearchData) return;  // a position that could not be prepared has no verdict
  // The verdict text can fail with either of two exception types, a ChessException or a plain
  // string; both become a warning box.
  try {
    Inform("IsMateDoubtful", DoubtfulVerdictText(*shown));
  } catch (const ChessException& error) {
    CurrentPrompts().Show(ErrorCaption(), error.Message(), TMessageButtons::Ok, TPromptIcon::Warning);
  } catch (const std::string& text) {
    CurrentPrompts().Show(ErrorCaption(), text, TMessageButtons::Ok, TPromptIcon::Warning);
  }
}

void ShowThreadButtonHelp() { Inform(ThreadButtonHelpText()); }
