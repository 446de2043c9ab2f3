// The forced-mate searches the position pattern evaluator enters.
#include "search/forced_mate/forced_mate_node.h"

#define FFM_CELL(L, V, G, P, C, D) \
  template int8_t TChessboard::FindForcedMate<TForcedMateCell{L, V, G, P, C, D}>(uint16_t);
FFM_EVALUATOR_CELLS(FFM_CELL)
#undef FFM_CELL
