/*
 * Turns the program's state into the enabled, checked and tooltip states of the menus and toolbar.
 * Data runs one way: CollectUiStateInput copies settings, globals and fields of the shown position
 * into a plain struct, and ComputeUiState derives each item from that struct alone, so a rule can
 * be tried with made-up input. Both halves stop early at the same condition, no problem or no
 * position shown. Within the rules a few derived flags come first, and the long run of set calls
 * combines them.
 */
#include "view/ui_state.h"

#include <mutex>

#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "problems/problem.h"
#include "problems/undo_snapshots.h"
#include "problems/variants/variant.h"
#include "view/command_table.h"
#include "view/dialogs/search_result.h"
#include "view/exchange/outside_links.h"
#include "view/progress_panel.h"
#include "view/shown_state.h"
#include "view/view_state.h"

namespace {

// Item states carry a pointer to this text, not a copy, so it needs static storage to outlive each
// TUiState.
constexpr TLangText NO_HELP_SERVER = {
    "Nie ustawiono serwera stron pomocy: ustawienie ServerUrl (options.ini, sekcja [chess]) jest puste",
    "No server of the help pages is set: the setting ServerUrl (options.ini, section [chess]) is empty",
    "Сервер сторінок довідки не задано: параметр ServerUrl (options.ini, розділ [chess]) порожній"};

}  // namespace

// Uses find rather than operator[], so asking about an unnamed item adds no entry to the map.
TItemState TUiState::Item(uint16_t id) const {
  const auto it = m_mapItems.find(id);
  return it == m_mapItems.end() ? TItemState{} : it->second;
}

