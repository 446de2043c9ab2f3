#pragma once
// The loop the short searches of the node analysis share: each black reply
// played on the child slot of the position.

#include "board/chessboard.h"
#include "board/results.h"

// Plays the moves one by one on the position's child slot with the black
// move maker and calls visit(child, move, made) for each one it does not
// refuse, until a visit returns true; true when one did.
template <typename Visit>
bool AnyMadeBlackReply(TChessboard& position, const TMove* pMoves, uint8_t count, Visit visit) {
  for (int i = 0; i < count; ++i) {
    TChessboard& child = position.CopyToNextPly();
    TMove move = pMoves[i];
    const uint8_t made = child.MakeBlackMove(move, false);
    if (made != MM_NOTMADE && visit(child, pMoves[i], made)) return true;
  }
  return false;
}
