/*
 * Turns mouse presses, moves and releases on the board view into chess moves, start position edits
 * and tool commands. A press marks a figure in the shared ShownState, OnMouseMove tries the square
 * under the pointer, and OnBoardClick uses the selection up through PlayMoveOnBoard or
 * EditStartPosition. The two click handlers test areas in a fixed order and many branches return,
 * so moving a test changes which of two overlapping areas wins. OnButtonPress has to see the press
 * before OnBoardClick gets its release, which depends on where the press began.
 */
#include "window/board/board_input.h"

#include <algorithm>
#include <utility>

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_control.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"
#include "view/board_geometry.h"
#include "view/command_table.h"
#include "view/progress_panel.h"
#include "view/shown_state.h"
#include "view/startup_checks.h"
#include "view/variants/variant_commands.h"
#include "view/view_state.h"
#include "window/board/board_view.h"
#include "window/commands/edit_commands.h"
#include "window/commands/file_commands.h"
#include "window/commands/navigation.h"
#include "window/dialogs/prompts.h"
#include "window/main_window.h"

namespace {

constexpr int MAX_THREADS = 32;
// Bounds both the highest power and the sum of powers that ChangeThreadCount works out from the
// thread and level counts.
constexpr int THREAD_SUM_LIMIT = 32767;

// The tools as the paint pass lays them out.
const TRect& START_BUTTON = START_BUTTON_AREA;
const TRect HAND_TOOL = SetRectLTRB(400, 430, 434, 468);
const TRect TAG_TOOL = SetRectXYWH(498, 93, 33, 33);
const TRect OPTIONS_TOOL = SetRectXYWH(532, 95, 26, 26);
const TRect TAKE_BACK = SetRectLTRB(430, 95, 459, 123);
const TRect FORWARD = SetRectLTRB(463, 95, 494, 124);
const TRect THREADS = SetRectLTRB(562, 93, 590, 125);
const TRect SAVE = SetRectLTRB(590, 90, 623, 125);
const TRect PALETTE = SetRectLTRB(430, 30, 624, 95);
const TRect MOVES_TAB = SetRectLTRB(430, 37, 527, 77);
const TRect DETAILS_TAB = SetRectLTRB(527, 37, 623, 77);
// Compared with x in view pixels, not with an offset from the button's left edge.
constexpr int START_BUTTON_STOP_PART = 17;

uint8_t g_nBoardClickDepth = 0;
// The variants returned in the current round of CycleVariantChoice. The pointers are only
// compared, nothing is read through them.
std::set<const TVariant*> g_setCycledVariants;
// The branch marker clicked last: its cell and the listed move there, and
// how many variants branched; repeated clicks on it cycle through them.
struct TMarkerClick {
  size_t m_nCell = 0;
  std::optional<TMove> m_Move;  // none for a marker past the moves made
  size_t m_nVariants = 0;
};
std::optional<TMarkerClick> g_PreviousMarkerClick;

bool Hits(const TRect& rect, int x, int y) { return RectContainsPoint(rect, x, y); }

// Stricter than a test of IsCurrentProblemRunning alone: stepping through moves also has to wait
// while a whole solution or a variant is being shown.
bool IsEngineIdle() { return !IsCurrentProblemRunning() && !g_bShowWholeSolution && !g_bVariantAnimationPending; }

TChessboard* StartBoard() {
  TProblem* problem = CurrentProblem();
  return problem ? problem->GetStartChessboard() : nullptr;
}

void ClearSelection() {
  TShownState& state = ShownState();
  // The figure in hand is left as it is, so after one was put down the next click on an empty
  // square can put down another.
  state.m_nSelectedSquare = state.m_nDragFromSquare = state.m_nDragOverSquare = NO_SQUARE_SELECTED;
  state.m_bPromotionChoicePending = false;
}

void Select(int square) {
  TShownState& state = ShownState();
  state.m_nSelectedSquare = state.m_nDragFromSquare = uint8_t(square);
}

// The move from the source to the target; a pawn reaching its last rank
// promotes to the figure of the quarter of the square clicked, read from
// the screen: queen and rook above, bishop and knight below.
TMove MoveTo(const TChessboard& shown, int from, int to, int x, int y, bool bByQuarter) {
  TMove move{TSquare(from), TSquare(to), 0, 0};
  const int rank = RankOf(to);
  if (KindOf(shown.m_Board[from]) != PAWN || (rank != 0 && rank != 7)) return move;
  // While dragging, the quarter is not settled yet, so a queen is assumed just to learn whether
  // the pawn may go there.
  if (!bByQuarter) {
    move.m_Promotion = QUEEN;
    return move;
  }
  // A square is two 25-pixel strips wide and high, and an odd strip is the upper or right one.
  // With x = 30 and y 30 pixels above BOARD_BOTTOM, both divisions give 1, so the choice is a
  // rook; with 10 and 10 both give 0, a bishop.
  const bool bUpper = ((BOARD_BOTTOM - y) / 25) % 2 == 1;
  const bool bRight = (x / 25) % 2 == 1;
  move.m_Promotion = bUpper ? (bRight ? ROOK : QUEEN) : (bRight ? KNIGHT : BISHOP);
  return move;
}

// Plays a move from the shown position: the start position checked first.
void PlayMoveOnBoard(TChessboard& shown, TMove move) {
  TProblem* problem = CurrentProblem();
  if (!problem) return;
  // Only the root position can hold a hand-made, impossible setup; later positions came from moves
  // that passed the checks below, so they are not tested again.
  if (shown.m_nMoves == shown.m_nRootMoves) {
    try {
      shown.RecalculateFromSquares(false);
    } catch (const ChessException& error) {
      const std::string reason = error.what();
      SetStatusText(InEveryLanguage([&reason] {
        return SelectLangText("Nieprawidłowa pozycja: ", "Invalid position: ", "Неправильна позиція: ") + reason;
      }));
      return;
    }
    // An odd m_nMoves means White is to move. Black's king in check would then stand to be
    // captured, which no legal position allows.
    if (shown.m_nMoves % 2 == 1 && shown.m_BlackKingChecker != CHECKER_NONE) {
      SetStatusText({"Nieprawidłowa pozycja: czarny król nie może być szachowany w pozycji wyjściowej.",
                     "Invalid position: Black king cannot be checked in starting position.",
                     "Неправильна позиція: чорному королю не можна оголошувати шах у початковій позиції."});
      return;
    }
  }
  // An illegal move ends here without a message; the shown position stays current.
  if (!shown.PlayMoveIfGenerated(move)) return;
  const bool bWhite = shown.m_nMoves % 2 == 1;
  // The move is made on the next ply's board, and SetCurrentChessboard runs only after it
  // succeeded. A refusal by the engine therefore leaves the shown position in place.
  TChessboard& next = shown.CopyToNextPly();
  // The engine works on its own copy, so TrimUndoneMoves further down gets the move just as the
  // user entered it.
  TMove played = move;
  const bool bMade = bWhite ? next.MakeWhiteMove_Ctl(played) != MM_NOTMADE : next.MakeBlackMove_Ctl(played, false);
  if (!bMade) {
    CurrentPrompts().Show(InformationCaption(),
                          SelectLangText("Program odmawia wykonania tego ruchu.\nUniemożliwia on zamatowanie czarnego "
                                         "króla...",
                                         "Engine refuses to make this move.\nIt makes mating black king impossible...",
                                         "Рушій відмовляється зробити цей хід.\nВін унеможливлює мат чорному королю..."),
                          TMessageButtons::Ok, TPromptIcon::Information);
    return;
  }
  next.m_wFlags2 &= uint16_t(~0x0004);
  // After a black move the text stays empty, so the last call replaces an earlier message with
  // nothing.
  const TUserText text = bWhite ? WhiteMoveStatusText(*problem, next) : TUserText();
  CurrentHost().TrimUndoneMoves(problem->GetId(), move);
  SetCurrentChessboard(&next, /*bClearPreparing=*/false, /*bNoOnlineQuery=*/false);
  SetStatusText(text);
}

// A release on the board in the position-setting mode: a figure moved,
// taken into the hand, put down, or dragged off the board.
void EditStartPosition(int x, int y) {
  TShownState& state = ShownState();
  TChessboard* start = StartBoard();
  const std::optional<int> square = SquareAtPoint(x, y, state.m_bBoardFlipped);
  bool bPushed = false;
  // Taken before the first change, because finish() needs the old squares to find the stored moves
  // that no longer fit.
  const TSquares64 before = SquaresOf(*start);
  // Pushes the undo snapshot ahead of the first change and at most once per release, so one undo
  // takes back the whole edit.
  auto edit = [&] {
    if (!bPushed) PushUndoSnapshot(*start, true);
    bPushed = true;
  };
  // Recalculates the position from its squares before the status and the commands are refreshed,
  // as both should reflect the edited board. The Try form is used since a half-built position may
  // well be invalid.
  auto finish = [&] {
    start->TryRecalculateFromSquares(false);
    ShowStatusAfterStartEdit(*start, start->m_pProblem->DropStoredMovesThatNoLongerFit(before));
    CurrentHost().RefreshCommands();
  };
  // Moving onto an occupied square replaces the figure there. The target is written first because
  // the figure is read from the source square, which is emptied afterwards.
  if (square && state.m_nSelectedSquare != NO_SQUARE_SELECTED && *square != state.m_nSelectedSquare) {
    edit();
    start->SetSquare(TSquare(*square), start->m_Board[state.m_nSelectedSquare]);
    start->SetSquare(state.m_nSelectedSquare, EMPTY);
    ClearSelection();
    finish();
    return;
  }
  if (square && state.m_nSelectedSquare != NO_SQUARE_SELECTED) ClearSelection();  // released where it was picked up
  // Also reached by a plain click on a figure, since the line above has just dropped its
  // selection. A figure clicked with an empty hand is copied into the hand and stays on its
  // square; with a full hand, a click on an occupied square changes nothing.
  if (square && state.m_nSelectedSquare == NO_SQUARE_SELECTED) {
    const TFigureCode there = start->m_Board[*square];
    if (there != EMPTY && state.m_nFigureInHand == EMPTY) {
      edit();
      state.m_nFigureInHand = there;
    } else if (there == EMPTY && state.m_nFigureInHand != EMPTY) {
      edit();
      start->SetSquare(TSquare(*square), state.m_nFigureInHand);
      finish();
    }
  }
  // A selection that survives to this point means the release was off the board: on the board it
  // was either used by the move above or cleared.
  if (state.m_nSelectedSquare != NO_SQUARE_SELECTED) {
    // Dragged off the board: the figure goes.
    edit();
    start->SetSquare(state.m_nSelectedSquare, EMPTY);
    finish();
  }
  ClearSelection();
}

void ChangeThreadCount(bool bUp) {
  const TChessboard* shown = g_pCurrentChessboard.load();
  // The count can be changed only while the start position is shown and White is to move.
  if (!shown || shown != StartBoard() || shown->m_nMoves % 2 == 0) return;
  // A step from the defaults starts from what the icon shows for the problem.
  const TThreadSetting setting = WindowThreadSetting(shown->m_nMoves);
  g_nMultithreadingLevels = setting.m_nLevels;
  int threads = setting.m_nThreads;
  if (bUp) {
    // Adds up candidate + candidate^2 + ... for the number of levels and refuses the step if the
    // limit is passed. With 3 levels, 31 gives 31 + 961 + 29791 = 30783 and is taken, while 32
    // fails because 32^3 = 32768 is above 32767. The loop stops at the first excess, so the
    // numbers stay small.
    const int candidate = threads + 1;
    const int levels = std::max(1, int(g_nMultithreadingLevels));
    int64_t power = 1, sum = 0;
    bool bFits = true;
    for (int level = 0; level < levels && bFits; ++level) {
      power *= candidate;
      sum += power;
      bFits = power <= THREAD_SUM_LIMIT && sum <= THREAD_SUM_LIMIT;
    }
    if (bFits && sum < THREAD_SUM_LIMIT) threads = candidate;
  } else {
    --threads;
  }
  // The clamp holds where the sum does not: with one level 33 would pass the sum test, yet the
  // count stays at 32. Going down stops at 1.
  g_nEngineThreads = uint64_t(std::clamp(threads, 1, MAX_THREADS));
  g_bEngineThreadsOfUser = true;
}

void ClickStartButton(int x, TMouseKeys keys, bool bMiddle) {
  // stop() raises this flag around StopSolving, so a click that arrives during that call is
  // dropped and does not stop a second time.
  if (g_bStopPending) return;
  const bool bRunning = IsCurrentProblemRunning() || g_bShowWholeSolution || g_bVariantAnimationPending;
  auto stop = [] {
    g_bRegressionTestsPending = 0;
    g_bStopPending = 1;
    StopSolving();
    g_bStopPending = 0;
  };
  if (!bRunning) {
    // With nothing running, a click while regression tests are pending only cancels them; it takes
    // another click to start solving.
    if (g_bRegressionTestsPending) {
      g_bRegressionTestsPending = 0;
      return;
    }
    // Both flags are set before StartSolving, so they are in place when the solving begins.
    if (keys.m_bCtrl) g_bPromptHeuristicsBeforeStart = 1;
    g_bShowWholeSolution = bMiddle ? 1 : 0;
    StartSolving(keys.m_bShift, 0);
    return;
  }
  const TProblem* problem = CurrentProblem();
  const bool bPaused = problem && problem->GetSolvingState().m_nState == SOLVING_PAUSE;
  const bool bStopPart = x <= START_BUTTON_STOP_PART;
  // A paused run splits the button: x up to 17 stops it for good, the rest resumes it.
  if (bPaused) {
    if (bStopPart)
      stop();
    else
      ResumeSolving();
    return;
  }
  g_bRegressionTestsPending = 0;
  if ((g_bVariantAnimationPending >= 2 || g_bShowWholeSolution >= 2) && !bStopPart) {
    StartSolving(false, 0);
    return;
  }
  stop();
}

}  // namespace

