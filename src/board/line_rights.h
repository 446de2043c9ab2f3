#pragma once
// Castling and en-passant rights. A position record stores neither: a castling
// is possible while king and rook stand on their squares here and in the
// owner position of the search data and no last move of the move chain ended
// on either square; an en-passant capture answers a pawn's double step that
// was the last move.

#include <cstdint>

#include "board/figures.h"

// Castling rights as bits, in the order of their FEN letters "KQkq".
constexpr uint8_t CASTLING_WHITE_SHORT = 1;
constexpr uint8_t CASTLING_WHITE_LONG = 2;
constexpr uint8_t CASTLING_BLACK_SHORT = 4;
constexpr uint8_t CASTLING_BLACK_LONG = 8;
constexpr uint8_t CASTLING_WHITE = CASTLING_WHITE_SHORT | CASTLING_WHITE_LONG;
constexpr uint8_t CASTLING_BLACK = CASTLING_BLACK_SHORT | CASTLING_BLACK_LONG;

struct TCastling {
  uint8_t m_Right;
  char m_Letter;
  TFigureCode m_King;
  TSquare m_KingSquare;
  TFigureCode m_Rook;
  TSquare m_RookSquare;
};

inline constexpr TCastling g_aCastlings[4] = {
    {CASTLING_WHITE_SHORT, 'K', WHITE_KING, 4, WHITE_ROOK, 7},
    {CASTLING_WHITE_LONG, 'Q', WHITE_KING, 4, WHITE_ROOK, 0},
    {CASTLING_BLACK_SHORT, 'k', BLACK_KING, 60, BLACK_ROOK, 63},
    {CASTLING_BLACK_LONG, 'q', BLACK_KING, 60, BLACK_ROOK, 56},
};
