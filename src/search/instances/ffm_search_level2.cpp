// The forced-mate search of level 2, every argument set of the level, and
// the heuristics fallback at the root of the levels 7 to 9.
#include "search/forced_mate/forced_mate_node.h"

#define FFM_CELL(L, V, G, P, C, D) \
  template int8_t TChessboard::FindForcedMate<TForcedMateCell{L, V, G, P, C, D}>(uint16_t);
FFM_CELLS_OF_LEVEL(FFM_CELL, 2)
FFM_FALLBACK_CELLS(FFM_CELL)
#undef FFM_CELL