bool IsMoveInputActive() {
  // Past the start position moves are accepted in any mode, on the start position only in play
  // mode. OnBoardClick relies on this to tell a move from an edit of the setup.
  const TChessboard* start = StartBoard();
  return g_bPlayMode || g_pCurrentChessboard.load() != start;
}

void OnButtonPress(int x, int y) {
  TShownState& state = ShownState();
  // Kept until the release, where OnBoardClick reads and resets it in one step.
  state.m_bPressOnBoard = SquareAtPoint(x, y, state.m_bBoardFlipped).has_value();
}

bool DidPressStartOnBoard() { return ShownState().m_bPressOnBoard; }

void OnLeftButtonDown(int x, int y) {
  TShownState& state = ShownState();
  if (!g_bWindowReady || IsSolutionMoveAnimating()) return;
  const TChessboard* shown = g_pCurrentChessboard.load();
  if (!shown) return;
  const std::optional<int> square = SquareAtPoint(x, y, state.m_bBoardFlipped);
  const bool bIdle = !IsCurrentProblemRunning();
  if (IsPositionSettingMode()) {
    if (square && bIdle && shown->m_Board[*square] != EMPTY) Select(*square);
    if (Hits(PALETTE, x, y) && bIdle) {
      // Columns are 32 pixels wide and start at x = 430, so x = 500 gives 70 / 32 = 2. The row
      // above y = 58 gives white figures, the one below black.
      const uint8_t column = uint8_t(std::min((x - 430) / 32, 6));
      state.m_nFigureInHand = TFigureCode(ColumnToPiece(column) | (y < 58 ? WHITE : BLACK));
    }
    return;
  }
  if (square && bIdle && shown->m_nMoves > 0) {
    const TFigureCode figure = shown->m_Board[*square];
    // Only a figure of the side to move can be picked up: with m_nMoves at 1 that is White, at 2
    // Black.
    const bool bWhiteToMove = shown->m_nMoves % 2 == 1;
    if (figure != EMPTY && IsWhite(figure) == bWhiteToMove) Select(*square);
  }
}

