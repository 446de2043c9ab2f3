// The builders of the forced-mate candidate lists, one per form.

#include "search/candidates/forced_mate_lists_body.h"
#include "search/instances/ffm_candidate_cells.h"

#define FFM_CANDIDATE_BUILDER(T, V, P) \
  template uint8_t TChessboard::BuildForcedMateCandidates<T, V, P>(TMove*, bool);
FFM_CANDIDATE_CELLS(FFM_CANDIDATE_BUILDER)
#undef FFM_CANDIDATE_BUILDER
