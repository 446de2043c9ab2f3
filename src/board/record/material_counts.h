#pragma once
// Material of a position: the officer counts of a side (queens, rooks, bishops
// and knights), and the material codes of positions for the precalculated
// endgame data.

#include <algorithm>

#include "board/chessboard.h"
#include "board/squares/geometry.h"

// The material of a side from a position's figure counts (m_aFigureCounts),
// kings never counted: the heavy figures are its queens and rooks, the minor
// figures its bishops and knights, the officers both together.
constexpr int CountHeavyFigures(const uint8_t* counts, uint8_t colour) {
  return counts[CountIndex(colour, FC_WHITE_QUEENS)] + counts[CountIndex(colour, FC_WHITE_ROOKS)];
}
constexpr int CountMinorFigures(const uint8_t* counts, uint8_t colour) {
  return counts[CountIndex(colour, FC_WHITE_BISHOPS)] + counts[CountIndex(colour, FC_WHITE_KNIGHTS)];
}
constexpr int CountOfficers(const uint8_t* counts, uint8_t colour) {
  return CountHeavyFigures(counts, colour) + CountMinorFigures(counts, colour);
}
// The officers and the pawns: every figure of the side but its king.
constexpr int CountFiguresBesidesKing(const uint8_t* counts, uint8_t colour) {
  return CountOfficers(counts, colour) + counts[CountIndex(colour, FC_WHITE_PAWNS)];
}
// Every figure on the board but the two kings.
constexpr int CountFiguresBesidesKings(const uint8_t* counts) {
  return CountFiguresBesidesKing(counts, WHITE) + CountFiguresBesidesKing(counts, BLACK);
}

// Whether the side's material is one a game can produce: at most eight pawns,
// and no more promoted figures (queens beyond one, rooks, bishops and knights
// beyond two) than pawns it has lost. With such material a side has at most
// 218 moves, and the engine's move lists (MAX_SIDE_MOVES) hold them; the
// reader keeps positions with more, which the search refuses.
constexpr bool HasMaterialOfAGame(const uint8_t* counts, uint8_t colour) {
  const auto beyond = [&](TFigureCountIndex whiteIndex, int original) {
    return std::max(0, counts[CountIndex(colour, whiteIndex)] - original);
  };
  const int pawns = counts[CountIndex(colour, FC_WHITE_PAWNS)];
  const int promoted = beyond(FC_WHITE_QUEENS, 1) + beyond(FC_WHITE_ROOKS, 2) + beyond(FC_WHITE_BISHOPS, 2) +
                       beyond(FC_WHITE_KNIGHTS, 2);
  return pawns <= 8 && promoted <= 8 - pawns;
}

// The plain class of a figure kind, by which the screening weighs captures:
// pawn 1, knight and bishop 2, rook 3, queen 4, king 5, nothing 0.
constexpr uint8_t PlainClassOfKind(uint8_t kind) {
  switch (kind) {
    case PAWN: return 1;
    case KNIGHT:
    case BISHOP: return 2;
    case ROOK: return 3;
    case QUEEN: return 4;
    case KING: return 5;
    default: return 0;
  }
}

inline int CountWhiteOfficers(const TChessboard& position) { return CountOfficers(position.m_aFigureCounts, WHITE); }
inline int CountBlackOfficers(const TChessboard& position) { return CountOfficers(position.m_aFigureCounts, BLACK); }

// The men on the board, read from its squares, so that the answer holds also
// while the figure counts are out of date: all of them, and all but the kings.
inline int CountMen(const TChessboard& position) {
  int men = 0;
  for (TFigureCode code : position.m_Board) men += code != EMPTY;
  return men;
}
inline int CountMenBesidesKings(const TChessboard& position) {
  int men = 0;
  for (TFigureCode code : position.m_Board) men += code != EMPTY && KindOf(code) != KING;
  return men;
}

// The king distance between the two kings.
inline int KingDistance(const TChessboard& position) {
  const TKingSquare &white = position.m_WhiteKing, &black = position.m_BlackKing;
  return SquareDistance(white.m_File, white.m_Rank, black.m_File, black.m_Rank);
}

// Material codes of positions for the precalculated endgame data.

// The material code of a position with exactly one pawn on its promotion
// square (a white pawn on rank 8 or a black pawn on rank 1), for generating
// precalculated data of the shown position: the white figures, the digit 11
// (white pawn on rank 8), the black figures, then the digit 12 (black pawn on
// rank 1). Recounts the position's figure counts from the squares. Throws
// ChessException for a white pawn on rank 1, a black pawn on rank 8, a number
// of promotion pawns other than one, or a number of kings other than one each.
TPositionTypeCode GetPromotionPawnPositionTypeCode(TChessboard& position);

// A side's officer material in pawn units: 3 per bishop or knight, 5 per
// rook, 9 per queen.
constexpr int CountOfficerPoints(const uint8_t* counts, uint8_t colour) {
  return 3 * CountMinorFigures(counts, colour) + 5 * counts[CountIndex(colour, FC_WHITE_ROOKS)] +
         9 * counts[CountIndex(colour, FC_WHITE_QUEENS)];
}
// The same with 1 per pawn.
constexpr int CountMaterialPoints(const uint8_t* counts, uint8_t colour) {
  return CountOfficerPoints(counts, colour) + counts[CountIndex(colour, FC_WHITE_PAWNS)];
}
