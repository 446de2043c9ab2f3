// Black's single good reply: whether exactly one black reply keeps White from
// a quick mate. A position where Black has one such reply is nearly forced,
// and the callers follow that reply.

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/results.h"

namespace {

// What makes a reply good. Quick: no quick mate follows. Strict: nor a forced
// mate against single defences. Deep: nor a mate by the shortcut search
// below seven plies either. KeepsFigure: no quick mate, and White cannot win
// the figure that replied.
enum class TGoodReply : uint8_t { Quick, Strict, Deep, KeepsFigure };

// The quick mates after a reply: in one, within three plies with two or
// three plies left, within five with more. The deeper forms ask the five-ply
// test on a copy with five plies left, so that it looks no deeper.
template <TGoodReply Test>
bool HasQuickMateAfterReply(TChessboard& child) {
  if (child.HasWhiteMateInOne()) return true;
  const uint16_t plies = child.m_nMoves;
  if (plies >= 2 && plies <= 3) return child.HasMateWithinThreePlies();
  if (plies < 4) return false;
  if constexpr (Test == TGoodReply::Quick || Test == TGoodReply::Strict) return child.HasMateWithinFivePlies();
  return (plies > 5 ? CopyWithPliesCapped(child, 5) : child).HasMateWithinFivePlies();
}

template <TGoodReply Test>
bool IsGoodReply(TChessboard& child) {
  if (HasQuickMateAfterReply<Test>(child)) return false;
  if constexpr (Test == TGoodReply::KeepsFigure) return !child.CanWhiteWinLastMovedBlackFigure();
  if constexpr (Test == TGoodReply::Deep)
    if (child.FindMateWithShortcutBelow7Plies()) return false;
  if constexpr (Test != TGoodReply::Quick) return !child.HasForcedMateWithSingleDefences();
  return true;
}

template <TGoodReply Test>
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
    if (!IsGoodReply<Test>(child)) continue;
    if (++good > 1) return SINGLE_GOOD_REPLY_NOT_FOUND;
    reply = replies[i];
  }
  if (good == 1) return SINGLE_GOOD_REPLY_FOUND;
  return bLegal || position.m_BlackKingChecker != CHECKER_NONE ? NO_GOOD_REPLY : SINGLE_GOOD_REPLY_NOT_FOUND;
}

}  // namespace

TSingleGoodReply TChessboard::FindSingleBlackGoodReply(TMove& reply) {
  return FindSingleGoodReply<TGoodReply::Quick>(*this, reply);
}

TSingleGoodReply TChessboard::FindSingleBlackGoodReplyStrict(TMove& reply) {
  return FindSingleGoodReply<TGoodReply::Strict>(*this, reply);
}

TSingleGoodReply TChessboard::FindSingleBlackGoodReplyDeep(TMove& reply) {
  return FindSingleGoodReply<TGoodReply::Deep>(*this, reply);
}

bool TChessboard::HasSingleBlackGoodReply(TMove& reply) {
  return FindSingleGoodReply<TGoodReply::KeepsFigure>(*this, reply) == SINGLE_GOOD_REPLY_FOUND;
}
