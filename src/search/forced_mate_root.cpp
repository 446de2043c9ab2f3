/*
 * Turns the run-time heuristics setting into the first template argument of the root search and
 * passes its result back unchanged.
 */
#include "search/root_dispatch.h"
#include "search/search_data.h"

template <int bLogMoves>
int8_t TChessboard::RunFindForcedMateRoot() {
  const TSearchData& data = *m_pSearchData;
  // The forced-mate mode and the extended-edge switch verify the heuristics.
  if (data.m_chVerifyHeuristics == 1 || data.m_bAllowExtEdgeSwitch || data.m_bFFMCycleTwice)
    return DispatchFindForcedMateRoot<1, bLogMoves>(*this);
  // The value 1 was taken above, so 2 and -1 alike select the -1 instance.
  if (data.m_chVerifyHeuristics != 0) return DispatchFindForcedMateRoot<-1, bLogMoves>(*this);
  return DispatchFindForcedMateRoot<0, bLogMoves>(*this);
}

template int8_t TChessboard::RunFindForcedMateRoot<0>();
template int8_t TChessboard::RunFindForcedMateRoot<1>();
