#pragma once
// The window's commands on the saved variants and the tags of the current
// problem: saving the moves played as the main or a named variant, replaying
// a stored variant on the board, renaming and removing variants, and adding
// a tag to or removing it from the problem. Every change can be undone: it
// pushes a snapshot onto the undo history first (and empties the redo one).

#include <set>
#include <string>

#include "problems/variants/variant.h"

class TProblem;

// The moves from the start position to the displayed one, in full notation,
// each with the comment of the variant that follows the line that far.
TVariant CollectPlayedMoves(const TProblem& problem, const std::string& name);
// Stores the variant under its name: nothing for an equal variant, a
// question before another one of that name is overwritten. True when stored.
bool StoreVariant(TProblem& problem, const TVariant& variant);
// The moves played stored as the main variant; true when stored.
bool SaveMovesAsMainVariant(TProblem& problem);

// How a stored variant is replayed.
struct TReplayOptions {
  // false: the main variant is replayed only from the start position with
  // no moves to redo, so that it never replaces a line the user played.
  bool bAlways = true;
  bool bReturnToStart = false;     // back at the start position after, the moves on the redo list
  bool bClearCurrentLine = false;  // the progress panel's current line emptied first
};
// Replays the variant from the start position on the board shown; an illegal
// move says "Move ... in the stored variant is invalid" and gives false, a
// variant longer than the stipulation stops with a status text.
bool CheckStoredVariant(TProblem& problem, const TVariant& variant, const TReplayOptions& options);
// The main variant replayed; false without one or when the conditions of
// an automatic replay do not hold.
bool ReplayMainVariant(TProblem& problem, const TReplayOptions& options);
// What a problem that has just been shown (at start-up, from a file opened,
// by navigation) or whose variants an undo or redo changed does with the
// setting ShowMainVariant on: its main variant replayed from the start
// position, which stays shown with the variant's moves to redo. Nothing while
// the problem is being solved or when the shown position is not valid.
void ShowMainVariantIfWanted(TProblem& problem, bool bClearCurrentLine);

// Renames the variant; nothing for its own name, "Cannot rename ..." for the
// name of another variant. True when renamed.
bool RenameVariant(TProblem& problem, const std::string& oldName, const std::string& newName);
// Removes the variant after the question; true when removed.
bool RemoveVariant(TProblem& problem, const std::string& name);

// The tags of every problem of the open file.
std::set<std::string> KnownTags();
// Adds the tag to the problem (a new tag after a question); true when added.
bool AddTag(TProblem& problem, const std::string& tag);
// Removes one of the problem's tags after a question; true when removed.
bool RemoveTag(TProblem& problem, const std::string& tag);
