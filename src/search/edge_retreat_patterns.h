#pragma once
// The thinned-out bishop endings in which a black king that has just stepped
// onto the edge is worth holding there: no rooks or queens, Black with one
// bishop (or only its pass right), White with at most one bishop, on the
// other square colour.

#include "board/chessboard.h"

inline bool IsOnBoardEdge(int square) {
  return FileOf(square) == 0 || FileOf(square) == 7 || RankOf(square) == 0 || RankOf(square) == 7;
}

bool IsOppositeBishopEnding(const TChessboard& position);
