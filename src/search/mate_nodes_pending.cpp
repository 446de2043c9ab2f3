#include "board/chessboard.h"

// Not yet built: the edge retry; neutral behaviour: no retry, no mate.
bool TChessboard::IsBlackKingCaughtOnTheEdge() { return false; }
template <int nBlackNodeKind, int bLogMoves>
int8_t TChessboard::RetryWithKingKeptOnTheEdge() {
  return 0;
}
template int8_t TChessboard::RetryWithKingKeptOnTheEdge<0, 0>();
template int8_t TChessboard::RetryWithKingKeptOnTheEdge<0, 1>();

// Not yet built: the passing-bishop proof; neutral behaviour: not proved.
template <int nBlackNodeKind, int bLogMoves>
bool TChessboard::IsMateAfterBlackBishopOnEverySquare() {
  return false;
}
template bool TChessboard::IsMateAfterBlackBishopOnEverySquare<0, 0>();
template bool TChessboard::IsMateAfterBlackBishopOnEverySquare<0, 1>();

// Not yet built: the key-figure and sea-snake lists; neutral behaviour: no checks, list unchanged.
uint8_t TChessboard::ListCheckingMovesForcingReturn(TMove*) { return 0; }
uint8_t TChessboard::PrependPlayableStoredMoves(TMove*, uint8_t count, const TMove*, size_t) const { return count; }
