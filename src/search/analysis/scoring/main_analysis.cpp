// The main analysis of the node analysis: its node values, computed once,
// and the loop that scores White's moves one by one over them. The first
// half of a move's scoring settles what is cheap (an illegal move, a
// repetition, a register verdict, a sort indication) and starts the move's
// two scores with the capture and material rules; the scoring rules of the
// second half finish them into the score byte.

#include "search/analysis/scoring/main_analysis.h"

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "board/squares/geometry.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"
#include "search/analysis/node_analysis.h"

namespace {

// Steps of the main analysis's move loop and of the first half of a move's
// scoring.
enum class TMainLoopExit : uint8_t { Finished, Stopped };

TMainLoopExit ScoreMainAnalysisMoves(TChessboard& position, TNodeAnalysis& analysis, TMainAnalysis& values, int& kept);
std::optional<int8_t> FindEarlyVerdictOfMove(TChessboard& position, TNodeAnalysis& analysis, TChessboard& child);
void StartMoveScores(TChessboard& position, const TNodeAnalysis& analysis, const TMainAnalysis& values,
                     TMainAnalysisMove& move);
void ApplyPawnCaptureRules(TChessboard& position, const TNodeAnalysis& analysis, const TMainAnalysis& values,
                           TMainAnalysisMove& move);
void ApplyOfficerCaptureRules(TChessboard& position, const TNodeAnalysis& analysis, const TMainAnalysis& values,
                              TMainAnalysisMove& move);
void ApplyAfterCaptureRules(TChessboard& position, const TNodeAnalysis& analysis, const TMainAnalysis& values,
                            TMainAnalysisMove& move);
void ApplyCaptureBalance(TChessboard& position, const TMainAnalysis& values, TMainAnalysisMove& move);
void ApplyQuietMoveMaterialRules(TChessboard& position, const TMainAnalysis& values, TMainAnalysisMove& move);
void ApplyCheckingMoveMaterialRules(TChessboard& position, const TMainAnalysis& values, TMainAnalysisMove& move);
std::optional<int8_t> FindSortIndicationScore(TChessboard& position, TNodeAnalysis& analysis, const TChessboard& child);

constexpr int KING_STEPS_MIN_PLIES = 17;
constexpr int FOURTH_RANK_END = 32;   // squares below it lie on ranks 1 to 4
constexpr int SECOND_RANK_END = 16;   // squares below it lie on ranks 1 and 2
constexpr int SIXTH_RANK_START = 40;  // a white pawn from here promotes soon
constexpr int LOW_RANK = 2;           // the third rank
constexpr uint8_t REPLIES_ON_RECORD = KNOWN_MATE;
// What the capture of a black pawn with a free run is worth beyond the pawn.
constexpr int PROMOTION_GUARD_CAPTURE_SCORE = -3;
constexpr int SQUEEZE_CAPTURE_SCORE = -2;
constexpr int SQUEEZE_EDGE_CAPTURE_SCORE = -3;
constexpr int RESTART_CHECK_PENALTY = 3;

bool HasWhitePawnFromSixthRank(const TChessboard& position) {
  return position.FiguresWithBits(WHITE, PAWN) & ~(SquareBit(SIXTH_RANK_START) - 1);
}
bool IsRookOrQueenCode(TFigureCode code) { return (code & ROOK) != 0; }
bool IsKingOrPawnCode(TFigureCode code) { return code == WHITE_KING || code == WHITE_PAWN; }

}  // namespace

void TChessboard::ComputeMainAnalysisNodeValues(TNodeAnalysis& analysis, TMainAnalysis& values) {
  ComputePawnNodeValues(analysis, values);
  ComputeKnightCaptureValues(values);
  ComputeKingNodeValues(analysis, values);
}

// Step 7 of the frame. A stop for all threads leaves the list unscored and
// unsorted: only its count goes back.
uint8_t TChessboard::RunMainAnalysis(TNodeAnalysis& analysis) {
  TMainAnalysis values;
  ComputeMainAnalysisNodeValues(analysis, values);
  int kept = 0;
  if (ScoreMainAnalysisMoves(*this, analysis, values, kept) == TMainLoopExit::Stopped) return analysis.m_nCount;
  return OrderScoredMoves(analysis, kept);
}

