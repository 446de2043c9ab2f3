#pragma once
// The retry of a white node with the black king held strictly on the edge,
// for each kind of node. Included only by the instance files.

#include "search/strict_edge_scope.h"

template <int nBlackNodeKind, int bLogMoves>
int8_t TChessboard::RetryWithKingKeptOnTheEdge() {
  // With only two minor figures the white king has to come near as well.
  TSpecialHeuristics extra = 0;
  const uint8_t* counts = m_aFigureCounts;
  if (counts[FC_WHITE_QUEENS] == 0 && counts[FC_WHITE_ROOKS] == 0 &&
      counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] <= 2) {
    TSquareSet figures{};
    if (AddWhiteNonPawnFiguresControllingBlackKingZone(figures) > 0) extra = SH_AREKINGSNEAR;
  }
  TStrictEdgeScope edge(*this, extra);
  const int8_t result = FindMate<nBlackNodeKind, bLogMoves, 1>(true);
  return result > 0 ? result : 0;
}
