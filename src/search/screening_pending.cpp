#include "board/chessboard.h"

// Not yet built: the defence screening; neutral behaviour: every legal reply kept in its order, illegal ones dropped, nothing marked dropped.
template <int bLogMoves, int bVerifyHeuristics, int bReportDefences>
int TChessboard::ScreenDefences(uint8_t count, TMove* moves, uint8_t* pDropped) {
  *pDropped = 0;
  return FilterLegalBlackMoves(moves, count);
}

template int TChessboard::ScreenDefences<0, 1, 0>(uint8_t, TMove*, uint8_t*);
template int TChessboard::ScreenDefences<1, 1, 0>(uint8_t, TMove*, uint8_t*);
template int TChessboard::ScreenDefences<0, 0, 0>(uint8_t, TMove*, uint8_t*);
