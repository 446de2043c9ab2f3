#include "board/chessboard.h"

// Not yet built: the mate tests of the precalculated-data code; neutral behaviour: the board's own tests, which answer the same questions.
bool TChessboard::HasWhiteMateInOneForGlobalRegister() { return HasWhiteMateInOne(); }
bool TChessboard::HasMateWithinThreePliesForGlobalRegister() { return HasMateWithinThreePlies(); }
