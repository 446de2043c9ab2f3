#pragma once
// Browsing the positions of a register from the shown position: the next or
// previous position of its type, a position by its index, the stored value
// and index of the shown position, and its type's longest mates. Every
// position is decoded into a copy, and the shown position changes only when
// the decoding succeeds, so it never becomes an incomplete one.

#include <string>

class TChessboard;

// Steps to the next (+1) or previous (-1) index holding a position; the
// shown position stays at the end of the indexes. False when nothing was
// shown (a message was given, or no further position exists).
bool StepToAdjacentPositionOfType(TChessboard& shown, int step);
// The status text of the shown position's stored value and index.
void ShowPositionRegisterInfo(TChessboard& shown);
// Shows the position of the index in the text; false when it was refused or
// names no position.
bool PastePositionByIndex(TChessboard& shown, const std::string& text);
// Steps through the longest mates of the shown position's type; the status
// text "#n (rank/entries)". The caller has taken the shown position back to
// the start position of its problem. False when nothing was shown.
bool StepLongestMatePositions(TChessboard& shown, bool bBackward);