TUiState ComputeUiState(const TUiStateInput& in) {
  TUiState state;
  // Touches the enabled flag alone, so a check mark or grey reason written to the same entry
  // earlier survives. A later call for the same id overrides an earlier one.
  auto set = [&state](std::initializer_list<uint16_t> ids, bool bEnabled) {
    for (uint16_t id : ids) state.m_mapItems[id].m_bEnabled = bEnabled;
  };
  // Works as a radio group: the item equal to m_nPriorityItem gets the mark and the others lose
  // it. A value outside the group leaves all of them unmarked.
  for (uint16_t id : {Cmd::PriorityHigh, Cmd::PriorityAboveNormal, Cmd::PriorityNormal, Cmd::PriorityBelowNormal,
                      Cmd::PriorityIdle})
    state.m_mapItems[id].m_bChecked = id == in.m_nPriorityItem;
  // The offset from Cmd::Polish is compared with the language id, so the three command ids must be
  // consecutive and in the order of the language ids. Language 2 marks the item whose id is
  // Cmd::Polish + 2.
  for (uint16_t id : {Cmd::Polish, Cmd::English, Cmd::Ukrainian})
    state.m_mapItems[id].m_bChecked = id - Cmd::Polish == in.m_nLanguage;
  // The maker's pages lie on the server the settings name: without one the
  // items say why they do nothing, rather than doing nothing silently.
  for (uint16_t id : {Cmd::FaqPage, Cmd::SolveModesPage})
    state.m_mapItems[id] = {.m_bEnabled = in.m_bHelpServer,
                            .m_pGreyReason = in.m_bHelpServer ? nullptr : &NO_HELP_SERVER};
  // Items decided below this line get no entry without a shown problem, and the tooltip map stays
  // empty. Code that applies the result must cope with both.
  if (!in.m_bProblemShown) return state;

  // Only the mark is decided here. The entry starts out enabled, and the set call for the position
  // edits below greys it while anything is active.
  state.m_mapItems[Cmd::Directmate].m_bChecked = in.m_nProblemType == PROBLEM_DIRECTMATE;
  state.m_mapItems[Cmd::Selfmate].m_bChecked = in.m_nProblemType == PROBLEM_SELFMATE;
  set({Cmd::Helpmate}, false);

  // busy means solving or testing; active adds the two displays that move the board by themselves.
  // Commands that would disturb any of these ask for free, while those that concern only the
  // engine ask for busy.
  const bool busy = in.m_bBusy;
  const bool active = busy || in.m_nShowing || in.m_nAnimating;
  const bool free = !active;
  // White makes the first and the last move of a mate, so an odd count means White is to move: a
  // mate in 3 starts at 5 plies, and after White's first move 4 are left for Black.
  const bool whiteToMove = in.m_nPliesLeft % 2 == 1;
  // Zero plies left is even and would pass for Black's turn, so the Black rules test this flag as
  // well.
  const bool pliesLeft = in.m_nPliesLeft != 0;
  // True once at least one move has been made from the root position, as with 4 plies left of 5.
  const bool belowRoot = in.m_nPliesLeft < in.m_nRootPlies;
  // Leaves the displays out on purpose of the item rules: the tooltip below uses the flag as it
  // is, while the commands that step or copy moves add free to it. The same holds for redoable.
  const bool moved = !busy && !in.m_bAtStart;
  const bool redoable = !busy && in.m_bRedoMoves;
  // A display has its own pause, apart from the solver's m_bPaused. Either one turns Pause off and
  // Resume on, provided something is active.
  const bool secondaryPaused = in.m_nShowing == 2 || in.m_nAnimating == 2;

  set({Cmd::SaveFile}, in.m_bUnsaved);
  set({Cmd::Undo}, (free && in.m_bUndo) || in.m_bUndoTextOnly);
  set({Cmd::Redo}, (free && in.m_bRedo) || in.m_bRedoTextOnly);
  set({Cmd::ToggleSettingMode, Cmd::StipulationUp, Cmd::StipulationDown, Cmd::StipulationUp10,
       Cmd::StipulationDown10, Cmd::SortIndications, Cmd::ClearRegister, Cmd::LoadRegister, Cmd::LoadRegisterFrom,
       Cmd::RegressionTest, Cmd::QuickRegressionTest, Cmd::NextOfType, Cmd::PreviousOfType, 188,
       Cmd::CheckPartialData, Cmd::Precalculate, Cmd::VerifyData, Cmd::VerifyDataResume, Cmd::MaxMateNext,
       Cmd::MaxMatePrevious, Cmd::PasteByIndex, Cmd::PositionInformation},
      free);
  // The edits of the start position follow the same rule as the setting mode.
  set({Cmd::Paste, Cmd::PasteMirror, Cmd::Rotate90, Cmd::SwapColours, Cmd::ShiftLeft, Cmd::ShiftRight,
       Cmd::ShiftUp, Cmd::ShiftDown, Cmd::Directmate, Cmd::Selfmate},
      free);
  set({Cmd::CopyMovesFull, Cmd::CopyMovesShort, Cmd::MoveBack}, free && moved);
  set({Cmd::RedoMove}, free && redoable);
  set({Cmd::CopyVariantsFull, Cmd::CopyVariantsShort}, in.m_bHasVariants);
  set({Cmd::Solve, Cmd::HeuristicsSolve, Cmd::HeuristicsSolveAll}, free && whiteToMove);
  set({Cmd::HybridBruteForce, Cmd::BruteForce}, free && whiteToMove && !belowRoot);
  set({Cmd::SolveAll}, free && whiteToMove && !moved);
  set({Cmd::BlackDefence, Cmd::BlackDefenceThorough}, free && !whiteToMove && pliesLeft);
  // The keys solve for the side to move: White's solve or Black's defence.
  set({Cmd::SolveKey}, free && pliesLeft);
  set({Cmd::SolveAllKey}, free && ((whiteToMove && !moved) || (!whiteToMove && pliesLeft)));
  set({Cmd::ShowWholeSolution}, free && pliesLeft);
  set({Cmd::AddComment}, free && belowRoot);
  set({Cmd::SolveModes}, busy && !belowRoot);
  set({Cmd::Stop}, active);
  set({Cmd::PauseAll}, active && !in.m_bPaused && !secondaryPaused);
  set({Cmd::PauseOneThread}, busy && !in.m_bPaused && in.m_bPeeking && !secondaryPaused);
  set({Cmd::Resume}, (in.m_bPaused || secondaryPaused) && active);
  set({Cmd::SkipRootMove}, busy);
  set({Cmd::RedirectNext, Cmd::RedirectSkip5, Cmd::RedirectChoose}, in.m_bManualEngineControl);
  set({Cmd::RedirectSwap, Cmd::RedirectToEnd}, in.m_bManualEngineControl && in.m_bPanelLineReorderable);
  set({Cmd::FindPrevious, Cmd::FindNext}, in.m_bFindResults);
  set({Cmd::PreviousProblem}, !in.m_bFirstProblem);
  set({Cmd::HistoryBack}, in.m_nHistoryIndex >= 1);
  set({Cmd::HistoryForward}, in.m_nHistoryLength != in.m_nHistoryIndex + 1);
  set({Cmd::SaveAndPinRegister}, !(busy && !in.m_bPaused) && !in.m_bPinned && !in.m_nShowing && !in.m_nAnimating);
  set({Cmd::UnpinRegister}, in.m_bPinned);
  set({Cmd::SaveRegister, Cmd::SaveRegisterAs}, (!busy || in.m_bPaused) && !in.m_nShowing && !in.m_nAnimating);
  set({Cmd::SaveMainVariant, Cmd::SaveVariantAs}, !busy && belowRoot && !in.m_nAnimating);
  set({Cmd::ShowMainVariant, Cmd::AnimateMainVariant}, !busy && in.m_bHasMainVariant && !in.m_nAnimating);
  set({Cmd::ShowVariant, Cmd::AnimateVariant, Cmd::RemoveVariant, Cmd::RenameVariant},
      !busy && in.m_bHasVariants && !in.m_nAnimating);
  set({Cmd::StopAnimation}, in.m_nAnimating != 0);

  // These tips fall silent only while the engine is busy; a running display does not affect them.
  for (TTip tip : {TTip::StipulationArrows, TTip::PositionSetting, TTip::EngineThreads, TTip::ProgressPanelSize,
                   TTip::MainVariantMark})
    state.m_mapTipsSpeak[tip] = !busy;
  // Can speak while a display runs, although the MoveBack item is grey then, because moved does
  // not look at the displays.
  state.m_mapTipsSpeak[TTip::MoveBack] = moved;
  state.m_mapTipsSpeak[TTip::RedoMove] = redoable;
  state.m_mapTipsSpeak[TTip::Save] = in.m_bUnsaved;
  state.m_mapTipsSpeak[TTip::ThreadPeek] = busy;
  state.m_bRemainingMovesBoxShown = busy;
  return state;
}

