#pragma once
// Material codes of positions for the precalculated endgame data.

#include "board/chessboard.h"

// The material code of a position with exactly one pawn on its promotion
// square (a white pawn on rank 8 or a black pawn on rank 1), for generating
// precalculated data of the shown position: the white figures, the digit 11
// (white pawn on rank 8), the black figures, then the digit 12 (black pawn on
// rank 1). Recounts the position's figure counts from the squares. Throws
// ChessException for a white pawn on rank 1, a black pawn on rank 8, a number
// of promotion pawns other than one, or a number of kings other than one each.
TPositionTypeCode GetPromotionPawnPositionTypeCode(TChessboard& position);
