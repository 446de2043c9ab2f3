/*
 * Tells whether Black's last move brought the king from an inner square to the edge, in an
 * opposite-bishop ending with no flight square left, while the heuristics fallback is on.
 */
#include "search/edge_retreat_patterns.h"
#include "search/search_data.h"

bool TChessboard::IsBlackKingCaughtOnTheEdge() {
  if (!m_pSearchData->m_bHeuristicsFallback || !m_pParent) return false;
  const int king = m_BlackKing.Square();
  if (m_LastMove.m_To != king || IsOnBoardEdge(m_LastMove.m_From) || !IsOnBoardEdge(king)) return false;
  return IsOppositeBishopEnding(*this) && !HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank);
}
