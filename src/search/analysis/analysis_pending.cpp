// Stand-ins for the neighbouring services the board tests of the node
// analysis call and that are not built yet. Each gives the neutral answer
// its callers expect, as its comment says.

#include "board/chessboard.h"

// Not yet built: the white king's step releasing a black pawn; neutral behaviour: false (no pawn is let go).
bool TChessboard::WouldWhiteKingStepReleaseBlackPawn(int) { return false; }
// Not yet built: the black knight's stop of a pawn; neutral behaviour: true (the knight stops it).
bool TChessboard::CanBlackKnightStopPawnSquare(int, int, int) { return true; }
// Not yet built: a white officer reaching a file in time; neutral behaviour: false (none reaches it).
bool TChessboard::CanWhiteOfficerReachSquareSafely(int) { return false; }
// Not yet built: the filtered white moves of the rook nets; neutral behaviour: none (no net is proved).
uint8_t TChessboard::ListFilteredWhiteMoves(TMove*) { return 0; }
// Not yet built: the mate threat after a pass; neutral behaviour: false (no threat).
bool TChessboard::HasWhiteMateThreatAfterPass() { return false; }
// Not yet built: Black's reply against a threat square; neutral behaviour: true (Black has one).
bool TChessboard::HasBlackReplyAgainstThreatSquare(int, int) { return true; }
// Not yet built: the black pawn a rook wins above a square; neutral behaviour: 0 (none).
int TChessboard::FindRookWinnableBlackPawnAbove(int) { return 0; }
// Not yet built: the rook net against a lone black minor; neutral behaviour: false (the net does not hold).
bool TChessboard::TestRookNetAgainstMinor() { return false; }
// Not yet built: a white line piece's walk to a square; neutral behaviour: false (it does not get there).
bool TChessboard::CanWhiteLinePieceReachSquare(int, int, int, int) { return false; }
