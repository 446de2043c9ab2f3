#include "board/chessboard.h"

// Not yet built: whether a listed blocked figure near a given one can move out; neutral behaviour: false (none is freed).
bool TChessboard::IsNearbyStrongerBlockedFigureFreed(uint8_t) { return false; }
bool TChessboard::IsNearbyBlockedFigureFreed(uint8_t) { return false; }

// Not yet built: the evaluator's quick mate tests within five and nine plies; neutral behaviour: false (no quick mate known).
bool TChessboard::HasQuickMateWithinFivePlies() { return false; }
bool TChessboard::HasQuickMateWithinNinePlies() { return false; }
// Not yet built: the unopposed promotion of a sixth- to eighth-rank white pawn; neutral behaviour: false (the
// save-queen rules search for the quick mate).
bool TChessboard::CanWhitePawnPromoteUnopposed() { return false; }

