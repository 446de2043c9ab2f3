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

// A reply that repeats a position of the line is searched first.
constexpr int8_t PRIORITY_REPEATED_FAR = -128;

// What the repetition rule makes of a reply: nothing; the screening ends at
// once (quick mode); the reply is a far repetition, a tempo Black may spend,
// searched first; a near repetition that cuts the white move once every
// reply is screened. With the plies left of the repeated position.
enum class TRepetitionVerdict : uint8_t { NONE, CUT_AT_ONCE, SEARCH_FIRST, CUT_AFTER_PASS };
struct TReplyRepetition {
  TRepetitionVerdict verdict = TRepetitionVerdict::NONE;
  uint16_t nRepeatedPlies = 0;
};
TReplyRepetition JudgeReplyRepetition(const TChessboard& node, const TSearchData& data, const TChessboard& child);

// The reply repeats a position of the line: in quick mode the screening ends
// at once; otherwise a far repetition is searched first and a near one cuts
// the white move once every reply is screened (bDepthCut).
TStageExit TestReplyRepetition(TScreeningState& state, TScreenedReply& reply);

// The partial verification of a forced-mate run: judged by the node's full
// special heuristics (savedWord and savedParams, from before the narrowing),
// with the moved figure followed in the blocked list, a black king set free
// against the surround assertion with no quick mate in sight makes the run
// doubtful. The child's narrowed word and parameters are put back.
bool BreaksSurroundAssertion(const TChessboard& node, const TSearchData& data, TChessboard& child, const TMove& reply,
                             TSpecialHeuristics savedWord, uint32_t savedParams);

// The bDepthCut skip, and the first score terms from the start score: White's
// only heavy figure keeps a safe check, and the danger a black figure brings
// to a cramped white king on the edge.
TStageExit OpenReplyScores(TScreeningState& state, TScreenedReply& reply, int16_t startScore);

}  // namespace screening
