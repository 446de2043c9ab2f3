#include <stdexcept>

#include "board/chessboard.h"
#include "search/forced_mate/forced_mate.h"
#include "search/instances/ffm_cells.h"
#include "search/instances/ffm_root_cells.h"

// Not yet built: the forced-mate search; neutral behaviour: not available, so its levels are refused (LEVEL_NOT_SET_UP) and its cells, never reached, throw instead of answering.
bool IsForcedMateSearchAvailable() { return false; }

template <int FFMLevel, int VerifyHeuristics, int bLogMoves, int bProbeTempReg, int bCapDepthAfterQueenMove,
          int shLookForQuickerMateDepth>
int8_t TChessboard::FindForcedMate(uint16_t) {
  throw std::logic_error("The forced-mate search is not built.");
}

#define FFM_CELL(L, V, G, P, C, D) template int8_t TChessboard::FindForcedMate<L, V, G, P, C, D>(uint16_t);
FFM_CELLS(FFM_CELL)
FFM_EVALUATOR_CELLS(FFM_CELL)
#undef FFM_CELL

// Not yet built: the forced-mate root searches; neutral behaviour: nothing proved (false), the first move stays undecided for the next pass.
template <int FFMLevel, int VerifyHeuristics, int bLogMoves, int depth>
bool TChessboard::FindForcedMateRoot(uint16_t) {
  return false;
}

#define FFM_ROOT_CELL(L, V, G, D) template bool TChessboard::FindForcedMateRoot<L, V, G, D>(uint16_t);
FFM_ROOT_CELLS(FFM_ROOT_CELL)
#undef FFM_ROOT_CELL

// Not yet built: the single nine-ply try of the quicker-mate deepening loop; neutral behaviour: no mate found (false).
bool TChessboard::FindMateBySingleTryUpTo9Plies() { return false; }
