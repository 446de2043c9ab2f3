/*
 * Rules endings out by figure counts first, and compares bishop squares only when each side has
 * exactly one.
 */
#include "search/edge_retreat_patterns.h"

bool IsOppositeBishopEnding(const TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  if (counts[FC_WHITE_ROOKS] || counts[FC_BLACK_ROOKS] || counts[FC_WHITE_QUEENS] || counts[FC_BLACK_QUEENS])
    return false;
  const bool bBlackBishop = counts[FC_BLACK_BISHOPS] == 1 && counts[FC_BLACK_KNIGHTS] == 0;
  const bool bPassOnly = counts[FC_BLACK_BISHOPS] == 0 && counts[FC_BLACK_KNIGHTS] == 0 &&
                         (position.m_SpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) && position.m_OneColorPlayMode != 0;
  if (!bBlackBishop && !bPassOnly) return false;
  if (counts[FC_WHITE_BISHOPS] > 1 || !position.m_bFigureListsValid) return false;
  // With either bishop missing there are no square colours to compare, so the ending already
  // qualifies.
  if (counts[FC_WHITE_BISHOPS] == 0 || counts[FC_BLACK_BISHOPS] == 0) return true;
  // Exactly one black bishop is counted here, so the scan ends on it if counts and board agree.
  int blackBishop = 0;
  while (position.m_Board[blackBishop] != BLACK_BISHOP) ++blackBishop;
  return SquareColour(position.m_aWhiteBishops[0]) != SquareColour(blackBishop);
}
