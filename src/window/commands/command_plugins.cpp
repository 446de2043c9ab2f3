// The commands other areas of the window carry out. Each area replaces the
// no-op handlers of its section with its own, through
// MainWindow::SetCommandHandler, and keeps its code in its own files; the
// command table (view/command_table.cpp) already holds every item, key and
// text. A command without a handler does nothing.

#include "window/commands/command_plugins.h"


#include "app/settings.h"
#include "engine/threads/engine_control.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "view/progress_panel.h"
#include "view/variants/variant_animation.h"
#include "view/variants/variant_commands.h"
#include "view/view_state.h"
#include "window/commands/edit_commands.h"
#include "window/commands/exchange_commands.h"
#include "window/commands/info_commands.h"
#include "window/commands/navigation.h"
#include "window/commands/precalc_commands.h"
#include "window/commands/register_commands.h"
#include "window/dialogs/about_window.h"
#include "window/dialogs/file_dialogs.h"
#include "window/dialogs/find_dialog.h"
#include "window/dialogs/options_dialog.h"
#include "window/dialogs/small_dialogs.h"
#include "window/main_window.h"

namespace {

// Written by SetContextLink when a link's menu opens and read by OpenLink and CopyLink only when
// they run, so it has to be set before either is dispatched. No command clears it: it keeps the
// last link until the next call.
std::string g_sContextLink;

// The move of the progress panel's line its menu was opened on.
TMovePreview PanelMenuPreview() {
  // Asked when the command runs, not when the handlers are registered. With no panel line the
  // caller gets a default-made preview rather than an error, so the copying commands are still
  // called.
  const std::optional<TPanelLine> line = PanelMenuLine();
  return line ? line->m_Preview : TMovePreview{};
}

// How a redirect command moves the search on: the mode of RedirectSolving
// and its count of moves, REDIRECT_ASK_MOVE to ask for the move to go to.
struct TRedirect {
  // Handed on unchanged as the third argument of RedirectSolving; the table in AddPlugInCommands
  // uses 0, 1 and 2.
  uint8_t m_nMode;
  // Signed, because besides real counts such as 1 and 5 it has to hold the negative
  // REDIRECT_ASK_MOVE.
  int8_t m_nCount;
};
// Nothing in this file asks for the move: the value goes to RedirectSolving in the place of a
// count, so it must stay a number that no real count takes.
constexpr int8_t REDIRECT_ASK_MOVE = -1;

// The handler that runs the action on the current problem, when there is one.
TCommandHandler OnProblem(std::function<void(TProblem&)> action) {
  // The action is copied into the returned handler and so lives as long as the handler does. The
  // problem is looked up anew on each run, so after a move to another problem the same handler
  // acts on that one. The command's id is dropped, so this wrapper doesn't suit a handler that
  // serves a range of ids.
  return [action](uint16_t) {
    if (TProblem* problem = CurrentProblem()) action(*problem);
  };
}

}  // namespace

// Keeps a copy, so the caller's string need not outlive the call. An empty address makes CopyLink
// do nothing.
void SetContextLink(const std::string& url) { g_sContextLink = url; }

