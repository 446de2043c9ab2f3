#pragma once
// The retry of a white node with the black king held strictly on the edge,
// for each kind of node. Included only by the instance files.

#include "search/search_data.h"

template <int nBlackNodeKind, int bLogMoves>
int8_t TChessboard::RetryWithKingKeptOnTheEdge() {
  TSearchData& searchData = *m_pSearchData;
  const TSpecialHeuristics word = m_SpecialHeuristics;
  const uint32_t params = m_HeurParams;
  const uint8_t strict = searchData.m_bKeepKingStrict;
  ++searchData.m_nEdgeEntryNesting;
  m_SpecialHeuristics |= SH_KEEPKINGONTHEEDGE;
  // With only two minor figures the white king has to come near as well.
  const uint8_t* counts = m_aFigureCounts;
  if (counts[FC_WHITE_QUEENS] == 0 && counts[FC_WHITE_ROOKS] == 0 &&
      counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] <= 2) {
    TSquareSet figures{};
    if (AddWhiteNonPawnFiguresControllingBlackKingZone(figures) > 0) m_SpecialHeuristics |= SH_AREKINGSNEAR;
  }
  searchData.m_bKeepKingStrict = 1;
  m_HeurParams = ComputeHeurParams();
  const int8_t result = FindMate<nBlackNodeKind, bLogMoves, 1>(true);
  --searchData.m_nEdgeEntryNesting;
  m_SpecialHeuristics = word;
  m_HeurParams = params;
  searchData.m_bKeepKingStrict = strict;
  return result > 0 ? result : 0;
}
