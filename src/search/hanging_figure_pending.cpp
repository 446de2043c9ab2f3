#include "board/chessboard.h"

// Not yet built: the hanging-figure term of node analysis; neutral behaviour: no white figure hangs.
int TChessboard::FindHangingWhiteFigure() const { return -1; }
