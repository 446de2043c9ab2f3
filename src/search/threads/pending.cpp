#include "board/chessboard.h"

// Not yet built: the pass drivers' probe of the registers; neutral behaviour: the registers asked directly, as one thread does.
void TChessboard::FindMatingMoveFromRegistersUnlocked(TMove& out) { FindMatingMoveFromRegisters(out, 0); }
