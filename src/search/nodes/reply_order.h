#pragma once
// The static order of Black's replies in the exact pass: the checks first,
// then the captures by the value taken, most valuable first, then the rest,
// each group in the order the generators gave. A check leaves White the
// fewest answers and a capture the least material, so these refute most
// often, and a refutation found first ends the node; a reply White mates
// costs its proof whatever its place.

#include "board/chessboard.h"

void OrderChecksThenCaptures(const TChessboard& node, TMove* replies, int count);
