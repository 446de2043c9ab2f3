#pragma once
// The scoring stages of a black reply between the unblocking tests and the
// moved-figure stages: the scores of the single special heuristics, and the
// capture group (the captured figure's class and Black's recapture risk,
// heavy figures, pawns, officers, and the black king's captures), which ends
// with the figures that step next to their own king. They only move replies
// up or down the list; none of them refutes or drops a reply.

#include "search/screening/reply_stages.h"

namespace screening {

// Plain class of a figure kind: pawn 1, knight and bishop 2, rook 3, queen 4,
// king 5, nothing 0.
uint8_t PlainClassOfKind(uint8_t kind);
// The weight of a captured class: steep when Black's material is strong.
int CaptureWeight(uint8_t capturedClass, bool bBlackMaterialStrong);

void ScoreSpecialHeuristics(TScreeningState& state, TScreenedReply& reply);
void ScoreCaptureGroup(TScreeningState& state, TScreenedReply& reply);
// Black promotions; marks a checking promotion against a white king short of
// safe flights (bPromotionChecksCrampedKing).
void ScorePromotion(TScreeningState& state, TScreenedReply& reply);
// The stages of replies that move a black knight, rook or queen.
void ScoreOfficerReply(TScreeningState& state, TScreenedReply& reply);

// White can take on the square of the position: the king beside it with the
// square unguarded once the king has left, an unpinned figure (in check only
// one that also meets the check), or en passant.
bool CanWhiteCaptureOnSquareByRuleW(TChessboard& position, int square);

}  // namespace screening
