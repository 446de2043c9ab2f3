// Not yet built: the white move maker; neutral behaviour: every move is refused.
#include "board/chessboard.h"

bool TChessboard::MakeWhiteMove(const TMove&) { return false; }
