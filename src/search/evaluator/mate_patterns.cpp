// The pattern evaluator's frame: a verdict on a white-to-move position that a
// black reply reached, measured against the plies left, without a search.
// Each special heuristic assumes something about how the mate comes about
// (the king stays near a corner, a blocked figure stays blocked, White keeps
// its heavy figures, ...); its rule block checks the position against that
// assumption. The blocks run in a fixed order after the checkmate pre-check;
// the material rules of the tail follow when none decided.
//
// Only the pre-check and the tail answer "no mate" outright: every other
// verdict holds under the heuristics in force, which is why the heuristic
// passes may prune with them and the last pass, without heuristics, never
// sees them.

#include "board/record/search_data.h"

namespace {

// Counts the evaluator calls running on the thread: while one is, the search
// log writes nothing, the white node starts no multithreading level and the
// deepening probes skip their queen-pin test. Every exit, an exception
// included, gives the count back.
class TEvaluatorNesting {
 public:
  explicit TEvaluatorNesting(TSearchData& data) : m_Data(data) { ++m_Data.m_bLogSuppressed; }
  ~TEvaluatorNesting() { --m_Data.m_bLogSuppressed; }
  TEvaluatorNesting(const TEvaluatorNesting&) = delete;
  TEvaluatorNesting& operator=(const TEvaluatorNesting&) = delete;

 private:
  TSearchData& m_Data;
};

}  // namespace

template <int LogMoves>
int8_t TChessboard::EvaluateMatePatterns(TMove* pReply) {
  // With one ply left the question is the mate in one itself.
  if (m_nMoves == 1) {
    if (!HasWhiteMateInOne()) return PATTERN_DOUBTFUL;
    if constexpr (LogMoves) m_pSearchData->m_nDoubtfulReason = REASON_MATE_IN_ONE;
    return PATTERN_UNDECIDED;
  }
  TPatternCall call{.pReply = pReply};
  int8_t verdict;
  {
    TEvaluatorNesting nesting(*m_pSearchData);
    verdict = EvaluateMatePatternsNested(call);
  }
  if (verdict == PATTERN_GO_ON) return call.bRankLower ? PATTERN_RANK_LOWER : PATTERN_UNDECIDED;
  // The search log names the rule behind a cut line; a checkmated White
  // (the pre-check) is named by no rule.
  if constexpr (LogMoves) {
    if ((verdict == PATTERN_DOUBTFUL || verdict == PATTERN_NO_MATE) && call.nReason != REASON_NONE)
      m_pSearchData->m_nDoubtfulReason = call.nReason;
  }
  return verdict;
}

template int8_t TChessboard::EvaluateMatePatterns<0>(TMove*);
template int8_t TChessboard::EvaluateMatePatterns<1>(TMove*);

int8_t TChessboard::EvaluateHeuristicRuleBlocks(TMove* pReply) {
  TPatternCall call{.pReply = pReply};
  TEvaluatorNesting nesting(*m_pSearchData);
  int8_t verdict = PATTERN_GO_ON;
  if (m_SpecialHeuristics & SH_3MOVESTOMATE) verdict = ApplyThreeMovesToMateRules(call);
  if (verdict == PATTERN_GO_ON && m_nMoves != 0) verdict = ApplyRuleBlocks(call);
  if (verdict == PATTERN_GO_ON) return call.bRankLower ? PATTERN_RANK_LOWER : PATTERN_UNDECIDED;
  return verdict;
}

int8_t TChessboard::EvaluateMatePatternsNested(TPatternCall& call) {
  // The three-moves-to-mate rules come before the pre-check: they only ever
  // call a position doubtful.
  if (m_SpecialHeuristics & SH_3MOVESTOMATE) {
    call.nReason = SH_3MOVESTOMATE;
    const int8_t verdict = ApplyThreeMovesToMateRules(call);
    if (verdict != PATTERN_GO_ON) return verdict;
  }
  // A checkmated White is no mate, whatever the heuristics assume.
  call.nReason = REASON_NONE;
  if (m_WhiteKingChecker != CHECKER_NONE && !HasWhiteKingFlightSquareKingLifted() &&
      !CanWhiteParryCheckByCaptureOrBlock())
    return PATTERN_NO_MATE;
  if (m_SpecialHeuristics != 0 && m_nMoves != 0) {
    const int8_t verdict = ApplyRuleBlocks(call);
    if (verdict != PATTERN_GO_ON) return verdict;
  }
  call.nReason = REASON_NONE;
  if (m_SpecialHeuristics != 0 || m_nRootMoves >= 6) return ApplyMaterialRules(call);
  return PATTERN_GO_ON;
}