void OnMouseMove(int x, int y) {
  TShownState& state = ShownState();
  if (state.m_nSelectedSquare == NO_SQUARE_SELECTED) return;
  if (state.m_nDragFromSquare == NO_SQUARE_SELECTED) {
    ClearSelection();
    return;
  }
  const std::optional<int> square = SquareAtPoint(x, y, state.m_bBoardFlipped);
  if (!square) {
    state.m_nDragOverSquare = NO_SQUARE_SELECTED;
    state.m_bPromotionChoicePending = false;
    return;
  }
  // The trial below runs once for each square entered, not for each pixel the pointer travels.
  if (*square == state.m_nDragOverSquare) return;
  state.m_bPromotionChoicePending = false;
  state.m_nDragOverSquare = uint8_t(*square);
  state.m_bDragTargetIllegal = false;
  TChessboard* shown = g_pCurrentChessboard.load();
  if (!shown || IsPositionSettingMode() || *square == state.m_nDragFromSquare) return;
  // An exception during the trial counts as an illegal target, so it does not escape from a mere
  // mouse move.
  try {
    const TMove move = MoveTo(*shown, state.m_nDragFromSquare, *square, x, y, false);
    // The trial plays into the next ply slot, which the shown position does not use.
    const bool bLegal = shown->PlayMoveIfGenerated(move);
    state.m_bDragTargetIllegal = !bLegal;
    // The promotion hint is raised only for a legal move; the figure itself is chosen by the
    // quarter at the release.
    state.m_bPromotionChoicePending = bLegal && move.m_Promotion != 0;
  } catch (...) {
    state.m_bDragTargetIllegal = true;
  }
}

