// The quick mate search before the screening: when the screening has played
// a black reply, a short fixed-depth search at depths 2, 4, 6 ... can refute
// that reply far more cheaply than the full search would. The depth limit
// grows with the length of the problem and near its root, and shrinks where
// a pawn race or the best-defence analysis makes deep tries pointless.

#include <algorithm>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"

uint8_t TChessboard::FindQuickMateByDeepening(uint16_t start, uint16_t limit, bool bSkipAfterMateInOne) {
  if (m_nMoves <= 1) return 0;
  if (m_nMoves < limit) limit = m_nMoves & ~1u;
  TSearchData& data = *m_pSearchData;
  if (data.m_nProbeNesting != 0) return 0;
  if (bSkipAfterMateInOne && HasWhiteMateInOne()) return 0;
  if (data.m_nQuickDeepeningNesting == 0) data.m_pQuickDeepeningStart = this;
  ++data.m_nQuickDeepeningNesting;
  uint8_t result = 0;
  for (uint16_t depth = start; depth <= limit && result == 0; depth += 2) {
    // Before the first deep try: a mate within three plies ends the deepening
    // (the search that asked knows a quicker way).
    if (depth == 6 && HasMateWithinThreePliesCapped()) break;
    result = FindMateAtDepthWhiteToMove(depth);
  }
  --data.m_nQuickDeepeningNesting;
  return result;
}

uint8_t TChessboard::TryQuickMateBeforeScreening() {
  const TSearchData& data = *m_pSearchData;
  const uint16_t root = m_nRootMoves, plies = m_nMoves;
  const bool bPassMarked = m_OneColorPlayMode == 1 || m_OneColorPlayMode == 2;
  if (root < 12 || plies < 10 || data.m_nProbeNesting || data.m_nQuickDeepeningNesting ||
      ((m_SpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) && bPassMarked) || HasWhiteMateInOne())
    return 0;
  if (TGlobalRegister* reg = FindGlobalRegister(false)) {
    TGlobalRegister::TouchLastUse(g_pGlobalRegisterContainer, reg, false);
    return 0;
  }
  const uint16_t limit = ComputeQuickMateDepthLimit();
  m_pSearchData->m_nQuickMateDepth = limit;
  return FindQuickMateByDeepening(2, limit, false);
}

uint16_t TChessboard::ComputeQuickMateDepthLimit() const {
  const int root = m_nRootMoves, plies = m_nMoves;
  int c = root >= 15 ? 2 : 1;
  const int e = root >= 21 ? std::min((root - 15) / 2, 51) : 0;
  const bool bDecisiveEvent = HadRecentDecisiveEvent();
  if (plies < root - 2 * std::max(c, e) && (!bDecisiveEvent || plies < 7)) c = 1;
  int limit = std::min(plies - 1, 2 * c);
  if (root > 30) {
    if (plies == root - 2) limit += 4;
    else if (plies >= root - 6 || bDecisiveEvent) limit += 2;
  }
  // With few figures left, two pawns about to promote make deep tries a race.
  if (limit > 6 && CountFiguresBesidesKings(m_aFigureCounts) <= 5) {
    const int promoting = int(std::count(m_Board + 48, m_Board + 56, WHITE_PAWN) + std::count(m_Board + 8, m_Board + 16, BLACK_PAWN));
    if (promoting >= 2) limit = 6;
  }
  if (m_pProblem && m_pProblem->m_bLookForBestDefences && limit > 4) limit = 4;
  return uint16_t(std::max(limit, 0));
}

// With at most one officer left on the board: one of the last nine moves
// promoted or took an officer.
bool TChessboard::HadRecentDecisiveEvent() const {
  const int officers = CountOfficers(m_aFigureCounts, WHITE) + CountOfficers(m_aFigureCounts, BLACK);
  if (officers > 1 || !m_pParent) return false;
  const TChessboard* position = this;
  for (int move = 0; move < 9 && position->m_pParent; ++move) {
    const TChessboard& before = *position->m_pParent;
    if (position->m_LastMove.PromotedKind() != 0) return true;
    if (!position->m_LastMove.IsPass() && KindOf(before.m_Board[position->m_LastMove.m_To]) >= BISHOP) return true;
    position = &before;
  }
  return false;
}
