#include "board/chessboard.h"
#include "search/root_preparation.h"

// Not yet built: the root move preparation; neutral behaviour: every first move kept in its order, no key proved, no special heuristic selected.
uint8_t TChessboard::PrepareRootMoveList(uint8_t count, TMove*, uint8_t& nKeys) {
  nKeys = 0;
  return count;
}

// Not yet built: removing listed moves; neutral behaviour: the list unchanged (a key searched again is refused by the key list).
uint8_t RemoveMovesContainedInVector(uint8_t count, TMove*, const std::vector<TMove>&) { return count; }
