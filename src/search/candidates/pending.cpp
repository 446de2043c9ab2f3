#include "board/chessboard.h"
#include "board/search_data.h"

// Not yet built: White's candidate moves under the special heuristics; neutral behaviour: every move (the check evasions in check), no mate.
std::pair<uint8_t, bool> TChessboard::GenerateWhiteCandidateMoves(TMove* moves) {
  if (m_WhiteKingChecker != CHECKER_NONE) return {GenerateWhiteCheckEvasions(moves), false};
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) count += GenerateWhiteFigureMoves(square, moves + count);
  return {count, false};
}

// Not yet built: the fixed-depth white-to-move search; neutral behaviour: no escape shown (0), the reply is searched.
uint8_t TChessboard::FindMateAtDepthWhiteToMove(uint16_t) { return 0; }
