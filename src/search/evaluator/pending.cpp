#include "board/chessboard.h"

// Not yet built: the pattern evaluator's verdict on a reply; neutral behaviour: 0, undecided (the reply is searched).
template <int LogMoves>
int8_t TChessboard::EvaluateMatePatterns(TMove*) {
  return 0;
}
template int8_t TChessboard::EvaluateMatePatterns<0>(TMove*);
