// The candidate estimate pass of the node analysis, move by move: every
// candidate is played through the sub-search of one move, which counts the
// black replies that escape a short mate search; that count, corrected by
// what the replies showed and by the estimate rules, says how much depth the
// move still seems to need. Smaller is better. Moves that cannot be played,
// or that the key-figure heuristic refuses, are dropped; a few outright
// verdicts (stalemate, repetition, a sort indication) mark the move at once.

#include <algorithm>
#include <cstdlib>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "board/text/position_text.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"
#include "search/analysis/estimates/estimate_pass.h"
#include "search/analysis/node_analysis.h"

namespace {

enum class TOutrightVerdict : uint8_t { Final, Mated, Estimate };

bool KeepsKeyFigureLine(TChessboard& position, const TNodeAnalysis& analysis, const TMove& move);
TOutrightVerdict JudgeOutright(TChessboard& position, TNodeAnalysis& analysis, TEstimatePass& pass, TEstimatedMove& mv);
void ComputeFirstEstimate(TChessboard& position, TNodeAnalysis& analysis, const TEstimatePass& pass,
                          TEstimatedMove& mv);

constexpr int CHECK_LEVEL_DOUBLE = 2;
// The decisive first estimate: the black king is this crowded, or White has
// this many officers with twice Black's material.
constexpr int DECISIVE_CROWDING = 8;
constexpr int DECISIVE_WHITE_OFFICERS = 5;
constexpr int KING_MOVE_WEIGHT_LIMIT = 4;
// Single escapes in a forced-mate search are asked about only this near the
// top levels, where White has the rooks to answer them.
constexpr int SINGLE_ESCAPE_MAX_FFM_LEVEL = 3;
constexpr int SINGLE_ESCAPE_MIN_ROOKS = 2;
// The watched pawn taken or stopped: White's promotion is gone.
constexpr int WATCHED_PAWN_TAKEN_ALONE = 16;
constexpr int WATCHED_PAWN_TAKEN = 4;
constexpr int WATCHED_PAWN_STOPPED_ALONE = 6;
constexpr int WATCHED_PAWN_STOPPED = 2;
constexpr int ESCAPE_PROMOTION_WEIGHT = 4;
constexpr int ESCAPE_PROMOTION_BIAS = 3;
constexpr int ESCAPING_PAWN_MOVES_CAP = 3;

// A pawn's diagonal step onto an empty square takes in passing.
bool IsCaptureMove(const TChessboard& node, const TMove& move) {
  return node.m_Board[move.m_To] != EMPTY ||
         (KindOf(node.m_Board[move.m_From]) == PAWN && FileOf(move.m_From) != FileOf(move.m_To));
}

uint8_t CheckLevel(const TChessboard& child) {
  if (child.m_BlackKingChecker == CHECKER_NONE) return 0;
  return child.m_BlackKingChecker == CHECKER_DOUBLE ? CHECK_LEVEL_DOUBLE : 1;
}

// The first indication of the move number, then of any move, that fits the
// move played into child; null when none does.
const TSortIndication* FindSortIndicationFor(TChessboard& node, const TNodeAnalysis& analysis, const TMove& move,
                                             TChessboard& child) {
  const TSortIndications& indications = node.m_pProblem->m_runSortIndications;
  const auto fits = [&](const TSortIndication& indication) {
    if (indication.m_To >= 64 || indication.m_To != move.m_To) return false;
    if (indication.m_From != NO_SQUARE && indication.m_From != move.m_From) return false;
    if (indication.m_Capture != SORT_ANY_CAPTURE && indication.m_Capture != IsCaptureMove(node, move)) return false;
    if (indication.m_Figure != 0 && indication.m_Figure != node.m_Board[move.m_From]) return false;
    if (CheckLevel(child) < indication.m_Checks) return false;
    if (indication.m_Promotion != 0 && indication.m_Promotion != move.PromotedKind()) return false;
    // An indication made from a saved line holds only where the line was played.
    if (indication.m_pSourceVariant && indication.m_nNumber >= 2 &&
        !TSortIndications::VariantAgreesWithLine(*indication.m_pSourceVariant, &node, 2 * indication.m_nNumber - 2))
      return false;
    if (!indication.m_sPattern.empty() && !MatchesFENPlacementPattern(node, indication.m_sPattern)) return false;
    return !indication.m_bGuarded || !child.CanBlackTakeOn(FileOf(move.m_To), RankOf(move.m_To));
  };
  for (const int16_t number : {int16_t(analysis.m_nMoveNumber), int16_t(0)})
    if (const auto* entries = FindByShortKey(indications.m_mapIndications, number))
      for (const TSortIndication& indication : *entries)
        if (fits(indication)) return &indication;
  return nullptr;
}

// A pattern without a single figure says nothing about the position.
bool HasEmptyOrFigurePattern(const TSortIndication& indication) {
  return indication.m_sPattern.empty() || CountLetters(indication.m_sPattern) > 0;
}

void DropEstimatedMove(TEstimatePass& pass, TMove& move, uint8_t index) {
  move.m_Priority = ESTIMATE_DROPPED;
  if (!pass.m_Dropped.test(index)) ++pass.m_nDropped;
  pass.m_Dropped.set(index);
}

// The move leaves Black at most one escape: counted, and marked in its
// promotion byte unless the register already knows the mate.
void MarkFewEscapes(TNodeAnalysis& analysis, TEstimatedMove& mv, bool bMark) {
  if (bMark) mv.m_Move.m_Promotion |= PROMOTION_MARK_FEW_ESCAPES;
  ++*analysis.m_pMarkedMoves;
}

}  // namespace

