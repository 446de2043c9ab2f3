#pragma once
// The last stages of the reply chain: what White still threatens against the
// black officers it attacked in the node, a white figure the reply left
// hanging and black figures it exposed to a white line piece; then the
// closing corrections of both scores, which may still judge the reply a
// refutation (closing_stages.cpp).

#include "search/screening/reply_stages.h"

namespace screening {

// Far from the horizon: the threat on the attacked black officers after the
// reply, lowered by a white figure the reply left hanging, raised by the
// black figures its vacated square uncovers to White's line pieces.
void ScoreThreatsToAttackedOfficers(TScreeningState& state, TScreenedReply& reply);

// The closing corrections: White's mating chances in a forced-mate run, a
// pinned white figure Black can win, Black's material-winning replies, a
// white battery, heavy captures and checks without special heuristics, and
// the safety of a figure that made White's sole heavy figure takeable. A
// black queen in contact with the white king after which every white move
// allows a mate in one ends the screening.
TStageExit ScoreClosingAdjustments(TScreeningState& state, TScreenedReply& reply);

}  // namespace screening