namespace {

// A left click on a branch marker shows a variant that branches there, the
// next one at each further click on the same marker; its name goes to the
// status line.
void ClickBranchMarker(const BoardView::TPaintedBranchMarker& marker, TProblem& problem, size_t ply) {
  const std::vector<TMove> line = ListedLine(problem, g_pCurrentChessboard.load());
  // A cell past the end of the listed line has no move to compare, so the marker is stored without
  // one.
  const TMarkerClick click{marker.m_nCell, ply < line.size() ? std::optional<TMove>(line[ply]) : std::nullopt,
                           marker.m_Marker.m_setVariants.size()};
  std::vector<const TVariant*> variants;
  // Names without a stored variant are skipped. The check for an empty result matters, as
  // CycleVariantChoice takes the front of the list.
  for (const std::string& name : marker.m_Marker.m_setVariants)
    if (const auto found = problem.m_mapVariants.find(name); found != problem.m_mapVariants.end())
      variants.push_back(&found->second);
  if (variants.empty()) return;
  // Cell, move and number of variants must all agree, because the same cell can show another move
  // once the line has changed. A marker without a move never matches, so each click on it begins
  // the cycle anew and shows the first variant.
  const bool bSameMarker = g_PreviousMarkerClick && click.m_Move && g_PreviousMarkerClick->m_Move &&
                           g_PreviousMarkerClick->m_nCell == click.m_nCell &&
                           g_PreviousMarkerClick->m_Move->IsSameMove(*click.m_Move) &&
                           g_PreviousMarkerClick->m_nVariants == click.m_nVariants;
  if (!bSameMarker) {
    g_setCycledVariants.clear();
    g_PreviousMarkerClick = click.m_Move ? std::optional<TMarkerClick>(click) : std::nullopt;
  }
  const TVariant* shown = CycleVariantChoice(variants);
  CheckStoredVariant(problem, *shown, {});
  SetStatusText(shown->m_wsName);
}

// A left click on the list of moves made: on a branch marker, a variant
// that branches there; on a listed move, the board steps to right after it.
// False off the list.
bool OnMoveListClick(MainWindow& window, int x, int y) {
  TProblem* problem = CurrentProblem();
  TChessboard* shown = g_pCurrentChessboard.load();
  if (!problem || !shown || ShownState().m_nRightPanelMode != 0 || !IsEngineIdle()) return false;
  const BoardView& board = window.Board();
  if (const BoardView::TPaintedBranchMarker* marker = board.BranchMarkerAt(x, y)) {
    // The layout's offset is taken off the cell to get an index into the moves: with an offset of
    // 1, cell 4 is ply 3.
    ClickBranchMarker(*marker, *problem, marker->m_nCell - board.MoveListLayout().m_nOffset);
    return true;
  }
  const std::optional<size_t> ply = board.MoveListPlyAt(x, y);
  if (!ply) return false;
  // Counts the moves made by following the parents from the shown position back to the start
  // position.
  int played = 0;
  for (const TChessboard* at = shown; at && at != problem->GetStartChessboard(); at = at->m_pParent) ++played;
  // Positive means forward, negative back, and only one of the two loops runs. A click on ply 4
  // with 2 moves made gives 4 + 1 - 2 = 3 steps forward; on ply 0 with 3 made it gives -2. The
  // flag is true except on the last step, so the positions passed on the way back cause no online
  // query.
  const int steps = int(*ply) + 1 - played;
  for (int step = 0; step < steps; ++step) RedoMove(step + 1 < steps);
  for (int step = 0; step < -steps; ++step) StepBackDisplayedPosition(/*bClearStatus=*/true, step + 1 < -steps);
  return true;
}

// The right press on the move list: the branch menu of a marker, the
// comment menu of a move that belongs to a variant, the variant menu of the
// main-variant mark.
void OnMoveListRightPress(MainWindow& window, int x, int y) {
  TProblem* problem = CurrentProblem();
  TChessboard* shown = g_pCurrentChessboard.load();
  if (!problem || !shown || IsCurrentProblemRunning()) return;
  const QPoint at(x, y);
  if (const BoardView::TPaintedBranchMarker* marker = window.Board().BranchMarkerAt(x, y)) {
    const size_t ply = marker->m_nCell - window.Board().MoveListLayout().m_nOffset;
    std::vector<const TVariant*> candidates;
    // Leaves out variants too short to have a move at this ply, so the menu can rely on one being
    // there.
    for (const std::string& name : marker->m_Marker.m_setVariants)
      if (const auto found = problem->m_mapVariants.find(name);
          found != problem->m_mapVariants.end() && found->second.m_vMoves.size() > ply)
        candidates.push_back(&found->second);
    window.PopupBranchMenu(BuildBranchMenu(candidates, marker->m_nCell, ply), at);
    return;
  }
  if (RectContainsPoint(window.Board().MainVariantMarkArea(), x, y)) {
    window.PopupContextMenu(TMenu::VariantContext, at);
    return;
  }
  // The panel's other tab lists no moves, so the point is looked up only while the moves tab is
  // open.
  const bool bMovesTab = ShownState().m_nRightPanelMode == 0;
  const std::optional<size_t> ply = bMovesTab ? window.Board().MoveListPlyAt(x, y) : std::nullopt;
  if (!ply) return;
  window.OpenCommentMenu(FindCommentableMove(*problem, shown, *ply), at);
}

// The thread-peek icon: the progress panel follows the next or the
// previous thread, or every thread ("A").
void PeekAtThread(MainWindow& window, bool bUp) {
  TProblem* problem = CurrentProblem();
  if (!problem) return;
  const int count = ObservableThreadCount(ObservableThreadsOf(*problem));
  ObserveThread(NextObservedThread(ShownState().m_nObservedThread, count, bUp));
  CurrentHost().RefreshCommands();
  window.Board().update();
}

}  // namespace

