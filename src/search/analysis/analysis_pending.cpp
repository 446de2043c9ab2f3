// Stand-ins for the neighbouring services the board tests of the node
// analysis call and that are not built yet. Each gives the neutral answer
// its callers expect, as its comment says.

#include "board/chessboard.h"

// Not yet built: the white king's step releasing a black pawn; neutral behaviour: false (no pawn is let go).
bool TChessboard::WouldWhiteKingStepReleaseBlackPawn(int) { return false; }
// Not yet built: the black replies that hold a square; neutral behaviour: true (Black holds it).
bool TChessboard::TestBlackRepliesForSquare(int) { return true; }
// Not yet built: the black knight's stop of a pawn; neutral behaviour: true (the knight stops it).
bool TChessboard::CanBlackKnightStopPawnSquare(int, int, int) { return true; }
// Not yet built: a white officer reaching a file in time; neutral behaviour: false (none reaches it).
bool TChessboard::CanWhiteOfficerReachSquareSafely(int) { return false; }
