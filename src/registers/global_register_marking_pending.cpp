#include "board/chessboard.h"

// Not yet built: the global-register marking of subsystem 24; neutral behaviour: no precalculated data covers the position.
bool TChessboard::MarkGlobalRegisterPosition() {
  SetGlobalRegisterFlag(false);
  return false;
}