namespace {

// Every move in list order; an illegal one is dropped and leaves the kept
// count. A rule may restart the loop once, from the first move.
TMainLoopExit ScoreMainAnalysisMoves(TChessboard& position, TNodeAnalysis& analysis, TMainAnalysis& values, int& kept) {
  for (;;) {
    const uint8_t count = analysis.m_nCount;
    kept = count;
    bool bRestart = false;
    for (uint8_t i = 0; i < count && !bRestart; ++i) {
      if (position.m_pProblem && position.m_pProblem->IsStoppedForAllConfirmed()) return TMainLoopExit::Stopped;
      TMove& move = analysis.m_pMoves[i];
      TChessboard& child = position.CopyToNextPly();
      if (child.MakeWhiteMove(move) == MM_NOTMADE) {
        move.m_Priority = MOVE_DROPPED;
        --kept;
        continue;
      }
      TMainAnalysisMove scored;
      scored.m_pMove = &move;
      scored.m_nIndex = i;
      scored.m_pChild = &child;
      const std::optional<int8_t> verdict = position.ScoreFirstHalfOfMainAnalysis(analysis, values, scored);
      move.m_Priority = verdict ? *verdict : position.ScoreMoveOfMainAnalysis(analysis, values, scored);
      bRestart = values.m_bRestartRequested;
      values.m_bRestartRequested = false;
    }
    if (!bRestart) return TMainLoopExit::Finished;
  }
}

}  // namespace

std::optional<int8_t> TChessboard::ScoreFirstHalfOfMainAnalysis(TNodeAnalysis& analysis, TMainAnalysis& values,
                                                                TMainAnalysisMove& move) {
  if (const std::optional<int8_t> verdict = FindEarlyVerdictOfMove(*this, analysis, *move.m_pChild)) return verdict;
  StartMoveScores(*this, analysis, values, move);
  if (move.m_nCapturedFigure != EMPTY) {
    move.m_nCaptureGain = int8_t(FigureValue(move.m_nCapturedFigure));
    if (move.m_nRecaptureValue == 0 && CountFiguresBesidesKing(m_aFigureCounts, WHITE) <= 1)
      move.m_nCaptureGain = int8_t(3 * move.m_nCaptureGain);
    if (move.m_nCapturedFigure == BLACK_PAWN) ApplyPawnCaptureRules(*this, analysis, values, move);
    else ApplyOfficerCaptureRules(*this, analysis, values, move);
    ApplyAfterCaptureRules(*this, analysis, values, move);
  }
  ApplyCaptureBalance(*this, values, move);
  if (move.m_pChild->m_BlackKingChecker == CHECKER_NONE) ApplyQuietMoveMaterialRules(*this, values, move);
  else ApplyCheckingMoveMaterialRules(*this, values, move);
  return std::nullopt;
}

