// The short mate probes of the pattern evaluator's rules: given the plies
// left, each picks the cheapest shallow mate test that fits and never looks
// deeper than its bound. A position with more plies left is probed on a copy
// in its child slot, cut to the bound, with the position's own parent, so
// the tests still see the line that led there.

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "platform/scoped_value.h"

namespace {

// One ply left asks the mate in one; up to the bound the search runs on the
// position, beyond it on the cut copy.
template <class TSearch>
bool ProbeWithinPlies(TChessboard& position, uint16_t bound, TSearch&& search) {
  if (position.m_nMoves <= 1) return position.m_nMoves == 1 && position.HasWhiteMateInOne();
  return search(position.m_nMoves <= bound ? position : CopyWithPliesCapped(position, bound));
}

// The king-on-the-edge heuristic in its plainest relaxed form (the corner
// squares and their diagonal neighbours allowed, no strictness, no
// relaxation by captures or pawns, no deferred check), for the length of a
// probe. The heuristics word is set by the THeuristicsScope that follows.
class TPlainEdgeSettings {
 public:
  explicit TPlainEdgeSettings(TChessboard& position)
      : m_Strict(position.m_pSearchData->m_bKeepKingStrict, 0),
        m_AlmostStrict(position.m_pSearchData->m_bKeepKingAllowExceptions, 0),
        m_Captures(position.m_pSearchData->m_nRelaxOnCaptures, 0),
        m_AdvancedPawn(position.m_pSearchData->m_bRelaxOnAdvancedPawn, 0),
        m_InclCorner(position.m_pSearchData->m_bEdgeInclCorner, 1),
        m_Flags2(position.m_wFlags2, static_cast<uint16_t>(position.m_wFlags2 & ~F2_EDGE_KING_STEP)) {}

 private:
  TScopedValue<uint8_t, uint8_t> m_Strict;
  TScopedValue<uint8_t, uint8_t> m_AlmostStrict;
  TScopedValue<uint8_t, uint8_t> m_Captures;
  TScopedValue<uint8_t, uint8_t> m_AdvancedPawn;
  TScopedValue<uint8_t, uint8_t> m_InclCorner;
  TScopedValue<uint16_t, uint16_t> m_Flags2;
};

// The black king on the edge, or on b2, g2, b7 or g7 just off a corner.
bool IsBlackKingAtTheRim(const TChessboard& position) {
  const TKingSquare& king = position.m_BlackKing;
  return IsEdgeSquare(king.Square()) || std::max(g_abEdgeDistance[king.m_File], g_abEdgeDistance[king.m_Rank]) == 1;
}

}  // namespace

bool TChessboard::ProbeMateWithinFivePlies() {
  // In check only the plain searches know the evasions.
  if (m_WhiteKingChecker != CHECKER_NONE) return ProbeMateInFive();
  return ProbeWithinPlies(*this, 5, [](TChessboard& probe) {
    return probe.m_nMoves <= 3 ? probe.HasMateWithinThreePliesByChecksOrCaptures()
                               : probe.HasMateWithinFivePliesByForcingMoves();
  });
}

bool TChessboard::ProbeMateBySingleReplyCheck() {
  return ProbeWithinPlies(*this, 3, [](TChessboard& probe) { return probe.HasMateInTwoBySingleReplyCheck(); });
}

bool TChessboard::ProbeMateByChecksInThree() {
  return ProbeWithinPlies(*this, 3, [](TChessboard& probe) { return probe.HasMateWithinThreePlies2(); });
}

bool TChessboard::ProbeMateByChecksOrCapturesInThree() {
  return ProbeWithinPlies(*this, 3,
                          [](TChessboard& probe) { return probe.HasMateWithinThreePliesByChecksOrCaptures(); });
}

bool TChessboard::ProbeMateInFive() {
  return ProbeWithinPlies(*this, 5, [](TChessboard& probe) {
    return probe.m_nMoves <= 3 ? probe.HasMateWithinThreePlies() : probe.HasMateWithinFivePlies();
  });
}

bool TChessboard::ProbeMateByForcingSecondMoveInFive() {
  return ProbeWithinPlies(*this, 5, [](TChessboard& probe) {
    return probe.m_nMoves <= 3 ? probe.HasMateWithinThreePlies() : probe.HasMateWithinFivePliesByForcingSecondMove();
  });
}

bool TChessboard::ProbeMateByForcingSecondMoveInNine() {
  if (m_nMoves <= 5) return ProbeMateByForcingSecondMoveInFive();
  return ProbeWithinPlies(*this, 9,
                          [](TChessboard& probe) { return probe.HasMateWithinNinePliesByForcingSecondMove(); });
}

// The probes of the no-figure-loss rule: an iterative mate search that,
// with the black king at the rim, keeps it there by the edge heuristic.

namespace {

template <class TSearch>
bool ProbeMateOnEdge(TChessboard& position, TSearch&& search) {
  if (!IsBlackKingAtTheRim(position)) return search(position);
  TPlainEdgeSettings settings(position);
  THeuristicsScope heuristics(position, position.m_SpecialHeuristics | SH_KEEPKINGONTHEEDGE);
  return search(position);
}

}  // namespace

bool TChessboard::ProbeMateOnEdgeUpTo11Plies() {
  return ProbeMateOnEdge(*this,
                         [](TChessboard& position) { return position.FindMateByIterativeDeepeningUpTo11Plies(); });
}

bool TChessboard::ProbeMateOnEdgeUpTo9Plies() {
  return ProbeMateOnEdge(*this,
                         [](TChessboard& position) { return position.FindMateByIterativeDeepeningUpTo9Plies(); });
}

