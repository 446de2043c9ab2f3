#include "board/chessboard.h"

// Not yet built: the hand-off of a white node to level workers and to the scheduler; neutral behaviour: never hands off (128), so the node searches its own list in its thread.
template <int nBlackNodeKind, int bLogMoves>
int8_t TChessboard::HandOffToLevelWorkers(uint8_t, TMove*, bool, uint8_t, uint8_t) {
  return int8_t(-128);
}

template int8_t TChessboard::HandOffToLevelWorkers<0, 0>(uint8_t, TMove*, bool, uint8_t, uint8_t);
template int8_t TChessboard::HandOffToLevelWorkers<0, 1>(uint8_t, TMove*, bool, uint8_t, uint8_t);
