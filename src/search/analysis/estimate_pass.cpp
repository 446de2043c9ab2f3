// The estimate pass of the node analysis: every candidate move scored by
// how much depth it still seems to need, then ordered. This file holds the
// values computed once per node before the first move is looked at.

#include "search/analysis/estimate_pass.h"

#include "board/search_data.h"
#include "search/analysis/node_analysis.h"

namespace {

// On White's previous move: the node analysis above singled it out, so a
// black recapture on its target is worth a closer look.
constexpr uint8_t PROMOTION_MARK_WATCHED_TARGET = 0x40;

}  // namespace

void TChessboard::ComputeEstimatePassSetUp(TEstimatePass& pass) {
  TSquareSet pinned;
  CollectPinnedWhiteOfficers(pinned);
  pass.m_nPinnedWhiteOfficers = pinned.m_nCount;
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == BLACK_PAWN) {
      pass.m_nFirstBlackPawn = int8_t(square);
      pass.m_nFirstBlackPawnRank = uint8_t(RankOf(square));
      break;
    }
  if (m_pParent) {
    const TMove& whitePrevious = m_pParent->m_LastMove;
    pass.m_bRecaptureOfMarkedMove =
        (whitePrevious.m_Promotion & PROMOTION_MARK_WATCHED_TARGET) && m_LastMove.m_To == whitePrevious.m_To;
  }
  const TSquare pawn = FindSafePromotionPawn();
  pass.m_nSafePromotionPawn = pawn == NO_SQUARE ? int8_t(-1) : int8_t(pawn);
}
