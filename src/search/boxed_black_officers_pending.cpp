// Not yet built: the boxed-in test of the black officers; neutral behaviour: false (not boxed in).
#include "board/chessboard.h"

bool TChessboard::AreBlackOfficersBoxedInByOwnFigures(TSquareSet&) { return false; }
