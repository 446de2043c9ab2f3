#include "board/chessboard.h"

// Not yet built: the start checks of a search; neutral behaviour: the plies are set, nothing is checked.
void TChessboard::InitSearchAtStartPosition(uint16_t plies, bool, const TChessboard*) {
  m_nMoves = m_nRootMoves = plies;
}

// Not yet built: the one-thread solving driver; neutral behaviour: no heuristics chosen, nothing searched.
template <int bLog>
int8_t TChessboard::SolveProblemPosition(uint16_t, TMoveList*, bool, bool, bool, bool bPrepareOnly, bool, uint8_t) {
  return bPrepareOnly ? -1 : 0;
}

template int8_t TChessboard::SolveProblemPosition<0>(uint16_t, TMoveList*, bool, bool, bool, bool, bool, uint8_t);
template int8_t TChessboard::SolveProblemPosition<1>(uint16_t, TMoveList*, bool, bool, bool, bool, bool, uint8_t);
