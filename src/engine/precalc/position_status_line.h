#pragma once
// The status line of a position set up by hand: the men of each side
// ("white+black") and, where the precalculated data apply, the value they
// store for the position behind "  DB: ".

#include "app/user_text.h"

class TChessboard;

// The text; the global-register flag of the position follows the lookup.
TUserText PositionStatusLineText(TChessboard& position);
// Shows the text on the status line ("Reading precalculated data..." while a
// register may be loading).
void ShowPositionStatusLine(TChessboard& position);
