#include "board/chessboard.h"

// Not yet built: the reduced defence screening; neutral behaviour: every legal reply kept in its order.
template <int bLogMoves, int bVerifyHeuristics>
int TChessboard::ScreenDefencesReduced(uint8_t count, TMove* moves, uint8_t* pFlag) {
  *pFlag = 0;
  return FilterLegalBlackMoves(moves, count);
}

template int TChessboard::ScreenDefencesReduced<0, 0>(uint8_t, TMove*, uint8_t*);
template int TChessboard::ScreenDefencesReduced<0, 1>(uint8_t, TMove*, uint8_t*);

// Not yet built: the white figure's move test against Black's attacks; neutral behaviour: false (no safe move found).
bool TChessboard::TestWhiteFigureMovesAgainstBlackAttacks(uint8_t, uint8_t) { return false; }
