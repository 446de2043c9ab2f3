#include <algorithm>

#include "search/search_data.h"

// Not yet built: the DLFU list's bookkeeping bytes; neutral behaviour: bit set, list copied, bytes left alone.
void TChessboard::SetDLFUSquares() {
  m_SpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
  const int count = std::min<int>(m_pSearchData->m_nDLFUSquares, 8);
  std::fill(std::begin(m_aDLFUSquares), std::end(m_aDLFUSquares), NO_SQUARE);
  std::copy_n(m_pSearchData->m_aDLFUSquares, count, m_aDLFUSquares);
}
