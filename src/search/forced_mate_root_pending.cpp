#include "board/chessboard.h"

// Not yet built: the forced-mate root search; neutral behaviour: undecided (0), the move stays for the next pass.
template <int bLogMoves>
int8_t TChessboard::RunFindForcedMateRoot() {
  return 0;
}

template int8_t TChessboard::RunFindForcedMateRoot<0>();
template int8_t TChessboard::RunFindForcedMateRoot<1>();
