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
// The listed black pawns White could take, after every reply.
void ScoreListedPawns(TScreeningState& state, TScreenedReply& reply);
// The moved-figure stages: a pawn's; for every other figure the bishop
// stage first (with its test of the square below a listed pawn), then those
// of a knight, rook or queen.
void ScorePawnReply(TScreeningState& state, TScreenedReply& reply);
void ScoreBishopReply(TScreeningState& state, TScreenedReply& reply);
void ScoreOfficerReply(TScreeningState& state, TScreenedReply& reply);
// How many more squares around the white king (and, with three or more
// white line figures, around the black king) the moved black line figure
// reaches from its new square than from its old one.
int ZoneLinesGain(TScreeningState& state, TScreenedReply& reply);

// White can take on the square of the position: the king beside it with the
// square unguarded once the king has left, an unpinned figure (in check only
// one that also meets the check), or en passant.
bool CanWhiteCaptureOnSquareByRuleW(TChessboard& position, int square);

}  // namespace screening
