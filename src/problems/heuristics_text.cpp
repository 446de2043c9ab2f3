// The one-line text of the special heuristics in force at a position, as the
// window, the heuristics dialog, the search log and the run summary show it.

#include "problems/heuristics_text.h"

#include "problems/problem.h"
#include "search/search_data.h"
#include "search/special_heuristic_item.h"

namespace {

// Quick mode adds nothing to a king held strictly on the edge by a lone
// white officer: the text leaves it out there.
bool IsStrictEdgeWithLoneOfficer(const TChessboard& position) {
  const TSearchData* searchData = position.m_pSearchData;
  if (!(position.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) || !searchData) return false;
  if (!searchData->m_bKeepKingStrict || !searchData->m_bKeepKingAllowExceptions) return false;
  const uint8_t* counts = position.m_aFigureCounts;
  return counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] <= 1;
}

}  // namespace

std::set<uint32_t> CollectSpecialHeuristicBits(uint32_t word) {
  std::set<uint32_t> bits;
  for (uint32_t bit = 1; bit != 0; bit <<= 1)
    if (word & bit) bits.insert(bit);
  return bits;
}

std::string TChessboard::GetSpecialHeuristicsText(bool bWithQuickMode) const {
  std::string text;
  for (uint32_t bit : CollectSpecialHeuristicBits(m_SpecialHeuristics)) {
    if (!text.empty()) text += ", ";
    text += FormatSpecialHeuristicItem(bit, *this);
  }
  const bool bSafeMode = m_pProblem && m_pProblem->m_bSafeMode;
  if (bWithQuickMode && m_nPass < 2 && !bSafeMode && !IsStrictEdgeWithLoneOfficer(*this)) {
    if (!text.empty()) text += ", ";
    text += " QuickMode";
  }
  if (m_pSearchData && !m_pSearchData->m_bDLFUDynamic) text += " (CannotApplyDLFUDynamically)";
  return text;
}
