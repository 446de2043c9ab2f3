// Not yet built: king-zone patterns of the pattern evaluator; neutral behaviour: no pattern holds, the king has
// room (3 free squares two away, 8 flights from any square).

#include "board/chessboard.h"

bool TChessboard::AreFlightSquaresAroundCorner(const TSquare*, uint8_t) const { return false; }
bool TChessboard::IsFileHeldByWhiteHeavyFigure(int) const { return false; }
bool TChessboard::IsRankHeldByWhiteHeavyFigure(int) const { return false; }
bool TChessboard::IsBlackKingZoneGuardedByBlackOfficer() const { return false; }
bool TChessboard::IsWhiteHeavyFigureCuttingOffBlackKing() { return false; }
uint8_t TChessboard::CountFreeSquaresTwoFromBlackKingUpTo3() const { return 3; }
uint8_t TChessboard::CountBlackKingFlightSquaresFromEdgeHalf(int, int) { return 8; }

// Not yet built: the pattern evaluator's verdict on a reply; neutral behaviour: 0, undecided (the reply is searched).
template <int LogMoves>
int8_t TChessboard::EvaluateMatePatterns(TMove*) {
  return 0;
}
template int8_t TChessboard::EvaluateMatePatterns<0>(TMove*);
