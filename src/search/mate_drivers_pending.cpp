#include "board/chessboard.h"

// Not yet built: the quicker-mate probe; neutral behaviour: no quicker mate.
bool TChessboard::LookForQuickerMate() { return false; }
int16_t TChessboard::ComputeQuickerMateBound() const { return -1; }

// Not yet built: the queen-pin quick test; neutral behaviour: no pattern, nothing proved.
bool TChessboard::QuickTestQueenPinsRookBesideBlackKing(TMove*) { return false; }
bool TChessboard::IsQueenPinningRookBesideBlackKing() const { return false; }

// Not yet built: the mate-in-n entry; neutral behaviour: no mate found.
bool TChessboard::FindMateInNMoves(uint16_t) { return false; }

