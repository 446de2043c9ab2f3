// The forced-mate search of the levels whose cells all still refuse to
// search (1, 2 and 7 to 9).
#include "search/forced_mate/forced_mate_node.h"

#define FFM_CELL(L, V, G, P, C, D) template int8_t TChessboard::FindForcedMate<L, V, G, P, C, D>(uint16_t);
FFM_CELLS_OF_LEVEL(FFM_CELL, 1)
FFM_CELLS_OF_LEVEL(FFM_CELL, 2)
FFM_CELLS_OF_LEVEL(FFM_CELL, 7)
FFM_CELLS_OF_LEVEL(FFM_CELL, 8)
FFM_CELLS_OF_LEVEL(FFM_CELL, 9)
#undef FFM_CELL