namespace {

// A repetition (only under the strict rules), a verdict of the registers
// (not while Black may pass) or a sort indication scores the move at once.
std::optional<int8_t> FindEarlyVerdictOfMove(TChessboard& position, TNodeAnalysis& analysis, TChessboard& child) {
  if (analysis.m_bStrict && position.m_pParent) {
    const uint16_t limit = position.m_pProblem ? position.m_pProblem->SearchPlies() : position.m_nRootMoves;
    if (child.FindRepeatedAncestor(limit)) return MAIN_SCORE_REPETITION;
  }
  if (position.m_OneColorPlayMode == 0) {
    const uint8_t verdict = child.DoAllBlackMovesReachKnownMate();
    if (verdict == REPLIES_ON_RECORD) return MAIN_SCORE_MATE;
    if (verdict == KNOWN_NO_MATE) return MAIN_SCORE_NO_MATE;
  }
  if (analysis.m_nSortBias != 0 && analysis.m_bSortIndicationsApply)
    return FindSortIndicationScore(position, analysis, child);
  return std::nullopt;
}

// The first indication of the move number (then of any number) the move
// meets. Its placement text ranks it: the more letters, the more exact the
// pattern and the earlier the move; a text without letters says nothing.
std::optional<int8_t> FindSortIndicationScore(TChessboard& position, TNodeAnalysis& analysis,
                                              const TChessboard& child) {
  const TSortIndications& indications = position.m_pProblem->m_runSortIndications;
  const TSortIndication* hit = indications.FindMatchingIndication(analysis.m_nMoveNumber, child);
  if (!hit) return std::nullopt;
  // A leading tilde marks the indication as not preferred.
  int score = MAIN_SCORE_NO_MATE;
  if (!hit->m_bStrong && !hit->m_sPattern.empty()) {
    const int letters = CountLetters(hit->m_sPattern);
    if (letters == 0) return std::nullopt;
    score = MAIN_SCORE_SORT_INDICATED + (letters == 1 ? 0 : analysis.m_nSortBias - letters);
  } else if (!hit->m_bStrong) {
    score = MAIN_SCORE_SORT_INDICATED;
  }
  analysis.m_bSortIndicationHit = true;
  return int8_t(score);
}

void StartMoveScores(TChessboard& position, const TNodeAnalysis& analysis, const TMainAnalysis& values,
                     TMainAnalysisMove& move) {
  const TMove& played = *move.m_pMove;
  const TChessboard& child = *move.m_pChild;
  move.m_nMovingFigure = position.m_Board[played.m_From];
  move.m_nFromFile = uint8_t(FileOf(played.m_From));
  move.m_nFromRank = uint8_t(RankOf(played.m_From));
  move.m_nToFile = uint8_t(FileOf(played.m_To));
  move.m_nToRank = uint8_t(RankOf(played.m_To));
  const bool bFarFromHorizon = position.m_nMoves >= KING_STEPS_MIN_PLIES;
  if (bFarFromHorizon) move.m_nWhiteKingStepsAfter = move.m_pChild->GetWhiteKingStepsToBlackKing();
  const int minor = values.m_nLoneBlackMinor;
  if (analysis.m_nQueenEndingMark != 0 && bFarFromHorizon && minor >= 0 && position.m_Board[minor] == BLACK_BISHOP &&
      child.m_BlackKingChecker == CHECKER_NONE && played.m_To != minor)
    move.m_nBishopVerdict = move.m_pChild->GetBishopDistanceToBlackKingZoneWithFigureLifted(minor, child.FindWhiteQueenSquare());
  move.m_nRecaptureValue = move.m_pChild->GetBlackGainAfterWhiteMove(true);
  move.m_bQueenPromotion = played.PromotedKind() == QUEEN;
  const TFigureCode target = position.m_Board[played.m_To];
  move.m_nCapturedFigure = IsBlack(target) ? target : EMPTY;
  move.SetSecondary(move.m_bQueenPromotion ? -1 : 0);
}

// The capture of a black officer: the guard of a white promotion square,
// a promotion that now decides, the lone black minor of the queen ending.
void ApplyOfficerCaptureRules(TChessboard& position, const TNodeAnalysis& analysis, const TMainAnalysis& values,
                              TMainAnalysisMove& move) {
  TChessboard& child = *move.m_pChild;
  const TMove& played = *move.m_pMove;
  const int to = played.m_To;
  if (to == values.m_nPromotionGuardSquare && (SquareDistance(position.m_BlackKing.Square(), to) > 1 ||
                                               position.IsSquareAttackedByOtherWhiteFigure(to, played.m_From)))
    move.SetPrimary(PROMOTION_GUARD_CAPTURE_SCORE);
  if (!values.m_bPromotionWins) {
    const bool bPromotionDecides = HasWhitePawnFromSixthRank(child) && child.DoesWhitePromotionDecide();
    if (bPromotionDecides || child.AreBlackRepliesMetByWinOrPromotion()) move.AddToPrimary(-2);
  }
  if (analysis.m_nQueenEndingMark != 0 && to == values.m_nLoneBlackMinor) {
    const TFigureCode capturer = child.m_Board[to];
    if (IsKingOrPawnCode(capturer) || !child.CanBlackTakeOn(FileOf(to), RankOf(to))) {
      const TBitboard queens = position.FiguresWithBits(WHITE, QUEEN);
      const int queen = queens ? LowestSquare(queens) : -1;
      if (capturer == WHITE_QUEEN || (queen >= 0 && !child.CanBlackTakeOn(FileOf(queen), RankOf(queen))))
        move.AddToSecondary(-2);
    }
  }
  if (values.m_bSafePromotion && played.PromotedKind() == 0 && child.CanWhitePromoteAfterEveryBlackMove())
    move.AddToPrimary(-2);
  if (analysis.m_nBlackOfficers == 1) move.AddToSecondary(-2);
}

// The capture of a black pawn: a promotion race the queen must not lose, a
// squeeze square, a pawn whose run is free.
void ApplyPawnCaptureRules(TChessboard& position, const TNodeAnalysis& analysis, const TMainAnalysis& values,
                           TMainAnalysisMove& move) {
  TChessboard& child = *move.m_pChild;
  const TMove& played = *move.m_pMove;
  const int to = played.m_To;
  const bool bQueenEnding = analysis.m_nQueenEndingMark != 0;
  if (position.m_aFigureCounts[FC_WHITE_QUEENS] && to < FOURTH_RANK_END) {
    move.m_bPromotionRace =
        values.m_bPromotionWins || values.m_bPromotionOrMinorWin ||
        (bQueenEnding && to != values.m_nRunningBlackPawn + 8 && values.m_nBlackKingRegionWidth == 1 &&
         child.GetBlackKingRegionWidth() > 1 && values.m_nWhiteKingStepsBefore <= 5);
  }
  int base = move.m_bQueenPromotion ? -1 : 0;
  if (values.m_lstSqueezeSquares.Contains(TSquare(to)) && !move.m_bPromotionRace) {
    if (bQueenEnding && values.m_nLoneBlackMinor >= 0 && values.m_nBlackPawnEscape) {
      base -= 2;
    } else {
      move.SetPrimary(SQUEEZE_CAPTURE_SCORE);
      if (IsEdgeLine(move.m_nToFile) && !values.m_bPromotionWins && !values.m_nBlackPawnEscape && bQueenEnding &&
          (values.m_nLoneBlackMinor == 0 || uint8_t(move.m_nBishopVerdict) == 255))
        move.SetPrimary(SQUEEZE_EDGE_CAPTURE_SCORE);
    }
  }
  move.SetSecondary(base + (move.m_bPromotionRace ? 1 : 0));
  const int value = move.m_nCaptureGain;
  if (move.m_nMovingFigure == WHITE_PAWN) {
    if (position.IsBlackPawnPathUnstoppable(move.m_nToFile, move.m_nToRank - 1) ||
        position.IsBlackPawnPathUnstoppable(move.m_nFromFile, move.m_nToRank - 1)) {
      move.m_nCaptureGain = int8_t(move.m_nToRank <= LOW_RANK ? value + 2 : value + 1);
      if (position.m_Board[MakeSquare(move.m_nFromFile, move.m_nToRank)] != BLACK_PAWN && values.m_bPawnEndingWon)
        move.AddToPrimary(-4);
    }
    return;
  }
  bool bUnstoppable = position.IsBlackPawnPathUnstoppable(move.m_nToFile, move.m_nToRank);
  if (bUnstoppable) {
    // The test searches below the node, in the child's slot.
    const TChessboardRestorer saved(&child);
    bUnstoppable = !position.CanWhiteWinLastBlackOfficerAfterMove(played);
  }
  if (bUnstoppable) {
    move.m_nCaptureGain = int8_t(move.m_nCaptureGain + 1);
    if (move.m_nToRank <= LOW_RANK) {
      move.m_nCaptureGain = int8_t(move.m_nCaptureGain + 1);
      if (analysis.m_nWhiteOfficers > 0 && move.m_nRecaptureValue == 0 &&
          !child.IsSquareAttackedByBlack(move.m_nToFile, move.m_nToRank) &&
          child.CanAnyBlackFigureGuardSquare(move.m_nToFile, move.m_nToRank))
        move.m_nCaptureGain = int8_t(move.m_nCaptureGain + 2);
    }
  }
  if (position.m_OneColorPlayMode != 0) move.AddToSecondary(-10);
}

// After any capture: promotions that now decide, white officers set free,
// a white pawn's path opened.
void ApplyAfterCaptureRules(TChessboard& position, const TNodeAnalysis& analysis, const TMainAnalysis& values,
                            TMainAnalysisMove& move) {
  TChessboard& child = *move.m_pChild;
  const int to = move.m_pMove->m_To;
  if (!values.m_bPromotionNow) {
    if (analysis.m_nQueenEndingMark != 0 && !values.m_bPromotionWins && position.m_nMoves >= KING_STEPS_MIN_PLIES &&
        child.AreBlackRepliesMetByWinOrPromotion())
      move.AddToSecondary(-6);
  } else if (CountBlackOfficers(child) == 0 && HasWhitePawnFromSixthRank(child) && child.DoesWhitePromotionDecide()) {
    if (KindOf(move.m_nCapturedFigure) != PAWN ||
        (to < SECOND_RANK_END && !position.IsSquareAttackedByWhite(FileOf(to), RankOf(to))))
      move.AddToPrimary(-6);
  }
  if (values.m_nClosedWhiteOfficers != 0 &&
      child.CollectWhiteFiguresShutInByPawns(nullptr) < values.m_nClosedWhiteOfficers &&
      (IsKingOrPawnCode(child.m_Board[to]) || !child.CanBlackTakeOn(FileOf(to), RankOf(to))))
    move.AddToPrimary(-3);
  if (!values.m_lstSqueezeSquares.Contains(TSquare(to)) && child.DidLastMoveFreeWhitePawnPath()) move.AddToPrimary(-3);
}

// What the capture wins against what Black wins back, and the fork of a
// promotion guard. Only a gain that outweighs the loss, or a won ending
// left behind, keeps its full value.
void ApplyCaptureBalance(TChessboard& position, const TMainAnalysis& values, TMainAnalysisMove& move) {
  TChessboard& child = *move.m_pChild;
  const int recapture = move.m_nRecaptureValue;
  int gain = move.m_nCaptureGain;
  if (recapture >= 2 && gain != 0) {
    if (gain <= recapture && (!values.m_bPromotionNow || gain <= 1))
      gain = 1;
    else if (gain >= 3 && values.m_bPromotionNow)
      gain += 2;
    if (CountFiguresBesidesKing(child.m_aFigureCounts, BLACK) == 0) {
      const uint8_t* counts = child.m_aFigureCounts;
      const bool bHeavyMover = IsRookOrQueenCode(move.m_nMovingFigure);
      const bool bOtherHeavy = CountHeavyFigures(counts, WHITE) != (bHeavyMover ? 1 : 0);
      const bool bBishopMover = move.m_nMovingFigure == WHITE_BISHOP;
      const bool bTwoMinors = uint8_t(CountMinorFigures(counts, WHITE) - (bHeavyMover ? 0 : 1)) >= 2 &&
                              position.m_aFigureCounts[FC_WHITE_BISHOPS] != (bBishopMover ? 1 : 0);
      if (bOtherHeavy || bTwoMinors || position.CanSomeWhitePawnPromoteInTime(child)) gain = recapture + 1;
    }
  }
  move.m_nCaptureGain = int8_t(gain);
  move.m_nExchangeBalance = int8_t(recapture - gain);
  if (move.m_bPromotionRace)
    move.AddToSecondary(move.m_nExchangeBalance);
  else
    move.AddToPrimary(move.m_nExchangeBalance);
  const TSquare guard = values.m_nPromotionGuardSquare;
  const int to = move.m_pMove->m_To;
  const TSquareSet& squeeze = values.m_lstSqueezeSquares;
  if (guard == NO_SQUARE || guard == to || !squeeze.m_nCount || !child.IsSquareAttackedByFigureAt(guard, to)) return;
  for (int i = 0; i < squeeze.m_nCount; ++i) {
    if (squeeze.m_aSquares[i] != to && child.IsSquareAttackedByFigureAt(squeeze.m_aSquares[i], to)) {
      move.AddToSecondary(-7);
      return;
    }
  }
}

// No check: the white figure Black can win now against the one it could
// win before, and a promotion that wins back a figure the hanging one
// lured away.
void ApplyQuietMoveMaterialRules(TChessboard& position, const TMainAnalysis& values, TMainAnalysisMove& move) {
  TChessboard& child = *move.m_pChild;
  const int to = move.m_pMove->m_To;
  const int hanging = child.FindHangingWhiteFigure();  // negative: none
  const int value = hanging < 0 || hanging == to ? 0 : FigureValue(child.m_Board[hanging]);
  move.AddToPrimary(value - values.m_nHangingWhiteValue);
  const int lured = values.m_nHangingWhiteFigure;
  if (move.m_pMove->PromotedKind() == 0 || values.m_nHangingWhiteValue < 2 || CountBlackOfficers(child) != 1) return;
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  if (child.ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(lured), RankOf(lured), attackers) != 1) return;
  const int attacker = attackers[0];
  if (!IsBlack(position.m_Board[attacker]) || KindOf(position.m_Board[attacker]) == PAWN ||
      KindOf(position.m_Board[attacker]) == KING)
    return;
  if (!child.IsSquareAttackedByFigureAtWithSquareEmptied(lured, to, attacker)) return;
  const uint8_t guards = child.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(to), RankOf(to), attackers);
  const bool bSafe =
      guards == 0 ||
      (guards == 1 && IsBlack(position.m_Board[attackers[0]]) && KindOf(position.m_Board[attackers[0]]) != PAWN &&
       child.IsSquareAttackedByWhiteWithSquareEmptied(FileOf(to), RankOf(to), attackers[0]));
  if (bSafe) move.AddToPrimary(-std::min<int>(value, FigureValue(child.m_Board[to])));
}

