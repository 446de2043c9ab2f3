#pragma once
// What the screening's instances add to the plain form: the report of a
// refuting black defence to the problem (Black's-defence analysis), and the
// quick mate searches of the kept replies that the searches verifying the
// special heuristics run after the cut (screening_switches.cpp).

#include "search/screening/reply_stages.h"

namespace screening {

// A quick mate search answered 3: the line was cut at a depth bound, and the
// next ply inherits the node's depth mark.
constexpr uint8_t QUICK_MATE_DEPTH_BOUND = 3;

inline void CopyDepthMarkToNextPly(TSearchData& data, uint16_t plies) {
  data.m_ashPlyValue[plies + 1] = data.m_ashPlyValue[plies];
}

// Reports a refuting black defence of the node: marks it in the problem's
// list of reported black moves and hands it with its text to the problem's
// defence callback. Only in the exact pass or without special heuristics,
// where a refutation is Black's real defence.
void ReportDefence(const TChessboard& node, const TMove& reply);

// A reply the temporary register answers goes to the front of the problem's
// reported moves, where the analysis shows it first.
void ReportRegisterDefence(const TChessboard& node, const TMove& reply);

struct TQuickMateOptions {
  bool bLogMoves = false;
  // Collect the refutations instead of ending at the first: a found result
  // leaves the kept replies as they are.
  bool bCollectRefutations = false;
};

// After the cut, with kept replies left in a pass under special heuristics:
// quick mate searches on the kept replies (a first series by the quick mate
// search before the screening, a second by deepening on the sharp replies).
// Returns kept, or the negative code of a result that ends the screening.
int TryQuickMatesOnKeptReplies(TScreeningState& state, TMove* pMoves, int kept, const TQuickMateOptions& options);

}  // namespace screening
