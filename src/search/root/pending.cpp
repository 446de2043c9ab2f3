#include "board/chessboard.h"

// Not yet built: the root move preparation; neutral behaviour: every first move kept in its order, no key proved, no special heuristic selected.
uint8_t TChessboard::PrepareRootMoveList(uint8_t count, TMove*, uint8_t& nKeys) {
  nKeys = 0;
  return count;
}