// The moves of the list in order; the rook net found on a move starts the
// pass over once with the net's values.
std::optional<uint8_t> TChessboard::RunCandidateEstimatePass(TNodeAnalysis& analysis) {
  TEstimatePass pass;
  ComputeEstimatePassSetUp(pass);
  ComputeEstimatePassFeatures(*this, analysis, pass);
  do {
    pass.m_bRestart = false;
    pass.m_Dropped.reset();
    pass.m_nDropped = 0;
    for (uint8_t i = 0; i < analysis.m_nCount && !pass.m_bRestart; ++i) EstimateCandidateMove(analysis, pass, i);
  } while (pass.m_bRestart);
  return OrderEstimatedMoves(analysis, pass);
}

TCandidateMoveAnalysis MakeEstimateRecord(const TMove& move, const TEstimatePass& pass) {
  TCandidateMoveAnalysis record(move);
  record.m_chCallerTag = int8_t(pass.m_bSafeCheckInList);
  record.m_chWatchedPawnSquare = pass.m_nSafePromotionPawn;
  return record;
}

namespace {

// Steps of the estimate pass for one move (candidate_estimates.cpp,
// estimate_rules.cpp).
template <int nCallSite>
int16_t SubSearchForEstimate(TChessboard& position, TCandidateMoveAnalysis& record, const TEstimatePass& pass,
                             bool bRetry) {
  const bool bCollectPins = pass.m_nPinnedWhiteOfficers != 0;
  const bool bCheckHint = position.m_WhiteKingChecker != CHECKER_NONE && !pass.m_bCaptureAnswersCheck;
  if (position.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK)
    return position.SubSearchCandidateMove<1, nCallSite>(record, bRetry, bCollectPins, bCheckHint);
  return position.SubSearchCandidateMove<0, nCallSite>(record, bRetry, bCollectPins, bCheckHint);
}

}  // namespace

// The second count of a tied leader: the escapes by capture or to unguarded
// squares, reply by reply.
uint8_t TChessboard::ReestimateCandidateMove(const TMove& move, const TEstimatePass& pass) {
  TCandidateMoveAnalysis record = MakeEstimateRecord(move, pass);
  SubSearchForEstimate<1>(*this, record, pass, m_nMoves <= REESTIMATE_RETRY_PLIES && pass.m_nSafePromotionPawn == -1);
  return record.m_nEscapeCaptureOrUnguarded;
}

