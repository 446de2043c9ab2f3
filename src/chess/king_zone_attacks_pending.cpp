// Not yet built: attack and move tests around the black king; neutral behaviour: the king has 8 flights from any
// square, no black officer controls its zone, White guards, exposes, takes and promotes nothing.
#include "board/chessboard.h"

uint8_t TChessboard::CountBlackKingFlightSquaresFrom(int, int) { return 8; }
uint8_t TChessboard::CollectBlackNonPawnFiguresControllingBlackKingZone(TSquareSet& figures) {
  figures = TSquareSet{};
  return 0;
}
bool TChessboard::CanWhiteGuardSquareInOneMove2(int, int, uint8_t) { return false; }
bool TChessboard::DoesWhiteMoveExposeKing(const TMove&) { return false; }
bool TChessboard::CanWhiteTakeOnSquareWithFigureLifted(int, int, int) { return false; }
bool TChessboard::CanWhiteCaptureOnSquareSafely(int, int) { return false; }
bool TChessboard::IsWhitePawnPromotionUnstoppable() { return false; }