void OnRightButtonDown(MainWindow& window, int x, int y, TMouseKeys keys) {
  if (!g_bWindowReady || IsSolutionMoveAnimating()) return;
  // A move of the progress panel's line opens the panel's menu on that move.
  OnProgressPanelHover(x, y);
  if (std::optional<TPanelLine> line = HoveredPanelLine()) {
    // Stored before the menu opens, so that the menu's commands can find the line that was
    // pressed.
    RememberPanelMenuLine(std::move(line));
    window.PopupContextMenu(TMenu::ProgressPanel, QPoint(x, y));
    return;
  }
  const bool bStart = Hits(START_BUTTON, x, y);
  g_bUseStoredResults = bStart && x < 15 && y < 477;
  if (Hits(window.Board().ProblemNumberArea(), x, y)) {
    window.OnCommand(Cmd::SelectProblemFromList);
    return;
  }
  if (bStart) {
    if (IsCurrentProblemRunning() || g_bVariantAnimationPending || g_bShowWholeSolution) {
      PauseSolving(keys.m_bCtrl && ShownState().m_nObservedThread != -1);
    } else {
      if (keys.m_bCtrl) g_bPromptHeuristicsBeforeStart = 1;
      // Passes true where the left click passes the state of Shift, so a right click starts
      // solving the way a Shift click does.
      StartSolving(true, 0);
    }
    return;
  }
  const std::optional<int> square = SquareAtPoint(x, y, ShownState().m_bBoardFlipped);
  if (square && IsPositionSettingMode() && !IsCurrentProblemRunning()) {
    TChessboard* start = StartBoard();
    // Returns ahead of the snapshot, so a press on an empty square adds no undo step that changes
    // nothing.
    if (start->m_Board[*square] == EMPTY) return;
    PushUndoSnapshot(*start, true);
    const TSquares64 before = SquaresOf(*start);
    start->SetSquare(TSquare(*square), EMPTY);
    start->TryRecalculateFromSquares(false);
    ShowStatusAfterStartEdit(*start, start->m_pProblem->DropStoredMovesThatNoLongerFit(before));
    CurrentHost().RefreshCommands();
    return;
  }
  if (Hits(TAKE_BACK, x, y) && !IsCurrentProblemRunning()) {
    // Ten steps at once where the left click takes one; only the last may send an online query.
    for (int i = 0; i < 10; ++i) StepBackDisplayedPosition(/*bClearStatus=*/true, i < 9);
    return;
  }
  if (Hits(FORWARD, x, y) && !IsCurrentProblemRunning()) {
    for (int i = 0; i < 10; ++i) RedoMove(i < 9);
    return;
  }
  const TRect arrows = window.Board().StipulationArrowsArea();
  if (Hits(arrows, x, y) && IsPositionSettingMode() && !IsCurrentProblemRunning()) {
    ChangeStipulation(y > (arrows.bottom - arrows.top) / 2 ? -10 : 10);
    return;
  }
  if (Hits(TAG_TOOL, x, y)) {
    window.OpenTagCombo(true);
    return;
  }
  OnMoveListRightPress(window, x, y);
}

