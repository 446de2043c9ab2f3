// Not yet built: the known-results test of Black's replies; neutral behaviour: 255, undecided.
#include "board/chessboard.h"

uint8_t TChessboard::TestBlackRepliesByKnownResults() { return 255; }
