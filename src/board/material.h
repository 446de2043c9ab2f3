#pragma once
// Material of a position: the officer counts of a side (queens, rooks, bishops
// and knights), and the material codes of positions for the precalculated
// endgame data.

#include <algorithm>

#include "board/chessboard.h"

inline int CountWhiteOfficers(const TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  return counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS];
}

inline int CountBlackOfficers(const TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  return counts[FC_BLACK_QUEENS] + counts[FC_BLACK_ROOKS] + counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_KNIGHTS];
}

// The larger of the file and rank distances of the two kings.
inline int KingDistance(const TChessboard& position) {
  const int files = position.m_WhiteKing.m_File - position.m_BlackKing.m_File;
  const int ranks = position.m_WhiteKing.m_Rank - position.m_BlackKing.m_Rank;
  return std::max(files < 0 ? -files : files, ranks < 0 ? -ranks : ranks);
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
