#pragma once
// White's moves as the engine threads list them: the check evasions while
// White is in check, else every move of every white figure from a1 to h8.
// Not filtered: the move makers refuse the illegal ones.

#include "board/chessboard.h"

// Room for the longest list.
constexpr int WHITE_MOVE_LIST_SIZE = 256;

inline int ListWhiteMoves(const TChessboard& position, TMove* moves) {
  if (position.m_WhiteKingChecker != CHECKER_NONE) return position.GenerateWhiteCheckEvasions(moves);
  int count = 0;
  for (int square = 0; square < 64; ++square) count += position.GenerateWhiteFigureMoves(square, moves + count);
  return count;
}
