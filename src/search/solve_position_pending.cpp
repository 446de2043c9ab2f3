#include "board/chessboard.h"

// Not yet built: the solving driver with the search log; neutral behaviour: no heuristics chosen, nothing searched.
template <int bLog>
int8_t TChessboard::SolveProblemPosition(uint16_t, TMoveList*, bool, bool, bool, bool bPrepareOnly, bool, uint8_t) {
  return bPrepareOnly ? -1 : 0;
}

template int8_t TChessboard::SolveProblemPosition<1>(uint16_t, TMoveList*, bool, bool, bool, bool, bool, uint8_t);
