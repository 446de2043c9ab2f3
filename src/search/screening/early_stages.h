#pragma once
// The early stages of the reply chain that may end the screening before any
// score is given: the repetition along the line, and the forced-mate
// partial verification that opens the scoring with its first terms
// (early_stages.cpp).

#include "search/screening/reply_stages.h"

namespace screening {

// Defaults of the repetition stage: how far up the repeated position must
// lie to be a tempo Black may spend (the reply is searched first) rather than
// a cut of the whole white move.
constexpr int REPETITION_NEAR_PLIES = 4;
constexpr int REPETITION_MIN_PLIES = 14;       // outside quick mode
constexpr int REPETITION_THIRD_TIME_PLIES = 15;  // up to here a far repetition must be the third

// The reply repeats a position of the line: in quick mode the screening ends
// at once; otherwise a far repetition is searched first and a near one cuts
// the white move once every reply is screened (bDepthCut).
TStageExit TestReplyRepetition(TScreeningState& state, TScreenedReply& reply);

// The forced-mate partial verification of the black-king-surrounded
// assertion: judged by the node's full special heuristics, the reply sets
// the black king free with no quick mate in sight, so the run is doubtful.
bool BreaksSurroundAssertion(const TScreeningState& state, TScreenedReply& reply);

// The bDepthCut skip, and the first score terms from the start score: White's
// only heavy figure keeps a safe check, and the danger a black figure brings
// to a cramped white king on the edge.
TStageExit OpenReplyScores(TScreeningState& state, TScreenedReply& reply, int16_t startScore);

}  // namespace screening
