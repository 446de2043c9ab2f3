#pragma once
// Officer counts of a position: queens, rooks, bishops and knights of a side.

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
