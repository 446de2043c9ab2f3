#pragma once
// What every defence screening does on entry and undoes on every way out,
// how a reply's two scores become its priority byte, and how the ordered
// list is closed: the second screening of a node whose replies all move one
// figure, the rook lowering and the cut of dropped replies. Shared by the
// main screening and its reduced form.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "board/squares/geometry.h"

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "search/screening/reply_stages.h"

namespace screening {

constexpr int8_t PRIORITY_HIGHEST_SCORE = 126;  // MOVE_DROPPED (127) is never a score
constexpr int8_t PRIORITY_LOWEST = -128;

// The reply's priority from its two scores: the major one counts four
// points a unit. Clamped below MOVE_DROPPED so that a score never drops it.
constexpr int8_t PriorityOfScores(int16_t major, int16_t minor) {
  const int16_t score = int16_t(4 * major + minor);
  if (score > PRIORITY_HIGHEST_SCORE) return PRIORITY_HIGHEST_SCORE;
  if (score < PRIORITY_LOWEST) return PRIORITY_LOWEST;
  return int8_t(score);
}

// The entry bookkeeping of one screening, undone on every way out, an
// exception included: the nesting counter with the outermost screened
// position, and under SH_FINDFORCEDMATE (unless the heuristics are being
// verified) the special-heuristics word narrowed to that heuristic alone
// with its parameters, so that the forced-mate run is judged by its own rules.
class TScreeningScope {
 public:
  TScreeningScope(TChessboard& node, bool bNarrow)
      : m_Node(node),
        m_Data(*node.m_pSearchData),
        m_SavedHeuristics(node.m_SpecialHeuristics),
        m_nSavedHeurParams(node.m_HeurParams),
        m_bNarrowed(bNarrow && (node.m_SpecialHeuristics & SH_FINDFORCEDMATE)) {
    if (m_Data.m_nScreenNesting == 0) m_Data.m_pOutermostScreening = &node;
    ++m_Data.m_nScreenNesting;
    if (m_bNarrowed) {
      node.m_SpecialHeuristics = SH_FINDFORCEDMATE;
      node.m_HeurParams = node.ComputeHeurParams();
    }
  }
  ~TScreeningScope() {
    --m_Data.m_nScreenNesting;
    if (m_bNarrowed) {
      m_Node.m_SpecialHeuristics = m_SavedHeuristics;
      m_Node.m_HeurParams = m_nSavedHeurParams;
    }
  }
  TScreeningScope(const TScreeningScope&) = delete;
  TSpecialHeuristics SavedHeuristics() const { return m_SavedHeuristics; }
  uint32_t SavedHeurParams() const { return m_nSavedHeurParams; }
  TScreeningScope& operator=(const TScreeningScope&) = delete;

 private:
  TChessboard& m_Node;
  TSearchData& m_Data;
  const TSpecialHeuristics m_SavedHeuristics;
  const uint32_t m_nSavedHeurParams;
  const bool m_bNarrowed;
};

// After the first pass: whether the node is screened once more (every kept
// reply moves one black figure, not a pawn, that stands away from its king
// or where White attacks it, no king reply was scored and Black is not in
// check), whether only the rook lowering follows (the figure guards its
// king), or whether the list is cut at once.
enum class TRestart : uint8_t { NONE, AGAIN, ROOK_LOWERING };
inline TRestart TestRestart(const TChessboard& node, const TMove* moves, int count, uint8_t kingReplies) {
  if (kingReplies != 0 || node.m_BlackKingChecker != CHECKER_NONE || count == 0) return TRestart::NONE;
  if (!TChessboard::AreAllKeptMovesOfOneFigure(node, moves, count)) return TRestart::NONE;
  const int figure = moves[0].m_From;
  const bool bGuardsKing = SquareDistance(figure, node.m_BlackKing.Square()) == 1 &&
                           !node.IsSquareAttackedByWhite(FileOf(figure), RankOf(figure));
  return bGuardsKing ? TRestart::ROOK_LOWERING : TRestart::AGAIN;
}

constexpr int ROOK_LOWERING_MIN_PLIES = 12;

// Far from the horizon, when the first reply moves a black rook, its moves
// beside a white king near the edge come earlier.
inline void LowerRookRepliesBesideWhiteKing(const TChessboard& node, TMove* moves, int count) {
  if (node.m_nMoves < ROOK_LOWERING_MIN_PLIES) return;
  if (node.m_Board[moves[0].m_From] != BLACK_ROOK) return;
  node.LowerScoreOfMovesBesideWhiteKingNearEdge(moves, count);
}

// Up to the last reply not dropped, searching from the end: the rook
// lowering may leave dropped replies before it.
inline int CountKeptReplies(const TMove* moves, int count) {
  int kept = count;
  while (kept > 0 && moves[kept - 1].m_Priority == MOVE_DROPPED) --kept;
  return kept;
}

// The end of a pass: the list sorted, equal scores in list order whatever
// its length; then either a second pass is due (nothing, and bSecondPass
// set) or the number of replies to search.
inline std::optional<int> EndScreeningPass(const TChessboard& node, TMove* moves, int count, uint8_t kingReplies,
                                           bool& bSecondPass) {
  StableSortMoves(moves, moves + count);
  if (!bSecondPass) {
    const TRestart restart = TestRestart(node, moves, count, kingReplies);
    if (restart == TRestart::NONE) return CountKeptReplies(moves, count);
    if (restart == TRestart::AGAIN) {
      bSecondPass = true;
      return std::nullopt;
    }
  }
  LowerRookRepliesBesideWhiteKing(node, moves, count);
  return CountKeptReplies(moves, count);
}

// The reply loop of both screenings: every entry is played on the next ply,
// on a copy the move maker may mark. A reply after which White cannot force
// mate goes to entry 0 for the caller to search alone (1); an illegal one is
// dropped; every other goes through screen(child, entry, played), whose exit
// may end the screening with its code.
template <class TScreenOne>
std::optional<int> ScreenPlayedReplies(TChessboard& node, TMove* moves, int count, TScreenOne&& screen) {
  for (int index = 0; index < count; ++index) {
    TMove& entry = moves[index];
    TMove played = entry;
    TChessboard& child = node.CopyToNextPly();
    const uint8_t made = child.MakeBlackMove(played, false);
    if (made == MM_DEFENDS) {
      moves[0] = entry;
      return 1;
    }
    if (made == MM_NOTMADE) {
      entry.m_Priority = MOVE_DROPPED;
      continue;
    }
    if (const TStageExit exit = screen(child, entry, played); exit.EndsScreening()) return exit.Code();
  }
  return std::nullopt;
}

}  // namespace screening
