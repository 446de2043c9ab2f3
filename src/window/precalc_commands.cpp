// The main window's commands on the precalculated data.

#include "window/precalc_commands.h"

#include <QClipboard>
#include <QGuiApplication>

#include "app/host.h"
#include "engine/precalc_verification.h"
#include "engine/register_browsing.h"
#include "problems/problem.h"
#include "registers/global/register_report.h"

namespace {

// Loads the pointer anew at each call and may return null, so a handler calls it once and keeps
// the result for both its check and its use.
TChessboard* Shown() { return g_pCurrentChessboard.load(); }

}  // namespace

void OnVerifyShownPositionType(bool bPartial) {
  VerifyShownPositionType(bPartial ? TPrecalcVerifyMode::Partial : TPrecalcVerifyMode::Complete);
}

// The window is repainted once the check returns, whatever came of it.
void OnVerifyPrecalculatedDataOnDisk(bool bResume) {
  VerifyPrecalculatedDataOnDisk(bResume);
  CurrentHost().Redraw(TRedrawArea::Window);
}

void OnShowGlobalRegisterStatus() { ShowGlobalRegisterStatus(); }

void OnStepToAdjacentPositionOfType(int step) {
  TChessboard* shown = Shown();
  if (!shown) return;
  // A step that returns false leaves the window as it is and reports nothing.
  if (StepToAdjacentPositionOfType(*shown, step)) {
    CurrentHost().Redraw(TRedrawArea::Window);
    ShowPositionRegisterInfo(*shown);
  }
}

void OnShowPositionRegisterInfo() {
  if (TChessboard* shown = Shown()) ShowPositionRegisterInfo(*shown);
}

// A missing clipboard and one without text both give an empty string, which the caller cannot tell
// apart.
std::string ReadClipboardIndexText() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text().toStdString() : std::string();
}

void OnPastePositionByIndex() {
  if (TChessboard* shown = Shown()) PastePositionByIndex(*shown, ReadClipboardIndexText());
}

void OnStepLongestMatePositions(bool bBackward) {
  TChessboard* shown = Shown();
  // Both counts must agree: with 3 root moves and 5 moves the command does nothing.
  if (!shown || shown->m_nRootMoves != shown->m_nMoves) return;
  StepLongestMatePositions(*shown, bBackward);
}
