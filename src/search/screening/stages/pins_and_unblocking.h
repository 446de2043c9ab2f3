#pragma once
// The reply stages after the checking and counterplay scores: pins that the
// reply makes or gives up against the white king, a black figure that
// leaves the promotion square of its own pawn, and the reply's test under
// SH_DONTLETFIGUREUNBLOCK. They only score: no reply is refuted here.

#include "search/screening/reply_stages.h"

namespace screening {

// A black line figure that pins a white figure to the white king is worth
// searching early, unless the reply gave up a pin White could not break.
TStageExit ScorePinsOfReply(TScreeningState& state, TScreenedReply& reply);

// A black figure that leaves White's first rank from in front of its own
// pawn on the second rank opens the pawn's way to promotion.
TStageExit ScorePromotionSquareUnblocking(TScreeningState& state, TScreenedReply& reply);

// How the test of a reply that approaches a blocked listed figure treats the
// child's list: the searches that verify the heuristics read it as it stands,
// the others let it follow the moved figure on the way.
enum class TUnblockTest : uint8_t { FOLLOWING_LIST, PLAIN };

// Under SH_DONTLETFIGUREUNBLOCK: a reply that frees a listed black figure is
// searched early, one that keeps them shut in late; the balance is kept in
// nUnblockBalance for the bishop replies. With the key-square test of the
// root, a reply that lets the white king walk in is pushed back.
TStageExit ScoreDLFUTest(TScreeningState& state, TScreenedReply& reply, TUnblockTest test);

}  // namespace screening