void OnBoardClick(MainWindow& window, int x, int y, bool bMiddleButton, TMouseKeys keys) {
  TShownState& state = ShownState();
  if (!g_bWindowReady) return;
  // A click while a box of an earlier click is open is ignored.
  if (g_nBoardClickDepth != 0) return;
  ++g_nBoardClickDepth;
  // The destructor lowers the depth on each way out, by return or by exception. A depth left above
  // zero would block later clicks for good.
  struct TDepth {
    ~TDepth() { --g_nBoardClickDepth; }
  } depth;
  state.m_bDragTargetIllegal = false;
  const bool bOnBoard = SquareAtPoint(x, y, state.m_bBoardFlipped).has_value();
  // The exchange resets the flag whatever the rest of the condition says, so it cannot leak into
  // the next click. With no figure selected, a press on the board released elsewhere does nothing.
  if (std::exchange(state.m_bPressOnBoard, false) && !bOnBoard && state.m_nSelectedSquare == NO_SQUARE_SELECTED) {
    g_bUseStoredResults = false;
    return;
  }
  const bool bStart = Hits(START_BUTTON, x, y);
  g_bUseStoredResults = bStart && x < 15 && y < 477;
  // While a solution move is animated, only the start button reacts, and only if a whole solution
  // or a variant is being shown.
  if (IsSolutionMoveAnimating()) {
    if (bStart && (g_bShowWholeSolution || g_bVariantAnimationPending)) ClickStartButton(x, keys, bMiddleButton);
    return;
  }
  if (bMiddleButton) {
    if (bStart) ClickStartButton(x, keys, true);
    return;
  }
  // A drag that ends off the board is only a drop, whatever it lands on:
  // in the setting mode the figure goes, otherwise the move is not made.
  if (state.m_nSelectedSquare != NO_SQUARE_SELECTED && !bOnBoard) {
    if (IsPositionSettingMode() && !IsCurrentProblemRunning()) EditStartPosition(x, y);
    ClearSelection();
    return;
  }
  if (Hits(window.Board().ProgressPanelArea(), x, y)) {
    window.UpdateMainWindowHeight(true);
    return;
  }
  // The click goes on to whatever else lies under the icon.
  if (const TRect peek = window.Board().ThreadPeekArea(); Hits(peek, x, y))
    PeekAtThread(window, y <= (peek.top + peek.bottom) / 2);
  if (Hits(THREADS, x, y) && !IsCurrentProblemRunning()) {
    // The icon's upper half adds a thread and its lower half takes one away; the border is at (93
    // + 125) / 2 = 109, which still adds.
    ChangeThreadCount(y <= (THREADS.top + THREADS.bottom) / 2);
    return;
  }
  if (Hits(window.Board().ProblemNumberArea(), x, y)) {
    window.OnCommand(Cmd::SelectProblemNumber);
    return;
  }
  if (Hits(window.Board().DescriptionArea(), x, y)) {
    window.OpenDescriptionEditor();
    return;
  }
  const std::optional<int> square = SquareAtPoint(x, y, state.m_bBoardFlipped);
  TChessboard* shown = g_pCurrentChessboard.load();
  // A release on the square where the figure was picked up plays nothing and just drops the
  // selection. Without move input the release goes on to the setup code further down.
  if (IsMoveInputActive() && state.m_nSelectedSquare != NO_SQUARE_SELECTED) {
    if (square && *square != state.m_nSelectedSquare && shown)
      PlayMoveOnBoard(*shown, MoveTo(*shown, state.m_nSelectedSquare, *square, x, y, true));
    ClearSelection();
    return;
  }
  if (OnMoveListClick(window, x, y)) return;
  if (Hits(TAG_TOOL, x, y)) {
    window.OnCommand(Cmd::AddTag);
    return;
  }
  if (Hits(OPTIONS_TOOL, x, y)) {
    window.OnCommand(Cmd::Options);
    return;
  }
  // No return after the tabs: they lie within the palette's area, and in the position-setting mode
  // the same click must still reach the palette code below.
  if (Hits(MOVES_TAB, x, y)) state.m_nRightPanelMode = 0;
  if (Hits(DETAILS_TAB, x, y)) state.m_nRightPanelMode = 1;
  if (Hits(HAND_TOOL, x, y)) {
    TogglePositionSettingMode();
    return;
  }
  if (Hits(FORWARD, x, y)) {
    if (IsEngineIdle()) RedoMove(false);
    return;
  }
  if (Hits(TAKE_BACK, x, y)) {
    if (IsEngineIdle()) StepBackDisplayedPosition(/*bClearStatus=*/true, /*bNoOnlineQuery=*/false);
    return;
  }
  if (Hits(SAVE, x, y)) {
    // An unchanged problem is not written, and the message appears only when a save was tried and
    // failed.
    if (IsCurrentProblemChanged() && !SaveProblemFile())
      CurrentPrompts().Show(ErrorCaption(),
                            SelectLangText("Błąd zapisu do pliku", "Error saving to file", "Помилка збереження у файл"),
                            TMessageButtons::Ok, TPromptIcon::Warning);
    return;
  }
  const TRect arrows = window.Board().StipulationArrowsArea();
  if (Hits(arrows, x, y) && ChangeStipulation(y <= (arrows.bottom - arrows.top) / 2 ? 1 : -1)) return;
  if (IsPositionSettingMode() && !IsCurrentProblemRunning()) {
    if (square || state.m_nSelectedSquare != NO_SQUARE_SELECTED) EditStartPosition(x, y);
    if (Hits(PALETTE, x, y)) {
      const uint8_t column = uint8_t(std::min((x - 430) / 32, 6));
      state.m_nFigureInHand = TFigureCode(ColumnToPiece(column) | (y < 58 ? WHITE : BLACK));
    }
  }
  // Drops a selection that no branch above has used, before solving or a change of problem can
  // begin.
  ClearSelection();
  if (bStart) {
    ClickStartButton(x, keys, false);
    return;
  }
  // The two top corners are tested last, so a tool that reaches into them and returns has taken
  // the click already.
  if (y <= BOARD_TOP && x < 31) NavigateToProblem(TNavigation::Previous);
  if (y <= BOARD_TOP && x > 597) NavigateToProblem(TNavigation::Next);
}

const TVariant* CycleVariantChoice(const std::vector<const TVariant*>& variants) {
  // An insert that succeeds marks a variant not shown in this round. For A and B the calls return
  // A, then B; at the third both inserts fail, the set is cleared, and A is returned and recorded
  // as the start of a new round.
  for (const TVariant* variant : variants)
    if (g_setCycledVariants.insert(variant).second) return variant;
  g_setCycledVariants.clear();
  g_setCycledVariants.insert(variants.front());
  return variants.front();
}

void ResetVariantCycle() {
  g_setCycledVariants.clear();
  // The marker is forgotten along with the set, so the next click on it counts as a first one.
  g_PreviousMarkerClick.reset();
}