// A check: a hanging white figure Black has no time to take, a black
// officer the check lets White win, and after a restart checks go later.
void ApplyCheckingMoveMaterialRules(TChessboard& position, const TMainAnalysis& values, TMainAnalysisMove& move) {
  TChessboard& child = *move.m_pChild;
  const int hanging = values.m_nHangingWhiteFigure;
  if (values.m_nHangingWhiteValue != 0 &&
      (SquareDistance(position.m_BlackKing.Square(), hanging) > 1 ||
       child.IsSquareAttackedByWhiteWithSquareEmptied(FileOf(hanging), RankOf(hanging), child.m_BlackKing.Square())))
    move.AddToPrimary(-values.m_nHangingWhiteValue);
  if (move.m_nRecaptureValue <= 1) {
    TSquare officers[MAX_SAFE_CAPTURERS];
    uint8_t flags[MAX_SAFE_CAPTURERS];
    uint8_t count;
    {
      TEmptiedSquare lifted(child, child.m_BlackKing.Square());
      count = child.ListAttackedBlackOfficers(officers, flags);
    }
    const int from = move.m_pMove->m_From;
    const bool bQuiet = move.m_nCapturedFigure == EMPTY;
    // The moved figure already bore on the officer, which stood undefended:
    // the check adds nothing to that threat.
    auto wasThreatened = [&](int square) {
      return bQuiet && position.IsSquareAttackedByFigureAt(square, from) &&
             !position.IsSquareAttackedByBlackWithSquareEmptied(FileOf(square), RankOf(square), from);
    };
    int best = 0, bestSquare = -1;
    for (uint8_t i = 0; i < count; ++i) {
      const int square = officers[i];
      if (child.TestBlackRepliesForSquare(square) || child.IsDLFUFigureOnListedSquare(square)) continue;
      if (FigureValue(position.m_Board[square]) <= best) continue;
      if (wasThreatened(square) && child.CanBlackKingStepOffEdgeOrCapture()) continue;
      best = FigureValue(position.m_Board[square]);
      bestSquare = square;
    }
    if (best > 0) {
      if (wasThreatened(bestSquare))
        move.AddToSecondary(-2 * best);
      else
        move.AddToPrimary(-best);
    }
  }
  if (values.m_bRestarted) move.AddToPrimary(-RESTART_CHECK_PENALTY);
}

}  // namespace
