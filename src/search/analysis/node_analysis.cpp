// The node analysis of a white-to-move node: the frame of
// TChessboard::ScoreAndFilterAttackerMoves. It runs three gates (the
// promoted-queen guard, the endgame stores near the root, the
// decisive-promotion analysis), computes the node values, chooses between the
// estimate pass and the main analysis, and orders and cuts the scored list.
// Ordering White's moves well is what makes deep mates fast; in the exact
// final pass nothing but illegal moves may be dropped, so every cut below is
// tied to a special heuristic.

#include "search/analysis/node_analysis.h"

#include <algorithm>
#include <optional>

#include "app/settings.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "online/lichess_cache.h"
#include "platform/scoped_value.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "search/analysis/move_lists/tablebase_groups.h"

namespace {

void GuardPromotedQueen(TChessboard& position);
bool ConsultEndgameStores(TChessboard& position, TNodeAnalysis& analysis);
bool NarrowByTablebase(TChessboard& position, TNodeAnalysis& analysis);
uint8_t BringBackTablebaseLosers(const TNodeAnalysis& analysis, uint8_t kept);

constexpr int MAX_MEN_FOR_ENDGAME_STORES = 7;
constexpr int ENDGAME_STORES_MIN_PLIES = 13;
constexpr int GLOBAL_REGISTER_MIN_PLIES = 11;
// SH_SKIPWORSTWHITEMOVES keeps at least this many moves, and four fifths of
// longer lists.
constexpr int SKIP_WORST_KEEPS_AT_LEAST = 25;

int MovesFromRoot(const TChessboard& node) { return int16_t(node.m_nRootMoves - node.m_nMoves) >> 1; }

// Gate 2 runs within the setting's tablebase levels of the root, or the
// problem's own, with at most seven men and enough plies for the depth.
bool MayConsultEndgameStores(const TChessboard& node) {
  const int fromRoot = MovesFromRoot(node);
  const int problemLevels = node.m_pProblem ? node.m_pProblem->m_shLichessLevels : -1;
  if (fromRoot >= g_shLichessLevels.load() && !(problemLevels >= 1 && fromRoot < problemLevels)) return false;
  return CountMen(node) <= MAX_MEN_FOR_ENDGAME_STORES && node.m_nMoves >= 2 * fromRoot + ENDGAME_STORES_MIN_PLIES;
}

}  // namespace

uint8_t TChessboard::CutWorstWhiteMoves(int kept) const {
  if (!(m_SpecialHeuristics & SH_SKIPWORSTWHITEMOVES) || kept < SKIP_WORST_KEEPS_AT_LEAST) return uint8_t(kept);
  return uint8_t(std::max(SKIP_WORST_KEEPS_AT_LEAST, 4 * kept / 5));
}

uint8_t TChessboard::ScoreAndFilterAttackerMoves(uint8_t count, TMove* moves) {
  bool bAppliedDLFU = false;
  uint8_t leadCount = 0;
  return ScoreAndFilterAttackerMoves(count, moves, leadCount, false, bAppliedDLFU);
}

uint8_t TChessboard::ScoreAndFilterAttackerMoves(uint8_t count, TMove* moves, uint8_t& leadCount, bool bScored,
                                                 bool& bAppliedDLFU) {
  // While the analysis runs the forced-mate searches below do not fan out
  // to level workers.
  TScopedIncrement nesting(m_pSearchData->m_nNodeAnalysisNesting);
  TNodeAnalysis analysis;
  analysis.m_nCount = count;
  analysis.m_pMoves = moves;
  analysis.m_pMarkedMoves = &leadCount;
  analysis.m_bCallerFlag = bScored;
  analysis.m_pSwitchedOnDLFU = &bAppliedDLFU;
  leadCount = 0;

  GuardPromotedQueen(*this);
  if (MayConsultEndgameStores(*this) && ConsultEndgameStores(*this, analysis))
    return BringBackTablebaseLosers(analysis, analysis.m_nCount);
  if (!(m_wFlags & F_QUICK_SEARCH_DEEPER) && m_nMoves != m_nRootMoves) AnalyseDecisivePromotion();
  ComputeNodeAnalysisSetUp(analysis);
  if (ChooseEstimatePass(analysis)) {
    if (const std::optional<uint8_t> kept = RunCandidateEstimatePass(analysis))
      return BringBackTablebaseLosers(analysis, *kept);
    m_pSearchData->m_bEstimatePass = 0;  // it gave way at the root
  }
  return BringBackTablebaseLosers(analysis, RunMainAnalysis(analysis));
}

