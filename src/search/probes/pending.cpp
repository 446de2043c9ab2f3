// Stand-ins for the probes not built yet. Each gives the neutral answer its
// callers expect, as its comment says.

#include "board/chessboard.h"

// Not yet built: the pattern-win depth searches; neutral behaviour: 0 (no depth wins, the move untouched).
uint16_t TChessboard::FindPatternWinDepth(TMove&) { return 0; }
uint16_t TChessboard::FindPatternWinDepthGuardPawnRule(TMove&) { return 0; }
uint16_t TChessboard::FindPatternWinDepthShort(TMove&) { return 0; }
// Not yet built: one depth of them; neutral behaviour: false (no pattern win).
bool TChessboard::CanWhiteForcePatternWin(int) { return false; }
bool TChessboard::CanWhiteForcePatternWinGuardPawnRule(int) { return false; }
bool TChessboard::CanWhiteForcePatternWinExtended(int) { return false; }