TUiStateInput CollectUiStateInput(int priorityItem, int historyIndex, int historyLength) {
  // The values that do not depend on a problem are filled in first, so the priority, language,
  // history and help items are right even when the function returns early.
  TUiStateInput in;
  in.m_nPriorityItem = priorityItem;
  in.m_nHistoryIndex = historyIndex;
  in.m_nHistoryLength = historyLength;
  in.m_nLanguage = g_nLanguageId;
  in.m_bManualEngineControl = g_bEnableManualEngineControl;
  in.m_bFindResults = !g_SearchResult.m_setIds.empty();
  // The address of one page answers for both help items: an empty one greys the two together.
  in.m_bHelpServer = !HelpPageUrl(THelpPage::Faq).empty();
  const TProblem* problem = CurrentProblem();
  // Held until the function returns, so the reads through shown below all happen under the lock.
  std::lock_guard shownLock(g_csShownChessboard);
  const TChessboard* shown = g_pCurrentChessboard.load();
  // m_bProblemShown is still false here, which is what makes ComputeUiState stop early too.
  if (!problem || !shown) return in;
  if (const std::optional<TPanelLine> line = PanelMenuLine())
    in.m_bPanelLineReorderable = MayReorderPanelLine(*line, problem->m_nSchedulerLevels);
  in.m_bProblemShown = true;
  in.m_nProblemType = problem->m_nType;
  in.m_bBusy = IsCurrentProblemRunning() || g_bRegressionTestsPending;
  // Both displays are passed on as numbers and not as truth values, since the rules tell 2,
  // paused, from 1, running.
  in.m_nShowing = g_bShowWholeSolution;
  in.m_nAnimating = g_bVariantAnimationPending;
  const TSolvingState solving = problem->GetSolvingState();
  // A pause with any other owner does not count, so PauseAll stays available while only part of
  // the solver is held.
  in.m_bPaused = solving.m_nState == SOLVING_PAUSE && solving.m_shOwner == SOLVING_OWNER_ALL;
  // An observed thread number of -1 means that no thread is observed.
  in.m_bPeeking = ShownState().m_nObservedThread != -1;
  in.m_nPliesLeft = shown->m_nMoves;
  in.m_nRootPlies = shown->m_nRootMoves;
  // Compares the board objects, not their contents: a line that comes back to the same placement
  // still counts as moved.
  in.m_bAtStart = shown == problem->GetStartChessboard();
  const auto redo = g_mapRedoMoves.find(problem->GetId());
  // A problem may have an entry whose list is empty, so finding the entry is not enough.
  in.m_bRedoMoves = redo != g_mapRedoMoves.end() && !redo->second.empty();
  in.m_bPinned = !problem->m_wsTmpRegFile.empty();
  in.m_bUnsaved = IsCurrentProblemChanged();
  in.m_bUndo = !g_dqUndoHistory.empty();
  in.m_bRedo = !g_dqRedoHistory.empty();
  // A text-only change may be undone even while the engine or a display is active; other changes
  // wait until all is idle.
  in.m_bUndoTextOnly = IsUndoTopTextOnlyChange();
  in.m_bRedoTextOnly = IsRedoTopTextOnlyChange();
  in.m_bHasVariants = !problem->m_mapVariants.empty();
  in.m_bHasMainVariant = problem->m_mapVariants.contains(MainVariantName());
  in.m_bFirstProblem = g_itCurrentProblem == g_ProblemFile.m_mapProblems.begin();
  return in;
}
