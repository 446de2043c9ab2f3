#include "board/chessboard.h"

// Not yet built: the defence screening; neutral behaviour: every legal reply kept in its order at priority 0, illegal ones dropped, none marked as dropped.
template <int bLogMoves, int bVerifyHeuristics, int bReportDefences>
int TChessboard::ScreenDefences(uint8_t count, TMove* moves, uint8_t* pDropped) {
  *pDropped = 0;
  const uint8_t kept = FilterLegalBlackMoves(moves, count);
  for (uint8_t i = 0; i < kept; ++i) moves[i].m_Priority = 0;
  return kept;
}

template int TChessboard::ScreenDefences<0, 1, 0>(uint8_t, TMove*, uint8_t*);
template int TChessboard::ScreenDefences<1, 1, 0>(uint8_t, TMove*, uint8_t*);
template int TChessboard::ScreenDefences<0, 0, 0>(uint8_t, TMove*, uint8_t*);
// The reporting instance of the black node of Black's-defence analysis.
template int TChessboard::ScreenDefences<0, 1, 1>(uint8_t, TMove*, uint8_t*);

// Not yet built: the reduced defence screening; neutral behaviour: every legal reply kept in its order.
template <int bLogMoves, int bVerifyHeuristics>
int TChessboard::ScreenDefencesReduced(uint8_t count, TMove* moves, uint8_t* pFlag) {
  *pFlag = 0;
  return FilterLegalBlackMoves(moves, count);
}

template int TChessboard::ScreenDefencesReduced<0, 0>(uint8_t, TMove*, uint8_t*);
// The instance of the black nodes below the analysed position.
template int TChessboard::ScreenDefencesReduced<0, 1>(uint8_t, TMove*, uint8_t*);

// Not yet built: the white figure's move test against Black's attacks; neutral behaviour: false (no safe move found).
bool TChessboard::TestWhiteFigureMovesAgainstBlackAttacks(uint8_t, uint8_t) { return false; }
