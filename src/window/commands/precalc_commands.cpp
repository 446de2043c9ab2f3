// The main window's commands on the precalculated data.

#include "window/commands/precalc_commands.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

#include "app/host.h"
#include "app/settings.h"
#include "board/record/material_counts.h"
#include "engine/precalc/precalc_generation.h"
#include "engine/precalc/precalc_verification.h"
#include "engine/precalc/register_browsing.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "registers/generation_errors.h"
#include "registers/global/custom/custom_register_fill.h"
#include "registers/global/global_register.h"
#include "registers/global/register_report.h"
#include "search/current_line.h"
#include "view/progress_panel.h"
#include "view/view_state.h"
#include "window/dialogs/prompts.h"

namespace {

// Loads the atomic pointer once. Callers keep the result in a local, so the null test and the use
// that follows see the same chessboard.
TChessboard* Shown() { return g_pCurrentChessboard.load(); }

void Inform(const std::string& text) {
  CurrentPrompts().Show(InformationCaption(), text, TMessageButtons::Ok, TPromptIcon::Information);
}

// Counts black pawns on the first eight squares of the board array and white pawns on the last
// eight, the ranks where each side promotes. A black pawn at index 3 and a white one at index 60
// give 2, which is more than the generation accepts.
int CountPromotionRankPawns(const TChessboard& position) {
  const TFigureCode* board = position.m_Board;
  return int(std::count(board, board + 8, BLACK_PAWN) + std::count(board + 56, board + 64, WHITE_PAWN));
}

// The generator's progress in the status line, with the memory it holds.
void ShowGenerationProgress(const TProblem& problem, uint16_t moves, double percent, bool bBlackToMove,
                            uint16_t atLeast) {
  // Without a global register container the caption shows 0 bytes for it.
  const uint64_t globalBytes = g_pGlobalRegisterContainer ? g_pGlobalRegisterContainer->GetMemoryUsage() : 0;
  SetStatusText(ProgressCaptionText(problem.m_tempRegister.GetCount(), globalBytes, moves, percent, bBlackToMove,
                                    int16_t(atLeast)));
  CurrentHost().Redraw(TRedrawArea::Window);
  // With one engine thread the window's messages are handled here, between two reports of the
  // generator; with other thread counts this step is left out.
  if (g_nEngineThreads == 1) CurrentHost().PumpWindowMessages();
}

// The generation as a run of the problem: the menus grey as for a solve, the
// clock runs, the registers of the type are held.
uint8_t GenerateAsRunningProblem(TProblem& problem, TChessboard& start, bool bPromotionPawn) {
  TEngineHost& host = CurrentHost();
  // Taken once, so that the hold and the later release name the same type.
  const std::string type = start.GetPositionType();
  // The running flag, the icon, the clock and the hold on the registers set here are each undone
  // after the generation. A new return between the two blocks would leave the problem marked as
  // running and its registers held.
  SetCurrentProblemRunning(true);
  host.SetIconAnimation(1);
  host.ResetSolvingClock(problem.GetId());
  host.StartSolvingClock(problem.GetId());
  problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
  if (g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->HoldRegisters(type, true);
  host.RefreshCommands();
  uint8_t result = GENERATION_FAILED;
  // A pawn on its promotion rank takes the route through ResetGeneratorState, which reports no
  // progress and knows only done or failed, so a cancelled result can come only from the other
  // branch.
  if (bPromotionPawn) {
    result = ResetGeneratorState(start) ? GENERATION_DONE : GENERATION_FAILED;
  } else {
    TGlobalRegister reg;
    const TGenerationProgress progress = [&problem](uint16_t moves, double percent, bool bBlack, uint16_t atLeast) {
      ShowGenerationProgress(problem, moves, percent, bBlack, atLeast);
    };
    result = GeneratePrecalculatedData(
        reg, problem, progress, {.m_nWorkers = ClampThreadCountToCores(g_nEngineThreads, g_nMultithreadingLevels)});
  }
  if (g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->HoldRegisters(type, false);
  SetCurrentProblemRunning(false);
  host.SetIconAnimation(0);
  host.StopSolvingClock(problem.GetId());
  // Refreshed a second time because the running flag has changed back since the first call.
  host.RefreshCommands();
  host.Redraw(TRedrawArea::Window);
  return result;
}

}  // namespace

// Raises the threads to the power of the levels and caps the result at the physical cores. With 16
// cores, 2 threads on 3 levels give 8, and 4 threads on 3 levels give 64, cut to 16. A single
// level, or a thread count already at or over the cores, is returned unchanged, so 12 threads on 8
// cores stay 12.
uint64_t ClampThreadCountToCores(uint64_t threads, int levels) {
  const uint64_t cores = GetProcessorCount(/*logical=*/false, /*useCache=*/true);
  if (levels <= 1 || threads >= cores) return threads;
  return std::min(cores, uint64_t(std::pow(double(threads), double(levels))));
}

// Runs its checks before any running state is touched: a position that is refused leaves the
// clock, the icon and the registers as they were.
void OnGeneratePrecalculatedData() {
  TProblem* problem = CurrentProblem();
  TChessboard* start = problem ? problem->GetStartChessboard() : nullptr;
  if (!start) return;
  const int promotionPawns = CountPromotionRankPawns(*start);
  if (promotionPawns > 1) {
    Inform(SelectLangText("Obsługiwane są tylko pozycje z co najwyżej jednym pionkiem na polu promocji",
                          "Only positions with maximum one pawn on promotion square are supported",
                          "Підтримуються лише позиції з не більше ніж одним пішаком на полі перетворення"));
    return;
  }
  TPositionTypeCode code = 0;
  try {
    TSquareList64 fixed, keyedPawns;
    // The promotion pawn's code recounts the figures: a plain copy, sharing the search data.
    TChessboard counted;
    counted = *start;
    // The pawn count is 0 or 1 here, as more has returned above, so it serves as the choice
    // between the two ways to get the code.
    code = promotionPawns ? GetPromotionPawnPositionTypeCode(counted)
                          : start->GetRegisterPositionTypeCode(fixed, keyedPawns);
  } catch (const ChessException& error) {
    Inform(error.Message());
    return;
  }
  // The code is used only for this test: 0 stands for a position type the generation does not
  // handle.
  if (code == 0) {
    Inform(SelectLangText("Obsługiwane są tylko pozycje z 3 do 6 bierkami (oraz pozycje zgodne z SH_SINGLEQUEENMATE)",
                          "Only positions with from 3 up to 6 pieces are handled (and positions consistent with "
                          "SH_SINGLEQUEENMATE)",
                          "Підтримуються лише позиції з 3 до 6 фігур (та позиції, сумісні з SH_SINGLEQUEENMATE)"));
    return;
  }
  SetCurrentLineCallback(nullptr);  // the generator reports through the status line
  const uint8_t result = GenerateAsRunningProblem(*problem, *start, promotionPawns == 1);
  // Results other than done and failed count as cancelled. On success the status line is emptied,
  // as it still shows the last progress.
  switch (result) {
    case GENERATION_DONE:
      SetStatusText("");
      Inform("Success");
      break;
    case GENERATION_FAILED: SetStatusText("Failure"); break;
    default: SetStatusText("Cancelled"); break;
  }
}

void OnVerifyShownPositionType(bool bPartial) {
  VerifyShownPositionType(bPartial ? TPrecalcVerifyMode::Partial : TPrecalcVerifyMode::Complete);
}

void OnVerifyPrecalculatedDataOnDisk(bool bResume) {
  VerifyPrecalculatedDataOnDisk(bResume);
  CurrentHost().Redraw(TRedrawArea::Window);
}

void OnShowGlobalRegisterStatus() { ShowGlobalRegisterStatus(); }

void OnStepToAdjacentPositionOfType(int step) {
  TChessboard* shown = Shown();
  if (!shown) return;
  // Repaints and shows the register info only when the step found a position; otherwise the window
  // stays as it is.
  if (StepToAdjacentPositionOfType(*shown, step)) {
    CurrentHost().Redraw(TRedrawArea::Window);
    ShowPositionRegisterInfo(*shown);
  }
}

void OnShowPositionRegisterInfo() {
  if (TChessboard* shown = Shown()) ShowPositionRegisterInfo(*shown);
}

std::string ReadClipboardIndexText() {
  // Qt's clipboard pointer is tested first; without one the result is the same empty text as for a
  // clipboard that holds none.
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text().toStdString() : std::string();
}

void OnPastePositionByIndex() {
  // The clipboard text goes on unchecked by this command, empty text included, so its parsing is
  // left to PastePositionByIndex.
  if (TChessboard* shown = Shown()) PastePositionByIndex(*shown, ReadClipboardIndexText());
}

void OnStepLongestMatePositions(bool bBackward) {
  TChessboard* shown = Shown();
  // The two move counts agree only while no move has been made beyond the root; elsewhere the
  // command does nothing and shows no message.
  if (!shown || shown->m_nRootMoves != shown->m_nMoves) return;
  StepLongestMatePositions(*shown, bBackward);
}