void TChessboard::EstimateCandidateMove(TNodeAnalysis& analysis, TEstimatePass& pass, uint8_t index) {
  TMove& move = analysis.m_pMoves[index];
  if (!KeepsKeyFigureLine(*this, analysis, move)) {
    if (m_nMoves == m_nRootMoves)
      move.m_Priority = ESTIMATE_KEY_FIGURE_ROOT;
    else
      DropEstimatedMove(pass, move, index);
    return;
  }
  const TFigureCode figure = m_Board[move.m_From], captured = m_Board[move.m_To];
  TEstimatedMove mv{move, index, move.m_From, move.m_To, figure, captured,
                    captured == EMPTY ? uint8_t(0) : EstimateClassOfKind(*this, KindOf(captured)), FigureValue(figure),
                    MakeEstimateRecord(move, pass)};
  mv.m_E = SubSearchForEstimate<0>(*this, mv.m_Record, pass, pass.m_bSubSearchRetry);
  mv.m_pChild = mv.m_Record.m_pChild;
  if (mv.m_E == SUBSEARCH_ILLEGAL) {
    DropEstimatedMove(pass, move, index);
    return;
  }
  if (ApplySortIndication(analysis, mv)) return;
  switch (JudgeOutright(*this, analysis, pass, mv)) {
    case TOutrightVerdict::Final:
      return;
    case TOutrightVerdict::Mated: {
      TEstimateRuleContext context{*this, analysis, pass, mv, *mv.m_pChild};
      ApplyLateEstimateRules(context);
      break;
    }
    case TOutrightVerdict::Estimate:
      ComputeFirstEstimate(*this, analysis, pass, mv);
      ApplyEstimateRules(analysis, pass, mv);
      break;
  }
  if (pass.m_bRestart) return;
  const uint8_t entry = analysis.m_bTablebaseUsed ? analysis.m_aTablebaseEntries[index] : 255;
  move.m_Priority = FinalEstimateByte(mv.m_E, analysis.m_nSortBias, analysis.m_bTablebaseUsed, entry);
}

namespace {

// The key figure of SH_KEYWHITEFIGURE stays on its line to the black king:
// a move off it needs a second key figure on the ray or a sort indication.
bool KeepsKeyFigureLine(TChessboard& position, const TNodeAnalysis& analysis, const TMove& move) {
  const TSquare key = analysis.m_sqKeyFigure;
  if (key == NO_SQUARE || move.m_From != key) return true;
  const int df = position.m_BlackKing.m_File - FileOf(key), dr = position.m_BlackKing.m_Rank - RankOf(key);
  const bool bOnLine =
      position.m_pSearchData->m_bKeyWhiteFigureIsRook ? df == 0 || dr == 0 : std::abs(df) == std::abs(dr);
  if (!bOnLine) return true;
  const int fileStep = FileOf(move.m_To) - FileOf(key), rankStep = RankOf(move.m_To) - RankOf(key);
  const bool bLeavesLine = (df == 0 && fileStep != 0) || (dr == 0 && rankStep != 0);
  if (!bLeavesLine && Sign(df) * Sign(rankStep) == Sign(dr) * Sign(fileStep)) return true;
  if (position.AreTwoWhiteLinePiecesOnBlackKingRay(-Sign(df), -Sign(dr))) return true;
  if (!analysis.m_bSortIndicationsApply) return false;
  TChessboard& child = position.CopyToNextPly();
  TMove played = move;
  if (child.MakeWhiteMove(played) == MM_NOTMADE) return false;
  const TSortIndication* indication = FindSortIndicationFor(position, analysis, move, child);
  return indication && !indication->m_bStrong && HasEmptyOrFigurePattern(*indication);
}

}  // namespace

