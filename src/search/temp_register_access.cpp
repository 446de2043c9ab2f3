/*
 * Looks up and stores search results in the problem's temporary register. Stores first pass a
 * common gate and a check for room, while lookups need just a problem and a position determined by
 * its squares. Lookups and inserts alike run under a black-pass marker.
 */
#include "problems/problem.h"
#include "search/black_pass_marker.h"
#include "search/search_data.h"

namespace {

// Room for one more entry: below the maximum (0: none), or made by the
// clean-up target; a clean-up that cannot run leaves the insert to the
// register's own overflow handling.
bool HasRoomForEntry(TAggregatedTemporaryChessboardRegister& reg) {
  // Reads the count afresh at each call, so it can be asked again after a clean-up.
  auto below = [&] { return reg.m_nMaxElements == 0 || reg.GetCount() < reg.m_nMaxElements; };
  if (below()) return true;
  TAggregatedTemporaryChessboardRegister& cleaner = reg.m_pAggregatedRegister ? *reg.m_pAggregatedRegister : reg;
  return !cleaner.EmptySomeDataWhenRegisterFull(false) || below();
}

}  // namespace

uint8_t TChessboard::LookupInTempRegister(uint16_t plies, uint16_t bound) {
  if (!m_pProblem || !IsDeterminedBySquares()) return REGISTER_UNKNOWN;
  const TAggregatedTemporaryChessboardRegister& reg = m_pProblem->m_tempRegister;
  // Lives until the function returns, so it covers the whole lookup.
  TBlackPassMarker marker(*this);
  // With 5 plies, a bound of 9 also admits the quicker-mate lookup; a bound of 5 or less takes the
  // plain one.
  return bound > plies ? reg.LookupWithQuickerMateBound(plies, bound, m_Board, m_SpecialHeuristics, m_HeurParams)
                       : reg.Lookup(plies, m_Board, m_SpecialHeuristics, m_HeurParams);
}

bool TChessboard::MayStoreInTempRegister() const {
  // Needs a root of at least 10 plies and a node with at least 3 left.
  if (!m_pProblem || m_nRootMoves <= 9 || m_nMoves < 3) return false;
  const TSearchData& thread = *m_pSearchData;
  const TSolvingState state = m_pProblem->GetSolvingState();
  if (state.m_nState >= SOLVING_REDIRECT && (state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == thread.m_shWorkerId))
    return false;
  // A search told to leave may have unfinished moves, so its result is not recorded.
  if (thread.m_nSchedulerState >= 2 || thread.m_nSchedulerStops != 0) return false;
  return IsDeterminedBySquares();
}

void TChessboard::StoreInTempRegister(uint16_t plies, bool bMate) {
  // The gate must come first: it returns false without a problem, which keeps the second test from
  // dereferencing null.
  if (!MayStoreInTempRegister() || !HasRoomForEntry(m_pProblem->m_tempRegister)) return;
  TBlackPassMarker marker(*this);
  m_pProblem->m_tempRegister.Insert(plies, *this, bMate);
}

void TChessboard::StoreDoubtfulNoMateInTempRegister(uint16_t plies) {
  if (!MayStoreInTempRegister() || !HasRoomForEntry(m_pProblem->m_tempRegister)) return;
  TBlackPassMarker marker(*this);
  m_pProblem->m_tempRegister.InsertNoMateIntoSubregister(plies, m_Board, m_SpecialHeuristics, m_HeurParams);
}
