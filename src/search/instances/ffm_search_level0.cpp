// The forced-mate search of level 0, every argument set of the level.
#include "search/forced_mate/forced_mate_node.h"

#define FFM_CELL(L, V, G, P, C, D) \
  template int8_t TChessboard::FindForcedMate<TForcedMateCell{L, V, G, P, C, D}>(uint16_t);
FFM_CELLS_OF_LEVEL(FFM_CELL, 0)
#undef FFM_CELL
