#include "search/side_move_lists.h"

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
