// Black's single good reply: whether exactly one black reply keeps White from
// a quick mate. A position where Black has one such reply is nearly forced,
// and the callers follow that reply.

#include "board/chessboard.h"
#include "board/results.h"
#include "board/search_data.h"

namespace {

// After the black reply White has no quick mate; the strict form also asks
// for no forced mate against single defences.
template <bool bStrict>
bool IsGoodReply(TChessboard& child) {
  if (child.HasWhiteMateInOne()) return false;
  const uint16_t plies = child.m_nMoves;
  if (plies >= 2 && plies <= 3 && child.HasMateWithinThreePlies()) return false;
  if (plies >= 4 && child.HasMateWithinFivePlies()) return false;
  if constexpr (bStrict) return !child.HasForcedMateWithSingleDefences();
  return true;
}

template <bool bStrict>
TSingleGoodReply FindSingleGoodReply(TChessboard& position, TMove& reply) {
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, replies);
  bool bLegal = false;
  int good = 0;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(position);
    TMove move = replies[i];
    const uint8_t made = child.MakeBlackMove(move, false);
    if (made == MM_NOTMADE) continue;
    // White cannot win after this reply anyway: no single reply to follow.
    if (made != MM_MADE) return SINGLE_GOOD_REPLY_NOT_FOUND;
    bLegal = true;
    if (!IsGoodReply<bStrict>(child)) continue;
    if (++good > 1) return SINGLE_GOOD_REPLY_NOT_FOUND;
    reply = replies[i];
  }
  if (good == 1) return SINGLE_GOOD_REPLY_FOUND;
  return bLegal || position.m_BlackKingChecker != CHECKER_NONE ? NO_GOOD_REPLY : SINGLE_GOOD_REPLY_NOT_FOUND;
}

}  // namespace

TSingleGoodReply TChessboard::FindSingleBlackGoodReply(TMove& reply) { return FindSingleGoodReply<false>(*this, reply); }

TSingleGoodReply TChessboard::FindSingleBlackGoodReplyStrict(TMove& reply) {
  return FindSingleGoodReply<true>(*this, reply);
}
