#include "board/chessboard.h"

// Not yet built: scoring of the attacker's moves; neutral behaviour: every move kept in its order.
uint8_t TChessboard::ScoreAndFilterAttackerMoves(uint8_t count, TMove*) { return count; }
uint8_t TChessboard::ScoreAndFilterAttackerMoves(uint8_t count, TMove*, bool& bMateFound, uint8_t& leadCount, bool,
                                                 bool& bAppliedDLFU) {
  bMateFound = bAppliedDLFU = false;
  leadCount = 0;
  return count;
}


// Not yet built: the hanging-figure term of node analysis; neutral behaviour: no white figure hangs.
int TChessboard::FindHangingWhiteFigure() const { return -1; }

// Not yet built: the screened mate within five plies of node analysis; neutral behaviour: no mate found.
bool TChessboard::HasMateWithinFivePliesScreened() { return false; }



// Not yet built: node analysis's mate after Black's reply to White's officer capture; neutral behaviour: false (no mate known).
bool TChessboard::HasMateAfterWhiteCaptureReply() { return false; }
// Not yet built: the attacked black officers of node analysis; neutral behaviour: none listed.
uint8_t TChessboard::ListAttackedBlackOfficers(TSquare*, uint8_t*) { return 0; }
// Not yet built: the black pawn lists of node analysis; neutral behaviour: both sets left empty.
void TChessboard::ClassifyBlackPawns(TSquareSet&, TSquareSet&, uint8_t*) {}
void TChessboard::ListBlackPawnsCapturableByWhite(TSquareSet&, TSquareSet&, uint8_t*) {}
// Not yet built: the lead white pawn of node analysis; neutral behaviour: no pawn found.
TSquare TChessboard::FindLeastBlockedMostAdvancedWhitePawn() { return NO_SQUARE; }
