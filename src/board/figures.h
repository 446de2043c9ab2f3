#pragma once
// Squares and figure codes of the position record.
//
// A square is one byte 0..63, file + 8 * rank (a1 = 0, h1 = 7, a8 = 56).
// A figure code is a colour bit (0x40 white, 0x80 black) plus the kind in the
// low five bits. The queen is the bishop bit and the rook bit together, so a
// figure slides diagonally when kind & 4 and straight when kind & 8. Kinds are
// always tested by these bits, never by table; a black code is negative as a
// signed byte.

#include <cstdint>

using TSquare = uint8_t;
using TFigureCode = uint8_t;

constexpr TSquare NO_SQUARE = 255;

constexpr int FileOf(int square) { return square & 7; }
constexpr int RankOf(int square) { return square >> 3; }
constexpr int MakeSquare(int file, int rank) { return file + 8 * rank; }
constexpr bool IsOnBoard(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }
// 0 for the dark squares (a1), 1 for the light ones.
constexpr int SquareColour(int square) { return (square + (square >> 3)) & 1; }

constexpr uint8_t WHITE = 0x40;
constexpr uint8_t BLACK = 0x80;
constexpr uint8_t COLOUR_MASK = 0xC0;
constexpr uint8_t KIND_MASK = 0x1F;

constexpr uint8_t KING = 1;
constexpr uint8_t PAWN = 2;
constexpr uint8_t BISHOP = 4;
constexpr uint8_t ROOK = 8;
constexpr uint8_t QUEEN = 12;
constexpr uint8_t KNIGHT = 16;

constexpr TFigureCode EMPTY = 0;
constexpr TFigureCode WHITE_KING = WHITE | KING;      // 0x41
constexpr TFigureCode WHITE_PAWN = WHITE | PAWN;      // 0x42
constexpr TFigureCode WHITE_BISHOP = WHITE | BISHOP;  // 0x44
constexpr TFigureCode WHITE_ROOK = WHITE | ROOK;      // 0x48
constexpr TFigureCode WHITE_QUEEN = WHITE | QUEEN;    // 0x4C
constexpr TFigureCode WHITE_KNIGHT = WHITE | KNIGHT;  // 0x50
constexpr TFigureCode BLACK_KING = BLACK | KING;      // 0x81
constexpr TFigureCode BLACK_PAWN = BLACK | PAWN;      // 0x82
constexpr TFigureCode BLACK_BISHOP = BLACK | BISHOP;  // 0x84
constexpr TFigureCode BLACK_ROOK = BLACK | ROOK;      // 0x88
constexpr TFigureCode BLACK_QUEEN = BLACK | QUEEN;    // 0x8C
constexpr TFigureCode BLACK_KNIGHT = BLACK | KNIGHT;  // 0x90

constexpr uint8_t KindOf(TFigureCode code) { return code & KIND_MASK; }
constexpr bool IsWhite(TFigureCode code) { return code & WHITE; }
constexpr bool IsBlack(TFigureCode code) { return code & BLACK; }

// The colour bit of a side and of its opponent.
constexpr uint8_t Opponent(uint8_t colour) { return colour == WHITE ? BLACK : WHITE; }

// Line figures by bits: a rook or queen of the colour carries colour | ROOK,
// a bishop or queen colour | BISHOP.
constexpr bool HasAllBits(TFigureCode code, uint8_t mask) { return (code & mask) == mask; }
constexpr bool IsRookOrQueenOf(uint8_t colour, TFigureCode code) { return HasAllBits(code, colour | ROOK); }
constexpr bool IsBishopOrQueenOf(uint8_t colour, TFigureCode code) { return HasAllBits(code, colour | BISHOP); }

// Indices of TChessboard::m_aFigureCounts; kings are not counted.
enum TFigureCountIndex : uint8_t {
  FC_WHITE_QUEENS,
  FC_BLACK_QUEENS,
  FC_WHITE_ROOKS,
  FC_BLACK_ROOKS,
  FC_WHITE_BISHOPS,
  FC_BLACK_BISHOPS,
  FC_WHITE_KNIGHTS,
  FC_BLACK_KNIGHTS,
  FC_WHITE_PAWNS,
  FC_BLACK_PAWNS,
  FC_COUNT
};

// The count index of a queen, rook, bishop, knight or pawn code; -1 for a king,
// an empty square or any other byte.
constexpr int FigureCountIndex(TFigureCode code) {
  int base;
  switch (KindOf(code)) {
    case QUEEN: base = FC_WHITE_QUEENS; break;
    case ROOK: base = FC_WHITE_ROOKS; break;
    case BISHOP: base = FC_WHITE_BISHOPS; break;
    case KNIGHT: base = FC_WHITE_KNIGHTS; break;
    case PAWN: base = FC_WHITE_PAWNS; break;
    default: return -1;
  }
  if ((code & COLOUR_MASK) == WHITE) return base;
  if ((code & COLOUR_MASK) == BLACK) return base + 1;
  return -1;
}

// Count indices of a side: the side's colour selects the white or black entry.
constexpr int CountIndex(uint8_t colour, TFigureCountIndex whiteIndex) {
  return colour == WHITE ? whiteIndex : whiteIndex + 1;
}
