#include "board/chessboard.h"

// Not yet built: the reduced defence screening; neutral behaviour: every legal reply kept in its order.
template <int bLogMoves, int bVerifyHeuristics>
int TChessboard::ScreenDefencesReduced(uint8_t count, TMove* moves, uint8_t* pFlag) {
  *pFlag = 0;
  return FilterLegalBlackMoves(moves, count);
}

template int TChessboard::ScreenDefencesReduced<0, 0>(uint8_t, TMove*, uint8_t*);
template int TChessboard::ScreenDefencesReduced<0, 1>(uint8_t, TMove*, uint8_t*);