int8_t TChessboard::ApplyRuleBlocks(TPatternCall& call) {
  using TBlock = int8_t (TChessboard::*)(TPatternCall&);
  // A block opens on its bits; the log names the first of its heuristics in
  // force unless the block names the one whose rule decided.
  struct TRuleBlock {
    TSpecialHeuristics bits;
    TBlock apply;
    TSpecialHeuristics reasons[3];
  };
  static constexpr TRuleBlock kBlocks[] = {
      {SH_SAVEQUEENROOK, &TChessboard::ApplySaveQueenOrRookRules, {SH_SAVEQUEENROOK}},
      {SH_DONTLETFIGUREUNBLOCK, &TChessboard::ApplyUnblockedFigureRules, {SH_DONTLETFIGUREUNBLOCK}},
      {SH_DONTLETPROMOTEDQUEENMOVE, &TChessboard::ApplyPromotedQueenRules, {SH_DONTLETPROMOTEDQUEENMOVE}},
      {SH_DONTLETPROMOTEDFIGUREMOVE, &TChessboard::ApplyPromotedFigureRules, {SH_DONTLETPROMOTEDFIGUREMOVE}},
      {SH_KEYLINE | SH_KEYDIAGONAL | SH_DONTLETBLACKQUEENCHECKTWICE, &TChessboard::ApplyKeyLineAndQueenCheckRules,
       {SH_KEYLINE, SH_KEYDIAGONAL, SH_DONTLETBLACKQUEENCHECKTWICE}},
      {SH_DONTLOSEANYFIGURES, &TChessboard::ApplyNoFigureLossRule, {SH_DONTLOSEANYFIGURES}},
      {SH_AREKINGSNEAR, &TChessboard::ApplyKingsNearRules, {SH_AREKINGSNEAR}},
      {SH_KEEPKINGNEARCORNER | SH_KEEPKINGONTHEEDGE, &TChessboard::ApplyKingNearCornerAndEdgeRules,
       {SH_KEEPKINGNEARCORNER, SH_KEEPKINGONTHEEDGE}},
      {SH_KEEPKINGWITHINEXTEDGE, &TChessboard::ApplyExtendedEdgeRules, {SH_KEEPKINGWITHINEXTEDGE}},
      {SH_ASSERTBLACKKINGSURROUNDED, &TChessboard::ApplyBlackKingSurroundedRules, {SH_ASSERTBLACKKINGSURROUNDED}},
      {SH_CAPTUREKNIGHT, &TChessboard::ApplyCaptureKnightRules, {SH_CAPTUREKNIGHT}},
      {SH_KEYWHITEFIGURE, &TChessboard::ApplyKeyWhiteFigureRules, {SH_KEYWHITEFIGURE}},
      // Both heuristics of the reduction block log as the reduction.
      {SH_REDUCTIONTOGLOBREGPOS | SH_ZUGZWANGTRIANGLES, &TChessboard::ApplyReductionRules, {SH_REDUCTIONTOGLOBREGPOS}},
      {SH_DONTLEAVEMAINDIAGONAL, &TChessboard::ApplyMainDiagonalRules, {SH_DONTLEAVEMAINDIAGONAL}},
      {SH_SEASNAKE, &TChessboard::ApplySeaSnakeRules, {SH_SEASNAKE}},
      {SH_SWEEPINGWHITEROOK, &TChessboard::ApplySweepingRookRules, {SH_SWEEPINGWHITEROOK}},
      {SH_ONECOLORPLAYPOSSIBLE, &TChessboard::ApplyOneColorPlayRules, {SH_ONECOLORPLAYPOSSIBLE}},
  };
  for (const TRuleBlock& block : kBlocks) {
    if (!(m_SpecialHeuristics & block.bits)) continue;
    call.nReason = int32_t(block.reasons[0]);
    for (TSpecialHeuristics reason : block.reasons)
      if (m_SpecialHeuristics & reason) {
        call.nReason = int32_t(reason);
        break;
      }
    const int8_t verdict = (this->*block.apply)(call);
    if (verdict != PATTERN_GO_ON) return verdict;
  }
  return PATTERN_GO_ON;
}