namespace {

// Steps of the node analysis.
// Gate 1. A queen White has just promoted, with the black king boxed in
// and nothing of Black's bearing on her, is worth keeping: SH_SAVEQUEEN/ROOK
// is switched on for the subtree. Only in the passes with heuristics.
void GuardPromotedQueen(TChessboard& position) {
  if (position.m_nPass >= EXACT_PASS || (position.m_SpecialHeuristics & SH_SAVEQUEENROOK) ||
      CountWhiteOfficers(position) != 1)
    return;
  if (!position.m_pParent || !position.m_pParent->m_pParent) return;
  const TMove& promotion = position.m_pParent->m_LastMove;
  if (promotion.PromotedKind() != QUEEN || position.m_LastMove.m_To == promotion.m_To) return;
  const uint8_t flights = CountFlightsWithKingLifted(position);
  if (flights == 0 || (flights == 1 && !position.CanAnyBlackPawnMove())) return;
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  if (position.ListBlackAttackersOfSquare<NoKing, SkipPinned, XRay>(FileOf(promotion.m_To), RankOf(promotion.m_To),
                                                                    attackers))
    return;
  position.m_SpecialHeuristics |= SH_SAVEQUEENROOK;
  position.m_HeurParams = position.ComputeHeurParams();
}

// Gate 2. Precalculated data that cover the position leave the moves to the
// later phases with the global-register flag set; otherwise the tablebase is
// asked, and its answer puts the moves it does not see winning behind the
// list, and the ones it sees mating in time at its front. True at the
// tablebase exit: the answer's order stands, and the search proves it.
bool ConsultEndgameStores(TChessboard& position, TNodeAnalysis& analysis) {
  // The gate asked for at least 13 plies, so the register's data are always
  // near enough to the root to be read from disk.
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  if (CountFiguresBesidesKings(position.m_aFigureCounts) > 0) {
    if (position.m_nMoves >= GLOBAL_REGISTER_MIN_PLIES && g_nMaxMemRatioForPrecalculatedData.load() != 0 && container) {
      if (TGlobalRegister* reg = container->GetRegisterOfPositionForSearch(position)) {
        position.SetGlobalRegisterFlag(true);
        TGlobalRegister::TouchLastUse(container, reg, false);
        return false;
      }
    }
    if (IsPlainRegisterInMemory(position.GetPositionTypeCode())) {
      position.SetGlobalRegisterFlag(true);
      return false;
    }
  }
  position.SetGlobalRegisterFlag(false);
  return NarrowByTablebase(position, analysis);
}

// An answer from outside proves nothing: the moves it does not see winning
// stay after the analysed list's end (the filters partition the list) and
// come back behind the moves the analysis keeps.
bool NarrowByTablebase(TChessboard& position, TNodeAnalysis& analysis) {
  position.QueryLichessForPosition();
  const std::optional<TLichessAnswer> answer = FindInLichessCache(position);
  TTablebaseGroups groups;
  // An answer whose moves cannot be grouped says nothing about them.
  if (!answer || !GroupLichessMovesByDistance(&*answer, groups, position)) return false;
  TMove* moves = analysis.m_pMoves;
  const uint8_t listed = analysis.m_nCount;
  uint8_t count = position.FilterMovesByTablebaseGroups(moves, listed, groups);
  analysis.m_bTablebaseUsed = true;
  // Each entry stays with its move: the second narrowing may drop moves
  // from the middle of the list.
  TMove narrowed[256];
  std::copy(moves, moves + count, narrowed);
  const uint8_t narrowedCount = count;
  bool bMatesInTime = false;
  if (HasTablebaseGroupWithMateDistance(groups)) {
    const auto [newCount, matingMoves] = position.FilterAndSortMovesByTablebaseGroups(moves, count, groups);
    count = newCount;
    bMatesInTime = matingMoves != 0;
  }
  analysis.m_nCount = analysis.m_nTablebaseListEnd = count;
  analysis.m_nTablebaseBehind = uint8_t(listed - count);
  if (bMatesInTime) return true;
  for (uint8_t i = 0; i < count; ++i) {
    const TMove* entry = std::find_if(narrowed, narrowed + narrowedCount,
                                      [&](const TMove& move) { return move.IsSameMove(moves[i]); });
    analysis.m_aTablebaseEntries[i] = entry != narrowed + narrowedCount ? uint8_t(entry->m_Priority) : 255;
  }
  return false;
}

// The list as the caller gets it: the moves the analysis kept, the moves the
// tablebase put behind, then the moves the analysis dropped.
uint8_t BringBackTablebaseLosers(const TNodeAnalysis& analysis, uint8_t kept) {
  const uint8_t behind = analysis.m_nTablebaseBehind;
  if (behind == 0) return kept;
  TMove* moves = analysis.m_pMoves;
  const uint8_t end = analysis.m_nTablebaseListEnd;
  std::rotate(moves + kept, moves + end, moves + end + behind);
  return uint8_t(kept + behind);
}

}  // namespace

// The final ordering of the main analysis. The sort-bias step lowers every
// score by one; a dropped move's 127 becomes 126, which only a repetition
// shares among kept moves, so dropped moves still sort last.
uint8_t TChessboard::OrderScoredMoves(TNodeAnalysis& analysis, int kept) {
  TMove* moves = analysis.m_pMoves;
  const uint8_t count = analysis.m_nCount;
  if (analysis.m_nSortBias != 0 && !analysis.m_bSortIndicationHit && !analysis.m_bTablebaseUsed)
    for (uint8_t i = 0; i < count; ++i) --moves[i].m_Priority;
  StableSortMoves(moves, moves + count);
  return CutWorstWhiteMoves(kept);
}
