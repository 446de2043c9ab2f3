#pragma once
// The edits of the current problem from the menus and the board: the
// stipulation and the problem type, the transforms of the start position,
// and undo and redo of every edit. Each edit records the state before it in
// the undo history and empties the redo history.

#include <cstdint>
#include <functional>
#include <string>

#include "app/user_text.h"

class TChessboard;
class TProblem;

// Records the start position's problem in the undo history, the redo
// history emptied first when asked, and refreshes the commands.
void PushUndoSnapshot(const TChessboard& start, bool bClearRedo);
// Runs an edit of the problem that may leave it as it was (a dialog
// cancelled, a choice made again) and, when it changed the problem, records
// the state before it as PushUndoSnapshot does with the redo history emptied.
void EditUndoably(TProblem& problem, const std::function<void()>& edit);

// Adds moves (negative: takes them) to the stipulation, 1 to 599 plies, in
// the position-setting mode while nothing runs; otherwise says why not.
// True when the stipulation changed.
bool ChangeStipulation(int8_t nMoves);

enum class TStartTransform : uint8_t { ShiftLeft, ShiftRight, ShiftUp, ShiftDown, Rotate90, SwapColours };
// Transforms the start position, after asking when later moves are shown;
// refused while the problem is solved or shown. True when done.
bool TransformStartPosition(TStartTransform transform);

// Directmate or selfmate: the stipulation keeps its moves for White. Undo
// takes a change back.
void SetProblemType(uint8_t type);

// One step back or forward through the edits; while the problem is solved
// only description and tag edits. False when nothing was done.
bool UndoLastChange();
bool RedoLastChange();

// Back to the start position of the shown problem, the moves made kept for
// replay; bClearStatus empties the status line.
void ReturnToStartPosition(bool bClearStatus, bool bNoOnlineQuery);
// The status line after a white move: stalemate or White's threats in a
// problem of mates, else the quality of a mate; a last move that does not
// mate says so and names Black's replies to its check.
TUserText WhiteMoveStatusText(TProblem& problem, TChessboard& next);
// Replays the last move stepped back over. An illegal one stays in the list
// and "Illegal move" is shown.
void RedoMove(bool bNoOnlineQuery);
