// The members of the forced-mate level family that no search instance of
// this build calls: those of the three argument sets the position pattern
// evaluator enters; the others come with their search instances.
#include "search/forced_mate/forced_mate.h"
#include "search/instances/ffm_cells.h"

#define FFM_LEVEL(L, V, G, P, C, D) \
  template int8_t TChessboard::RunFindMateMultithreadingLevelFFM<L, V, G, P, C, D>(uint8_t, const TMove*, int16_t);
FFM_EVALUATOR_CELLS(FFM_LEVEL)
#undef FFM_LEVEL
