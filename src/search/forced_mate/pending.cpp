#include "board/chessboard.h"
#include "search/forced_mate/forced_mate.h"
#include "search/instances/ffm_root_cells.h"

// Not yet built: the forced-mate root searches; neutral behaviour: nothing proved (false), the first move stays undecided for the next pass.
template <int FFMLevel, int VerifyHeuristics, int bLogMoves, int depth>
bool TChessboard::FindForcedMateRoot(uint16_t) {
  return false;
}

#define FFM_ROOT_CELL(L, V, G, D) template bool TChessboard::FindForcedMateRoot<L, V, G, D>(uint16_t);
FFM_ROOT_CELLS(FFM_ROOT_CELL)
#undef FFM_ROOT_CELL

