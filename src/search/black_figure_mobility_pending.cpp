// Not yet built: the quick mobility test of a black figure; neutral behaviour: true (the figure can move).
#include "board/chessboard.h"

bool TChessboard::CanBlackFigureMoveIgnoringPins(int, int) { return true; }
