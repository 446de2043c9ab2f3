/*
 * Generates black bishop and rook moves by calling the shared templates with the colour fixed.
 */
#include "board/chessboard.h"

uint8_t TChessboard::GenerateBlackBishopMoves(int square, TMove* pMoves) const {
  return GenerateBishopMovesOf<BLACK>(square, pMoves);
}

uint8_t TChessboard::GenerateBlackRookMoves(int square, TMove* pMoves) const {
  return GenerateRookMovesOf<BLACK>(square, pMoves);
}