// A sort indication that fits the move gives its byte at once: last for one
// marked as not preferred, first for a plain one, and by the figures of its
// placement pattern (the more, the earlier) otherwise. True when it did.
bool TChessboard::ApplySortIndication(TNodeAnalysis& analysis, TEstimatedMove& mv) {
  if (analysis.m_nSortBias == 0 || !analysis.m_bSortIndicationsApply) return false;
  const TSortIndication* indication = FindSortIndicationFor(*this, analysis, mv.m_Move, *mv.m_pChild);
  if (!indication) return false;
  if (indication->m_bStrong) {
    mv.m_Move.m_Priority = ESTIMATE_NOT_PREFERRED;
    analysis.m_bSortIndicationHit = true;
    return true;
  }
  int byte = 0;
  if (!indication->m_sPattern.empty()) {
    const int letters = CountLetters(indication->m_sPattern);
    if (letters == 0) return false;
    if (letters >= 2) byte = m_pProblem->m_runSortIndications.GetMaxPatternLetters() - letters + 1;
  }
  mv.m_Move.m_Priority = int8_t(byte);
  analysis.m_bSortIndicationHit = true;
  if (mv.m_E <= 1) MarkFewEscapes(analysis, mv, !mv.m_Record.m_bMateKnownInRegister);
  return true;
}

