#include "board/chessboard.h"

// Not yet built: following a figure through the moves of the line; neutral behaviour: the square itself, as at a root.
TSquare TChessboard::TraceFigureFromRoot(TSquare square) const { return square; }
