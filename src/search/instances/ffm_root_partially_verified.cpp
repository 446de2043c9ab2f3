// The forced-mate root searches with partially verified heuristics, without the search log.
#include "search/forced_mate/forced_mate_root.h"

#define FFM_ROOT_CELL(L, V, G, D) template bool TChessboard::FindForcedMateRoot<L, V, G, D>(uint16_t);
FFM_ROOT_CELLS_OF_DISPATCHER(FFM_ROOT_CELL, VERIFY_HEURISTICS_PARTIALLY, 0)
#undef FFM_ROOT_CELL
