// Not yet built: promotion and capture tests of pawn moves; neutral behaviour: no race won, no promotion, Black
// can take on any square, White has no safe controlling move.
#include "board/chessboard.h"

bool TChessboard::DoesWhitePawnWinPromotionRace(int) { return false; }
TSquare TChessboard::FindWhitePawnWithLegalPromotion() { return 0; }
bool TChessboard::CanBlackCaptureOnSquareAfterLiftingFigure(int, int, int) { return true; }
bool TChessboard::HasSafeWhiteMoveControllingSquare(int, int) { return false; }
bool TChessboard::CanWhiteMoveOntoSquareAndPromote(int) { return false; }
