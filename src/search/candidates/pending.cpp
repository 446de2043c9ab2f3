#include "board/chessboard.h"
#include "board/search_data.h"

// Not yet built: White's candidate moves under the special heuristics; neutral behaviour: every move (the check evasions in check), no mate.
std::pair<uint8_t, bool> TChessboard::GenerateWhiteCandidateMoves(TMove* moves) {
  if (m_WhiteKingChecker != CHECKER_NONE) return {GenerateWhiteCheckEvasions(moves), false};
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) count += GenerateWhiteFigureMoves(square, moves + count);
  return {count, false};
}

// Not yet built: the forced-mate candidate lists; neutral behaviour: every white move (evasions in check), which keeps a search over them exact.
template <int nVerifyHeuristics>
uint8_t TChessboard::BuildForcedMateCandidatesOfType(int, TMove* moves) {
  return GenerateWhiteMoveList(*this, moves);
}
template <int nLevel, int nVerifyHeuristics, int bDeeper>
uint8_t TChessboard::BuildForcedMateCandidates(TMove* moves) {
  return GenerateWhiteMoveList(*this, moves);
}

template uint8_t TChessboard::BuildForcedMateCandidatesOfType<0>(int, TMove*);
template uint8_t TChessboard::BuildForcedMateCandidates<3, 0, 1>(TMove*);
template uint8_t TChessboard::BuildForcedMateCandidatesOfType<1>(int, TMove*);
template uint8_t TChessboard::BuildForcedMateCandidates<3, 1, 1>(TMove*);

// Not yet built: the fixed-depth white-to-move search; neutral behaviour: no escape shown (0), the reply is searched.
uint8_t TChessboard::FindMateAtDepthWhiteToMove(uint16_t) { return 0; }
