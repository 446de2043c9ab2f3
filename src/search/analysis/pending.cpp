#include "board/chessboard.h"

// Not yet built: scoring of the attacker's moves; neutral behaviour: every move kept in its order.
uint8_t TChessboard::ScoreAndFilterAttackerMoves(uint8_t count, TMove*) { return count; }
uint8_t TChessboard::ScoreAndFilterAttackerMoves(uint8_t count, TMove*, bool& bMateFound, uint8_t& leadCount, bool,
                                                 bool& bAppliedDLFU) {
  bMateFound = bAppliedDLFU = false;
  leadCount = 0;
  return count;
}

// Not yet built: the stalemate test of node analysis; neutral behaviour: never stalemate.
bool TChessboard::IsBlackStalemated() const { return false; }

// Not yet built: the hanging-figure term of node analysis; neutral behaviour: no white figure hangs.
int TChessboard::FindHangingWhiteFigure() const { return -1; }

// Not yet built: the screened mate within five plies of node analysis; neutral behaviour: no mate found.
bool TChessboard::HasMateWithinFivePliesScreened() { return false; }

// Not yet built: the stalemate test of White's captures onto a square; neutral behaviour: false (some capture leaves Black a move).
bool TChessboard::DoAllWhiteCapturesOnSquareStalemateBlack(int) { return false; }

// Not yet built: whether a white pawn runs through beyond Black's reach; neutral behaviour: false (no pawn counts as beyond reach).
bool TChessboard::IsWhitePawnBeyondBlackReach(int, int) { return false; }

// Not yet built: node analysis's mate after Black's reply to White's officer capture; neutral behaviour: false (no mate known).
bool TChessboard::HasMateAfterWhiteCaptureReply() { return false; }
