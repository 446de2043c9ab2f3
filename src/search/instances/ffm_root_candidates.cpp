// The root lists of the forced-mate passes of levels 1 to 9, in the verified
// form and the other.

#include "search/candidates/forced_mate_lists_body.h"

#define FFM_ROOT_LIST(L)                                                                                    \
  template uint8_t TChessboard::GenerateRootForcedMateCandidates<L, VERIFY_HEURISTICS_NO>(TMove*, const TMove&, \
                                                                                          bool);              \
  template uint8_t TChessboard::GenerateRootForcedMateCandidates<L, VERIFY_HEURISTICS_YES>(TMove*, const TMove&, \
                                                                                           bool);
FFM_ROOT_LIST(1)
FFM_ROOT_LIST(2)
FFM_ROOT_LIST(3)
FFM_ROOT_LIST(4)
FFM_ROOT_LIST(5)
FFM_ROOT_LIST(6)
FFM_ROOT_LIST(7)
FFM_ROOT_LIST(8)
FFM_ROOT_LIST(9)
#undef FFM_ROOT_LIST
