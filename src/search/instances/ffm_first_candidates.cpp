// The early-exit candidate tests, one per form of the builders.

#include "search/candidates/forced_mate_lists_body.h"
#include "search/instances/ffm_candidate_cells.h"

#define FFM_FIRST_CANDIDATE(T, V, P) \
  template uint8_t TChessboard::FindFirstForcedMateCandidate<T, V, P>(TMove*, bool);
FFM_CANDIDATE_CELLS(FFM_FIRST_CANDIDATE)
#undef FFM_FIRST_CANDIDATE
