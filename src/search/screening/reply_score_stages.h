#pragma once
// The scoring stages of a black reply between the unblocking tests and the
// moved-figure stages: the scores of the single special heuristics, and the
// capture group (the captured figure's class and Black's recapture risk,
// heavy figures, pawns, officers, and the black king's captures), which ends
// with the figures that step next to their own king. They only move replies
// up or down the list; none of them refutes or drops a reply.

#include "board/material.h"
#include "search/screening/reply_stages.h"

namespace screening {

// The weight of a captured class: steep when Black's material is strong.
int CaptureWeight(uint8_t capturedClass, bool bBlackMaterialStrong);

void ScoreSpecialHeuristics(TScreeningState& state, TScreenedReply& reply);
void ScoreCaptureGroup(TScreeningState& state, TScreenedReply& reply);
void ScorePromotion(TScreeningState& state, TScreenedReply& reply);
// Black king replies (every king reply is counted in the loop), and the one
// test of other replies on a listed pawn's free run.
void ScoreKingReply(TScreeningState& state, TScreenedReply& reply);
// The squares around the king's new square and its distance to the listed
// pawns; a 2nd-rank pawn White stops may take the applied edge score back.
void ScoreKingNeighbourhood(TScreeningState& state, TScreenedReply& reply, int8_t& edgeScore);
// The stages of replies that move a black knight, rook or queen.
void ScoreOfficerReply(TScreeningState& state, TScreenedReply& reply);

// White can take on the square of the position: the king beside it with the
// square unguarded once the king has left, an unpinned figure (in check only
// one that also meets the check), or en passant.
bool CanWhiteCaptureOnSquareByRuleW(TChessboard& position, int square);

}  // namespace screening
