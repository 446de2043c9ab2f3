#include <algorithm>
#include <atomic>

#include "engine/shown_position.h"
#include "search/search_data.h"

int16_t TChessboard::LimitSchedulerLevels(int16_t requested) const {
  const int exempt = (m_wFlags & F_QUICK_SEARCH_DEEPER) ? 17 : 15;
  const int limit = m_nRootMoves > exempt ? (m_nRootMoves - exempt) / 2 : 0;
  return static_cast<int16_t>(std::min<int>(requested, limit));
}

TSpecialHeuristics TChessboard::GetMainLineSpecialHeuristics() const {
  const TChessboard* position = this;
  while (position->m_pSearchData && position->m_pSearchData->m_nProbeNesting != 0) {
    const TChessboard* grandparent = position->m_pParent ? position->m_pParent->m_pParent : nullptr;
    if (!grandparent) break;
    position = grandparent;
  }
  return position->m_SpecialHeuristics;
}

bool TChessboard::RecomputeCheckersAndKingEdge() {
  m_WhiteKingChecker = m_WhiteKing.IsOnBoard()
                           ? FindBlackCheckersOfSquare(m_WhiteKing.m_File, m_WhiteKing.m_Rank, nullptr, nullptr)
                           : CHECKER_NONE;
  m_BlackKingChecker = m_BlackKing.IsOnBoard()
                           ? FindWhiteCheckersOfSquare(m_BlackKing.m_File, m_BlackKing.m_Rank, nullptr, nullptr)
                           : CHECKER_NONE;
  if (m_WhiteKingChecker != CHECKER_NONE && m_BlackKingChecker != CHECKER_NONE) return false;
  if (m_BlackKing.IsOnBoard()) SetBlackKingEdgeDistance();
  return true;
}

uint16_t CountShownPositionChain() {
  uint16_t count = 0;
  for (const TChessboard* position = g_pCurrentChessboard.load(std::memory_order_acquire); position;
       position = position->m_pParent)
    ++count;
  return count;
}
