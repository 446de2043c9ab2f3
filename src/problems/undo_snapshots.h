#pragma once
// Undo and redo of the edits of the current problem: its start position,
// stipulation and type, description, tags, saved variants, sort indications,
// and the key moves and the Black's-defence line an edit of the position
// moved or dropped. Each edit first records
// the state before it at the back of the undo history; undo moves the back
// snapshot's state into the problem and the present state into the redo
// history, redo the reverse. Only the window's thread touches the histories.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "board/types.h"
#include "problems/stored_moves.h"
#include "problems/variants/sort_indications.h"
#include "problems/variants/variant.h"

class TChessboard;
class TProblem;

struct TUndoSnapshot {
  uint16_t m_nPlies;  // the stipulation made odd: a selfmate's 2n becomes 2n-1, 255 stays
  uint8_t m_nType;    // PROBLEM_DIRECTMATE, PROBLEM_SELFMATE or PROBLEM_MOVES_ONLY
  TFigureCode m_Board[64];
  std::string m_wsDescription;
  std::map<std::string, TVariant> m_mapVariants;
  std::set<std::string> m_setTags;
  TStoredKeyMoves m_KeyMoves;
  TSortIndications m_sortIndications;
};

using TUndoHistory = std::deque<std::unique_ptr<TUndoSnapshot>>;

extern TUndoHistory g_dqUndoHistory;
extern TUndoHistory g_dqRedoHistory;

// A snapshot of the start position's squares and its problem.
std::unique_ptr<TUndoSnapshot> TakeUndoSnapshot(const TChessboard& start);

// Push a snapshot onto the undo history with the description or the
// variants replaced by the given ones.
void PushUndoSnapshotWithText(const TChessboard& start, const std::string& description);
void PushUndoSnapshotWithVariants(const TChessboard& start, const std::map<std::string, TVariant>& variants);

// Whether the snapshot differs from the problem in its description or tags
// only: the same number of moves, type, squares, variants, key moves,
// Black's-defence line and sort indications, and a different description or
// tag set. While the engine solves a problem only such steps may be undone
// or redone.
bool IsTextOnlyChange(const TUndoSnapshot& snapshot, const TProblem& problem);
// Whether the problem is as the snapshot recorded it: an edit that left it
// so changed nothing to undo.
bool IsSnapshotOf(const TUndoSnapshot& snapshot, const TProblem& problem);

// IsTextOnlyChange for the back of a history and the problem shown in the
// window; false when the history is empty or no problem is shown.
bool IsUndoTopTextOnlyChange();
bool IsRedoTopTextOnlyChange();
