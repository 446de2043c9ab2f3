#include "board/chessboard.h"

// Not yet built: the extended-edge rules; neutral behaviour: no verdict.
int8_t TChessboard::ApplyExtendedEdgeRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: the black-king-surrounded rules; neutral behaviour: no verdict.
int8_t TChessboard::ApplyBlackKingSurroundedRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: the three-moves-to-mate rules; neutral behaviour: no verdict.
int8_t TChessboard::ApplyThreeMovesToMateRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: the save-queen-or-rook rules; neutral behaviour: no verdict.
int8_t TChessboard::ApplySaveQueenOrRookRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: the unblocked-figure rules; neutral behaviour: no verdict.
int8_t TChessboard::ApplyUnblockedFigureRules(TPatternCall&) { return PATTERN_GO_ON; }
// Not yet built: whether a listed blocked figure near a given one can move out; neutral behaviour: false (none is freed).
bool TChessboard::IsNearbyStrongerBlockedFigureFreed(uint8_t) { return false; }
bool TChessboard::IsNearbyBlockedFigureFreed(uint8_t) { return false; }

// Not yet built: the evaluator's quick mate tests within five and nine plies; neutral behaviour: false (no quick mate known).
bool TChessboard::HasQuickMateWithinFivePlies() { return false; }
bool TChessboard::HasQuickMateWithinNinePlies() { return false; }
