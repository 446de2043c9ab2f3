// Black's escape from a line of the key-figure analysis: after a white move
// of the line, a black reply that a quick mate does not punish. Taking back
// the black move that began the line does not count, and a reply landing on
// the square that move left counts only when Black still has a figure move
// that avoids the quick mate.

#include "board/chessboard.h"
#include "board/search_data.h"

namespace {

// White, to move after the reply, mates within three plies at most (deeper
// positions are asked on a copy cut to three plies standing in the reply's
// place under `before`).
bool IsMatedWithinThreePlies(TChessboard& reply, TChessboard& before) {
  const uint16_t plies = reply.m_nMoves;
  if (plies <= 1) return false;
  if (plies <= 3) return reply.HasMateWithinThreePlies();
  TChessboard& capped = reply.CopyToNextPly();
  capped.m_nMoves = 3;
  capped.m_pParent = &before;
  return capped.HasMateWithinThreePlies();
}

}  // namespace

bool TChessboard::HasBlackReplyAvoidingQuickMateExceptTakeBack(const TMove& lineMove) {
  const int from = lineMove.m_From, to = lineMove.m_To;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, replies);
  for (uint8_t i = 0; i < count; ++i) {
    const TMove reply = replies[i];
    if (reply.m_From == to && reply.m_To == from) continue;
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return true;  // judged hopeless for White
    if (child.HasWhiteMateInOne() || IsMatedWithinThreePlies(child, *this)) continue;
    if (reply.m_To != from || child.m_nMoves == 1) return true;
    const int escapes = child.m_nMoves == 3 ? child.HasBlackFigureMoveAvoidingMateInOne()
                                            : child.HasBlackFigureMoveAvoidingQuickMate();
    if (escapes > 0) return true;
  }
  return false;
}