// Fills the window's handler map, one entry per id; registering an id again replaces its earlier
// handler, so the last call wins. The handlers keep a reference to the window, which holds them
// itself. MainWindow::OnCommand closes the in-place editors before a handler runs, and refreshes
// the menu and repaints the board after it, so the handlers here do neither.
void AddPlugInCommands(MainWindow& window) {
  // ---- Clipboard, variants, tags, links and help --------------------------
  // The keys copy the progress panel's hovered move while there is one; the
  // panel's menu copies the move it was opened on.
  window.SetCommandHandler(Cmd::CopyProblem, [](uint16_t) { CopyProblemToClipboard({}, HoveredMovePreview()); });
  // The empty braces keep the default copy options; only the source of the move differs from
  // CopyProblem.
  window.SetCommandHandler(Cmd::PanelCopyProblem, [](uint16_t) { CopyProblemToClipboard({}, PanelMenuPreview()); });
  // No preview is passed here or in the next handler, so neither looks up the hovered move.
  window.SetCommandHandler(Cmd::CopyWithoutVariants,
                           [](uint16_t) { CopyProblemToClipboard({.bWithVariants = false}); });
  window.SetCommandHandler(Cmd::CopyWithoutVariantsOrTags, [](uint16_t) {
    // Both options are switched off here, while the handler above names only the variants and
    // leaves bWithTags at its default.
    CopyProblemToClipboard({.bWithVariants = false, .bWithTags = false});
  });
  // The flag is true for the plain command and false for the full one; both take the hovered move
  // as it is when the command runs.
  window.SetCommandHandler(Cmd::CopyFen, [](uint16_t) { CopyFenToClipboard(true, HoveredMovePreview()); });
  window.SetCommandHandler(Cmd::CopyFullFen, [](uint16_t) { CopyFenToClipboard(false, HoveredMovePreview()); });
  window.SetCommandHandler(Cmd::PanelCopyFen, [](uint16_t) { CopyPreviewFenToClipboard(PanelMenuPreview()); });
  window.SetCommandHandler(Cmd::CopyMovesShort, [](uint16_t) { CopyPlayedMovesToClipboard(true); });
  window.SetCommandHandler(Cmd::CopyMovesFull, [](uint16_t) { CopyPlayedMovesToClipboard(false); });
  window.SetCommandHandler(Cmd::CopyVariantsShort, [](uint16_t) { CopyVariantsToClipboard(true); });
  window.SetCommandHandler(Cmd::CopyVariantsFull, [](uint16_t) { CopyVariantsToClipboard(false); });
  window.SetCommandHandler(Cmd::Paste, [](uint16_t) { PasteClipboardIntoCurrentProblem(false); });
  window.SetCommandHandler(Cmd::PasteMirror, [](uint16_t) { PasteClipboardIntoCurrentProblem(true); });
  window.SetCommandHandler(Cmd::PanelNewInstance, [](uint16_t) { ShowPositionInNewInstance(PanelMenuPreview()); });
  // The redirects of the search at the move the panel's menu was opened on.
  const std::pair<uint16_t, TRedirect> redirects[] = {
      {Cmd::RedirectNext, {.m_nMode = 0, .m_nCount = 1}},  {Cmd::RedirectSwap, {.m_nMode = 1, .m_nCount = 1}},
      {Cmd::RedirectToEnd, {.m_nMode = 2, .m_nCount = 1}}, {Cmd::RedirectSkip5, {.m_nMode = 0, .m_nCount = 5}},
      {Cmd::RedirectChoose, {.m_nMode = 0, .m_nCount = REDIRECT_ASK_MOVE}}};
  // Each handler takes its own copy of the table's entry, since the table is a local array that is
  // gone once this function returns.
  for (const auto& [id, redirect] : redirects)
    window.SetCommandHandler(id, [redirect](uint16_t) {
      // Without a panel line nothing is redirected, as there is no level or worker to aim at. For
      // a line with 6 plies left and worker 2, RedirectSkip5 calls RedirectSolving(6, 2, 0, 5) and
      // RedirectChoose calls RedirectSolving(6, 2, 0, -1). SkipRootMove, among the window's own
      // commands, instead names the whole stipulation and all owners.
      if (const std::optional<TPanelLine> line = PanelMenuLine())
        RedirectSolving(line->m_nPliesLeft, line->m_shWorkerId, redirect.m_nMode, redirect.m_nCount);
    });
  window.SetCommandHandler(Cmd::PositionId, [](uint16_t) { ShowPositionId(HoveredMovePreview()); });

  using TMode = MainWindow::TVariantNameMode;
  // These five commands open the same name box and differ only in its mode, so a further one needs
  // just a row here.
  const std::pair<uint16_t, TMode> nameBoxes[] = {{Cmd::SaveVariantAs, TMode::SaveAs},
                                                  {Cmd::ShowVariant, TMode::Show},
                                                  {Cmd::AnimateVariant, TMode::Animate},
                                                  {Cmd::RemoveVariant, TMode::Remove},
                                                  {Cmd::RenameVariant, TMode::Rename}};
  // The mode is captured by value because nameBoxes ends with this function; the window is
  // captured by reference.
  for (const auto& [id, mode] : nameBoxes)
    window.SetCommandHandler(id, [&window, mode](uint16_t) { window.OpenVariantNameCombo(mode); });
  window.SetCommandHandler(Cmd::SaveMainVariant, OnProblem([](TProblem& p) { SaveMovesAsMainVariant(p); }));
  window.SetCommandHandler(Cmd::ShowMainVariant, OnProblem([](TProblem& p) {
                             ReplayMainVariant(p, {.bReturnToStart = true, .bClearCurrentLine = true});
                           }));
  window.SetCommandHandler(Cmd::AnimateMainVariant,
                           OnProblem([](TProblem& p) { StartMainVariantAnimation(p, SystemClock()); }));
  window.SetCommandHandler(Cmd::StopAnimation, [](uint16_t) { StopVariantAnimation(); });
  // One handler serves the whole range: OnCommand maps every id from BranchFirst to BranchLast to
  // this key but passes on the id that was chosen. The subtraction gives a zero-based index:
  // BranchFirst itself gives 0, BranchFirst + 3 gives 3. That mapping also keeps the id from
  // falling below BranchFirst, where the cast to size_t would turn a negative difference into a
  // huge index.
  window.SetCommandHandler(Cmd::BranchFirst,
                           [&window](uint16_t id) { window.ShowBranchMenuItem(size_t(id - Cmd::BranchFirst)); });
  // Adding and removing share one combo; the flag is true for removing.
  window.SetCommandHandler(Cmd::AddTag, [&window](uint16_t) { window.OpenTagCombo(false); });
  window.SetCommandHandler(Cmd::RemoveTag, [&window](uint16_t) { window.OpenTagCombo(true); });

  window.SetCommandHandler(Cmd::OpenLink, [](uint16_t) { OpenWebAddress(g_sContextLink); });
  window.SetCommandHandler(Cmd::CopyLink, [](uint16_t) {
    // With no link set the clipboard keeps what it held.
    if (!g_sContextLink.empty()) CopyTextToClipboard(g_sContextLink);
  });
  window.SetCommandHandler(Cmd::SearchPdb, [](uint16_t) { SearchPositionInDatabase('P'); });
  window.SetCommandHandler(Cmd::SearchYacpdb, [](uint16_t) { SearchPositionInDatabase('Y'); });

  window.SetCommandHandler(Cmd::ManualPicture, [](uint16_t) { OpenHelpPicture(); });
  window.SetCommandHandler(Cmd::Readme, [](uint16_t) { OpenReadme(); });
  window.SetCommandHandler(Cmd::FaqPage, [](uint16_t) { OpenHelpPage(THelpPage::Faq); });
  window.SetCommandHandler(Cmd::SolveModesPage, [](uint16_t) { OpenHelpPage(THelpPage::SolutionModes); });
  window.SetCommandHandler(Cmd::ThreadHelp, [](uint16_t) { ShowThreadButtonHelp(); });

  // ---- Dialogs and problem search -----------------------------------------
  window.SetCommandHandler(Cmd::FindProblem, [&window](uint16_t) { ShowFindDialog(&window); });
  window.SetCommandHandler(Cmd::FindNext, [](uint16_t) { ShowSearchResults(TSearchStep::Next, false); });
  window.SetCommandHandler(Cmd::FindPrevious, [](uint16_t) { ShowSearchResults(TSearchStep::Previous, false); });
  window.SetCommandHandler(Cmd::SimilarPositions, [](uint16_t) { SearchSimilarPositions(); });
  window.SetCommandHandler(Cmd::Options, [&window](uint16_t) { ShowOptionsDialog(&window); });
  window.SetCommandHandler(Cmd::SortIndications, [&window](uint16_t) {
    // Both the problem and its current board are needed, as the dialog is given the board itself.
    // It runs inside EditUndoably so that what it changes is handled as one edit of the problem.
    // The lambda captures the local pointer by reference, so it must be called before this handler
    // returns.
    if (TProblem* problem = CurrentProblem(); problem && problem->m_pCurrentChessboard)
      EditUndoably(*problem, [&] { ShowSortIndicationsDialog(*problem->m_pCurrentChessboard, &window); });
  });
  window.SetCommandHandler(Cmd::About, [&window](uint16_t) { ShowAboutWindow(&window); });
  window.SetCommandHandler(Cmd::SolveModes, [](uint16_t) { GetSolveModesText(); });
  // The temporary register of the current problem.
  const std::pair<uint16_t, TRegisterSave> registerSaves[] = {{Cmd::SaveRegister, TRegisterSave::DefaultFile},
                                                              {Cmd::SaveRegisterAs, TRegisterSave::ChosenFile},
                                                              {Cmd::SaveAndPinRegister, TRegisterSave::ChosenFileAndPin}};
  // The three saves differ only in the captured value, copied for the same reason as in the loops
  // above.
  for (const auto& [id, how] : registerSaves)
    window.SetCommandHandler(id, [&window, how](uint16_t) { SaveRegisterFromMenu(&window, how); });
  // The flag is false for the plain load and true for LoadRegisterFrom.
  window.SetCommandHandler(Cmd::LoadRegister, [](uint16_t) { LoadRegisterFromMenu(false); });
  window.SetCommandHandler(Cmd::LoadRegisterFrom, [](uint16_t) { LoadRegisterFromMenu(true); });
  window.SetCommandHandler(Cmd::RegisterStatus, [](uint16_t) { ShowRegisterStatus(); });

  // ---- The window's in-place editors and boxes ----------------------------
  window.SetCommandHandler(Cmd::AddComment, [&window](uint16_t) { window.AddCommentToMove(); });
  // The move is asked for when the command runs, and without one no editor opens. OnCommand has
  // closed any open in-place editor by then, so this one opens after an earlier edit has ended.
  window.SetCommandHandler(Cmd::EditComment, [&window](uint16_t) {
    if (const std::optional<TVariantMoveRef> move = window.CommentMenuMove()) window.OpenCommentEditor(*move);
  });

  // ---- Generation and register tools --------------------------------------
  constexpr uint16_t VERIFY_SHOWN_TYPE = 188;  // a command of the tools, with no menu item of its own
  // Runs the same function as CheckPartialData, which passes true.
  window.SetCommandHandler(VERIFY_SHOWN_TYPE, [](uint16_t) { OnVerifyShownPositionType(false); });
  window.SetCommandHandler(Cmd::CheckPartialData, [](uint16_t) { OnVerifyShownPositionType(true); });
  window.SetCommandHandler(Cmd::VerifyData, [](uint16_t) { OnVerifyPrecalculatedDataOnDisk(false); });
  window.SetCommandHandler(Cmd::VerifyDataResume, [](uint16_t) { OnVerifyPrecalculatedDataOnDisk(true); });
  window.SetCommandHandler(Cmd::GlobalRegisterStatus, [](uint16_t) { OnShowGlobalRegisterStatus(); });
  // The direction is a signed step here, +1 forward and -1 back.
  window.SetCommandHandler(Cmd::NextOfType, [](uint16_t) { OnStepToAdjacentPositionOfType(+1); });
  window.SetCommandHandler(Cmd::PreviousOfType, [](uint16_t) { OnStepToAdjacentPositionOfType(-1); });
  window.SetCommandHandler(Cmd::PositionInformation, [](uint16_t) { OnShowPositionRegisterInfo(); });
  window.SetCommandHandler(Cmd::PasteByIndex, [](uint16_t) { OnPastePositionByIndex(); });
  // The direction is a flag here, not a signed step as for NextOfType: true goes back, so the two
  // kinds of argument must not be mixed up.
  window.SetCommandHandler(Cmd::MaxMateNext, [](uint16_t) { OnStepLongestMatePositions(false); });
  window.SetCommandHandler(Cmd::MaxMatePrevious, [](uint16_t) { OnStepLongestMatePositions(true); });
  window.SetCommandHandler(Cmd::Precalculate, [](uint16_t) { OnGeneratePrecalculatedData(); });
  window.SetCommandHandler(Cmd::ScanFens, [](uint16_t) { AskAndScanTextFileForMissingFens(); });
  window.SetCommandHandler(Cmd::DoubtfulVerdict, [](uint16_t) { ShowDoubtfulVerdict(); });
  window.SetCommandHandler(Cmd::NewEngineMoveProblem, [](uint16_t) { NewEngineMoveProblem(); });
}
