/*
 * Adds the count recorded for a position under one heuristic setting to the analysed total, which
 * stays unchanged when false is returned.
 */
#include "problems/problem.h"

bool TProblem::AddRecordedNodeCountForPosition(uint16_t, const TChessboard& position, TSpecialHeuristics word,
                                               uint32_t heurParams) {
  const auto counts = m_mapAnalysedCountStatistics.find(static_cast<uint64_t>(heurParams) << 32 | word);
  if (counts == m_mapAnalysedCountStatistics.end()) return false;
  // The counts are kept per squares and plies; the squares alone decide.
  const TSquares64 squares = SquaresOf(position);
  // Plies 0 sorts first, so of entries at 3 and 5 plies the one at 3 is taken.
  const auto entry = counts->second.lower_bound({squares, 0});
  if (entry == counts->second.end() || entry->first.m_Squares != squares) return false;
  m_nAnalysedPositions.fetch_add(entry->second, std::memory_order_relaxed);
  return true;
}
