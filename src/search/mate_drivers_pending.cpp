#include "board/chessboard.h"

// Not yet built: the iterative-deepening probes; neutral behaviour: no mate found.
bool TChessboard::FindMateByIterativeDeepeningUpTo3Plies() { return false; }
bool TChessboard::FindMateByIterativeDeepeningUpTo5Plies() { return false; }
bool TChessboard::FindMateByIterativeDeepeningUpTo7Plies() { return false; }
bool TChessboard::FindMateByIterativeDeepeningUpTo9Plies() { return false; }
bool TChessboard::FindMateByIterativeDeepeningUpTo9PliesB() { return false; }
bool TChessboard::FindMateByIterativeDeepeningUpTo11Plies() { return false; }
bool TChessboard::FindMateByIterativeDeepeningUpTo13Plies() { return false; }
bool TChessboard::FindMateByIterativeDeepeningUpTo15Plies() { return false; }
bool TChessboard::FindMateByIterativeDeepeningUpTo17Plies() { return false; }
bool TChessboard::FindMateByIterativeDeepeningUpTo19Plies() { return false; }
bool TChessboard::FindMateByIterativeDeepeningUpToPliesLeft() { return false; }

// Not yet built: the quicker-mate probe; neutral behaviour: no quicker mate.
bool TChessboard::LookForQuickerMate() { return false; }
int16_t TChessboard::ComputeQuickerMateBound() const { return -1; }

// Not yet built: the queen-pin quick test; neutral behaviour: no pattern, nothing proved.
bool TChessboard::QuickTestQueenPinsRookBesideBlackKing(TMove*) { return false; }
bool TChessboard::IsQueenPinningRookBesideBlackKing() const { return false; }

// Not yet built: the shortcut searches and the mate-in-n entry; neutral behaviour: no mate found.
bool TChessboard::FindMateWithShortcutBelow5Plies() { return false; }
bool TChessboard::FindMateWithShortcutBelow7Plies() { return false; }
bool TChessboard::FindMateInNMoves(uint16_t) { return false; }

// Not yet built: the known-mate tests; neutral behaviour: replies open, no move found.
int8_t TChessboard::AreAllBlackRepliesKnownMates(uint16_t) { return -1; }
void TChessboard::FindMatingMoveFromRegisters(TMove& out, uint16_t) { out = TMove{}; }
void TChessboard::FindMatingMoveFromRegistersUnlocked(TMove& out) { out = TMove{}; }
void TChessboard::FindMatingMovesFromTemporaryRegister(TMove& out, TMoveList*, int& count) {
  out = TMove{};
  count = 0;
}