namespace {

// Step 5 of a move: repetition and stalemate are bad moves, a move after
// which at most one reply escapes is marked, and a mate at once is noted.
TOutrightVerdict JudgeOutright(TChessboard& position, TNodeAnalysis& analysis, TEstimatePass& pass,
                               TEstimatedMove& mv) {
  const TCandidateMoveAnalysis& record = mv.m_Record;
  if (analysis.m_bStrict && record.m_bRepetition) {
    mv.m_Move.m_Priority = ESTIMATE_BAD_MOVE;
    return TOutrightVerdict::Final;
  }
  if (mv.m_E >= 1 && position.m_WhiteKingChecker != CHECKER_NONE && KindOf(mv.m_Figure) != KING &&
      mv.m_To != position.m_WhiteKingChecker)
    ++mv.m_E;
  if (mv.m_E <= 0 && record.m_nLegalReplies == 0 && mv.m_pChild->m_BlackKingChecker == CHECKER_NONE) {
    const bool bBlackMayPass = (position.m_SpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) &&
                               (position.m_OneColorPlayMode == 1 || position.m_OneColorPlayMode == 2);
    if (!bBlackMayPass) {
      mv.m_Move.m_Priority = ESTIMATE_BAD_MOVE;
      return TOutrightVerdict::Final;
    }
  }
  mv.m_bMarked = mv.m_bQueenCheckHit = mv.m_bSingleEscape = false;
  mv.m_bSingleEscapeOk = true;
  if (record.m_bKingPairTrapped) {
    mv.m_Move.m_Promotion |= PROMOTION_MARK_FEW_ESCAPES;
    mv.m_bMarked = true;
    if (mv.m_E > 1) {
      ++*analysis.m_pMarkedMoves;
      return TOutrightVerdict::Estimate;
    }
  }
  if (mv.m_E > 1) return TOutrightVerdict::Estimate;
  mv.m_bMarked = true;
  MarkFewEscapes(analysis, mv, !record.m_bMateKnownInRegister);
  if (record.m_bCheck && mv.m_Figure == WHITE_QUEEN &&
      (mv.m_E == 0 || mv.m_pChild->HasWhiteFigureSafeMoveAfterBlackMove(mv.m_To, record.m_lastEscape)))
    mv.m_bQueenCheckHit = true;
  if (mv.m_E == 1) {
    mv.m_bSingleEscape = true;
    if ((position.m_SpecialHeuristics & SH_FINDFORCEDMATE) &&
        position.m_pSearchData->m_nFFMLevel <= SINGLE_ESCAPE_MAX_FFM_LEVEL &&
        position.m_nMoves != position.m_nRootMoves &&
        position.m_aFigureCounts[FC_WHITE_ROOKS] >= SINGLE_ESCAPE_MIN_ROOKS)
      mv.m_bSingleEscapeOk = mv.m_pChild->HasCheckingWinAfterBlackMove(record.m_lastEscape);
    return TOutrightVerdict::Estimate;
  }
  if (record.m_bMate) {
    pass.m_bMateMoveFound = true;
    pass.m_MateMove = mv.m_Move;
  }
  mv.m_bSingleEscape = false;
  mv.m_bSingleEscapeOk = true;
  return TOutrightVerdict::Mated;
}

// The escapes turned into the estimate: king moves and pawn moves among the
// escapes weigh differently, promotions of Black and the watched white pawn
// count extra, and a decisive position weighs every escape four times.
void ComputeFirstEstimate(TChessboard& position, TNodeAnalysis& analysis, const TEstimatePass& pass,
                          TEstimatedMove& mv) {
  TCandidateMoveAnalysis& record = mv.m_Record;
  const uint8_t* counts = position.m_aFigureCounts;
  const int whiteOfficers = CountOfficers(counts, WHITE);
  int& e = mv.m_E;
  int& t2 = mv.m_T2;
  const bool bPromotes = mv.m_Move.PromotedKind() != 0;
  e += record.m_nSweepingRookMates;
  if (e == 1 && record.m_nOfficerCaptures > 0 && !(position.m_wFlags & F_DEEP_POSITION) &&
      CountHeavyFigures(counts, WHITE) <= 1 && whiteOfficers < CountOfficers(counts, BLACK) + 2)
    e = bPromotes ? 2 : 3;
  if (pass.m_nSafePromotionPawn != -1) {
    const bool bAlone = whiteOfficers <= 1;
    if (record.m_bWatchedPawnTaken)
      e *= bAlone ? WATCHED_PAWN_TAKEN_ALONE : WATCHED_PAWN_TAKEN;
    else if (record.m_bWatchedPawnStopped)
      e *= bAlone ? WATCHED_PAWN_STOPPED_ALONE : WATCHED_PAWN_STOPPED;
  }
  if (record.m_nRookCanTakeIntruder > 0) e = std::max(e - record.m_nRookCanTakeIntruder, 0);
  t2 = e - record.m_nEscapingPawnMoves;
  if (const int promotions = record.m_nEscapingPromotions; promotions > 0) {
    t2 += record.m_nSafeEscapingPromotions - promotions;
    record.m_nEscapingPawnMoves +=
        uint8_t((promotions - record.m_nSafeEscapingPromotions + ESCAPE_PROMOTION_BIAS) / ESCAPE_PROMOTION_WEIGHT);
  }
  const bool bLoneRook = counts[FC_WHITE_PAWNS] == 0 && counts[FC_WHITE_ROOKS] == 1 && whiteOfficers == 1;
  if (!(position.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) && t2 > record.m_nEscapingKingMoves &&
      record.m_nEscapeCaptureOrUnguarded == 0 && !bLoneRook) {
    const int excess = t2 - record.m_nEscapingKingMoves;
    t2 = record.m_nEscapingKingMoves;
    record.m_nEscapingPawnMoves = uint8_t(std::min(record.m_nEscapingPawnMoves + excess, ESCAPING_PAWN_MOVES_CAP));
  }
  if (position.m_wFlags & F_SELECTION_BIT_14) {
    e *= 4;
    return;
  }
  if (record.m_nEscapingPawnMoves == 0 && record.m_nKingMovesToEdge == 1 && t2 == 1 &&
      position.BlackKingEdgeDistance() != 0 && !mv.m_pChild->IsBlackKingEdgeEscapeCovered()) {
    mv.m_bSingleEdgeEscape = true;
    return;
  }
  const bool bDecisive = (mv.GivesCheck() && mv.IsCapture()) || pass.m_nBlackKingCrowding >= DECISIVE_CROWDING ||
                         pass.m_nBlackKingFlights == 0 ||
                         (pass.m_nWhiteMaterial + 1 >= 2 * pass.m_nBlackMaterial && whiteOfficers >= DECISIVE_WHITE_OFFICERS);
  if (bDecisive) {
    e = 4 * (t2 + record.m_nBlockedPawnEscapes) - record.m_nKingMovesToEdge + record.m_nEscapingPawnMoves;
    return;
  }
  const int y = t2 + record.m_nBlockedPawnEscapes - record.m_nKingMovesToEdge;
  e = y + 3 * std::min(y, KING_MOVE_WEIGHT_LIMIT) + 3 * record.m_nKingMovesToEdge + record.m_nEscapingPawnMoves;
  position.ApplyQuietQueenRule(analysis, mv);
}

}  // namespace
