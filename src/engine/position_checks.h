#pragma once
// Quick checks of a position's squares.

#include "board/figures.h"

// A black pawn on the first rank or a white pawn on the eighth: its square,
// 64 when there are several, 255 when there is none.
TSquare FindPawnOnPromotionRank(const TFigureCode* squares);
