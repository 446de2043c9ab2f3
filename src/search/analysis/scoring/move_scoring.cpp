// The second half of the main analysis's scoring of a White move: the order
// of the rule groups, the small groups that read the node as a whole (the
// squeeze squares, the watched black officer, the tracked pawn, the pass
// rules, the leading white pawn, two rooks against an edge king, the listed
// moves) and the score byte. The rules by moving figure, against black pawns
// and for pawn endings live in the files beside this one.

#include "search/analysis/scoring/move_scoring.h"

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/node_analysis.h"
#include "search/analysis/scoring/main_analysis.h"

namespace {

constexpr int SCORE_MIN = -127;
constexpr int SCORE_MAX = 125;
constexpr int TABLEBASE_ENTRY_NEUTRAL = 5;
constexpr int LOST_FIGURE_PENALTY = 7;

TMovedFigure MovedFigureOf(TFigureCode code) {
  switch (KindOf(code)) {
    case KING: return TMovedFigure::King;
    case PAWN: return TMovedFigure::Pawn;
    case BISHOP: return TMovedFigure::Bishop;
    case ROOK: return TMovedFigure::Rook;
    case QUEEN: return TMovedFigure::Queen;
    default: return TMovedFigure::Knight;
  }
}

// The two white rooks stand on one file or one rank.
bool DoWhiteRooksShareLine(const TChessboard& position) {
  TBitboard rooks = position.FiguresWithBits(WHITE, ROOK) & ~position.FiguresWithBits(WHITE, BISHOP);
  if (CountSquares(rooks) != 2) return false;
  const int first = PopLowestSquare(rooks);
  return ShareRankOrFile(first, LowestSquare(rooks));
}

int8_t AsSigned(uint8_t value) { return int8_t(value); }

}  // namespace

int8_t TChessboard::ScoreMoveOfMainAnalysis(TNodeAnalysis& analysis, TMainAnalysis& values, TMainAnalysisMove& move) {
  TMoveScoring scoring(*this, analysis, values, move);
  // A restart scores every move again: this byte is never read.
  if (scoring.Score() == TScoringOutcome::RestartLoop) return 0;
  const uint8_t entry = analysis.m_bTablebaseUsed ? analysis.m_aTablebaseEntries[move.m_nIndex] : NO_TABLEBASE_ENTRY;
  return ComposeMainAnalysisScore(move.m_nPrimary, move.m_nSecondary, analysis.m_nSortBias, entry);
}

int8_t ComposeMainAnalysisScore(uint8_t primary, uint8_t secondary, uint8_t sortBias, uint8_t tablebaseEntry) {
  int score = AsSigned(uint8_t(secondary + sortBias)) + 4 * AsSigned(primary);
  if (tablebaseEntry != NO_TABLEBASE_ENTRY) score += tablebaseEntry - TABLEBASE_ENTRY_NEUTRAL;
  return int8_t(std::clamp(score, SCORE_MIN, SCORE_MAX));
}

TMoveScoring::TMoveScoring(TChessboard& board, TNodeAnalysis& analysis, TMainAnalysis& values,
                           TMainAnalysisMove& move)
    : m_Board(board),
      m_Child(*move.m_pChild),
      m_Analysis(analysis),
      m_Values(values),
      m_MoveValues(move),
      m_Move(*move.m_pMove),
      m_nPrimary(move.m_nPrimary),
      m_nSecondary(move.m_nSecondary),
      m_Figure(MovedFigureOf(board.m_Board[move.m_pMove->m_From])),
      m_nFromFile(FileOf(move.m_pMove->m_From)),
      m_nFromRank(RankOf(move.m_pMove->m_From)),
      m_nToFile(FileOf(move.m_pMove->m_To)),
      m_nToRank(RankOf(move.m_pMove->m_To)) {}

TScoringOutcome TMoveScoring::Score() {
  ScoreNodeWideSignals();
  if (m_Figure == TMovedFigure::Rook || m_Figure == TMovedFigure::Queen) ScoreRookOrQueenMove();
  ScoreTrackedPawnAndKingRoute();
  switch (m_Figure) {
    case TMovedFigure::Bishop:
    case TMovedFigure::Queen: ScoreBishopOrQueenMove(); break;
    case TMovedFigure::King: ScoreKingMove(); break;
    case TMovedFigure::Knight: ScoreKnightMove(); break;
    case TMovedFigure::Pawn: ScorePawnMove(); break;
    case TMovedFigure::Rook: break;
  }
  ScorePassAndPawnShape();
  ScoreLeadingWhitePawn();
  if (m_Analysis.m_nQueenEndingMark != 0) ScoreQueenEnding();
  ScoreTwoRooksAgainstEdgeKing();
  if (m_Analysis.m_nLockedShuttle != 1) {
    if (ScoreDangerousBlackPawn() == TScoringOutcome::RestartLoop) return TScoringOutcome::RestartLoop;
  } else if (m_Figure == TMovedFigure::King) {
    ScoreLockedShuttleKingMove();
  }
  ScoreBlackPawnReplies();
  ScoreListedMoves();
  if (m_Analysis.m_nPawnEndingVerdict == 1) ScoreBlackPawnCensus();
  if (m_Analysis.m_bSplitPawnsRook) ScoreSplitPawnsProbe();
  return TScoringOutcome::Scored;
}

// Group A.
void TMoveScoring::ScoreNodeWideSignals() {
  const TMainAnalysis& v = m_Values;
  // Squeeze squares: White taking safely on one of them tightens the net,
  // most of all on the board's edge.
  if (v.m_bQueenSqueeze && v.m_lstSqueezeSquares.m_nCount != 0 && !v.m_bSqueezeSquareWeak) {
    const uint8_t rating = m_Child.ClassifySafeWhiteCapturesOnSquares(v.m_lstSqueezeSquares);
    AddPrimary(-rating);
    AddSecondary(-rating);
  }
  if (v.m_bWatchedOfficer && m_MoveValues.m_nRecaptureValue == 0 && m_MoveValues.m_nCaptureGain == 0)
    ScoreWatchedBlackOfficer();
  if (v.m_bPreSearchMate && m_Move.IsSameMove(v.m_mvPreSearchMove)) AddPrimary(-LOST_FIGURE_PENALTY);
  if (v.m_bTwoKnightsOnly) ScoreTwoKnightsAgainstKing();
}

// The black officer the node watched is won when White attacks it through
// the black king's square and Black does not cover it.
void TMoveScoring::ScoreWatchedBlackOfficer() {
  const int officer = m_Values.m_nWatchedOfficerSquare;
  bool bAttacked;
  {
    TEmptiedSquare liftedKing(m_Child, m_Child.m_BlackKing.Square());
    bAttacked = m_Child.IsSquareAttackedByWhite(FileOf(officer), RankOf(officer));
  }
  if (bAttacked && !m_Child.IsSquareAttackedByBlack(FileOf(officer), RankOf(officer)))
    AddPrimary(m_Values.m_bWatchedOfficerAttacked ? -1 : -LOST_FIGURE_PENALTY);
}

// Two knights mate only a king kept from the middle: a move that leaves the
// edge king an unattacked inner flight goes back.
void TMoveScoring::ScoreTwoKnightsAgainstKing() {
  bool bInnerFlight;
  switch (m_Values.m_nBlackKingEdgeDistance) {
    case 0: bInnerFlight = m_Child.HasUnattackedBlackKingNeighbourOffEdge(); break;
    case 1: bInnerFlight = m_Child.HasUnattackedBlackKingNeighbourInCentre(); break;
    default: return;
  }
  AddPrimary(bInnerFlight ? 2 : -2);
}

// Group B.
void TMoveScoring::ScoreTrackedPawnAndKingRoute() {
  const TMainAnalysis& v = m_Values;
  if ((m_Board.m_wFlags & F_PAWN_MATERIAL_FREE_BLACK_KING) && v.m_nLeadingWhitePawn != NO_SQUARE) {
    const bool bPawnMoves = IsMoveOf(v.m_nLeadingWhitePawn);
    const int tracked = bPawnMoves ? m_Move.m_To : v.m_nLeadingWhitePawn;
    const int plies = m_Child.m_nMoves >= 3 ? 3 : 1;
    if (!m_Child.IsSquareAttackedByUnpinnedWhitePawn(FileOf(tracked), RankOf(tracked)) &&
        m_Child.CanBlackWinFigureWithinPlies(tracked, plies)) {
      AddPrimary(v.m_bOtherWhitePawnSafeMove ? 1 : 2);
      m_bSkipPawnRules = bPawnMoves && !v.m_bOtherWhitePawnSafeMove;
    }
  }
  const TSpecialHeuristics route = SH_AREKINGSNEAR | SH_ONECOLORPLAYPOSSIBLE;
  if ((m_Board.m_SpecialHeuristics & route) != route) return;
  if (m_Board.m_OneColorPlayMode != 0 && v.m_bPassVerdict) return;
  // Under one-colour play the white king must walk to the black king: a move
  // that lengthens its route goes back, one that cuts it off most of all.
  const TChessboard::TKingRoute after = m_Child.FindWhiteKingRouteToBlackKing();
  const int before = v.m_nRouteLengthBefore;
  if (int8_t(after.m_FirstStep) >= 0)
    AddSecondary(8 * (after.m_nLength - (before < 0 ? 12 : before)));
  else if (before > 0)
    AddSecondary(8 * (12 - before));
}

// The white king's steps toward the black king while Black passes or the
// queen hunts: fewer steps bring the move forward.
void TMoveScoring::ScorePassTracking(int8_t difference) {
  const TMainAnalysis& v = m_Values;
  if (m_Analysis.m_nPawnEndingVerdict == 0 || v.m_nDangerousBlackPawn == NO_SQUARE ||
      v.m_lstFlaggedBlackPawns.m_nCount < 2 || v.m_lstFlaggedBlackPawns.Contains(m_Move.m_To))
    AddPrimary(difference);
  AddSecondary(2 * difference);
}

// Group C.
void TMoveScoring::ScorePassAndPawnShape() {
  const TMainAnalysis& v = m_Values;
  const TMainAnalysisMove& mv = m_MoveValues;
  if (m_Board.m_OneColorPlayMode != 0 && m_Figure != TMovedFigure::King && v.m_bPassTracking && !v.m_bPassVerdict &&
      mv.m_nCaptureGain == 0)
    ScorePassTracking(AsSigned(GetSquareDifference(mv.m_nWhiteKingStepsAfter, v.m_nWhiteKingStepsBefore)));

  const int whiteOfficers = CountWhiteOfficers(m_Board);
  const bool bLoneMinorAtMost = whiteOfficers == 0 || (whiteOfficers == 1 && CountHeavyFigures(m_Board.m_aFigureCounts, WHITE) == 0);
  if (m_Figure == TMovedFigure::Pawn && mv.m_nRecaptureValue >= 1 && m_Board.m_aFigureCounts[FC_WHITE_PAWNS] >= 2 &&
      !v.m_bPromotionWins && bLoneMinorAtMost && m_Child.DoesWhitePromoteAfterBlackTakesOn(m_Move.m_To))
    AddPrimary(-(2 + mv.m_nRecaptureValue));

  // A black bishop is met on its own colour.
  const TBitboard blackBishops = m_Board.FiguresWithBits(BLACK, BISHOP) & ~m_Board.FiguresWithBits(BLACK, ROOK);
  if ((m_Board.m_wFlags & F_SCREENING_CLASS) && blackBishops) {
    if (SquareColour(m_Move.m_To) != SquareColour(LowestSquare(blackBishops))) {
      if (m_Figure != TMovedFigure::Bishop) AddPrimary(-2);
    } else {
      AddPrimary(1);
      if (m_Figure == TMovedFigure::Pawn && m_Move.PromotedKind() == 0 && m_Board.m_Board[m_Move.m_To + 8] != EMPTY)
        AddPrimary(3);
    }
  }

  // Two connected passed black pawns: White's figures belong in front of
  // them, in the corridor of their two files.
  if (!(m_Board.m_wFlags & F_PASSED_PAWN_PAIR_CORRIDOR)) return;
  const int file = m_Board.m_pSearchData->m_nPassedPawnPairFile;
  if ((m_nToFile != file && m_nToFile != file + 1) || m_nToRank >= 7) return;
  const auto pawnsAbove = [&](int rank) {
    return HasBlackPawnInFileBand(m_Board.m_Board, file, rank, file) &&
           HasBlackPawnInFileBand(m_Board.m_Board, file + 1, rank, file + 1);
  };
  if (!pawnsAbove(std::min(m_nToRank + 1, 6))) return;
  if (m_nFromFile != file && m_nFromFile != file + 1) {
    AddSecondary(-22);
    return;
  }
  if (!pawnsAbove(m_nFromRank == 7 ? 7 : m_nFromRank + 1)) AddSecondary(-22);
}

// Group D.
void TMoveScoring::ScoreLeadingWhitePawn() {
  const TMainAnalysis& v = m_Values;
  const TSquare pawn = v.m_nLeadingWhitePawn;
  if (pawn == NO_SQUARE) return;
  const int exchange = m_MoveValues.m_nExchangeBalance;
  const auto loseExchange = [&] {
    if (exchange >= 1) AddPrimary(-std::max(exchange, 5));
  };
  if (RankOf(pawn) == 6) {
    const int promotion = pawn + 8;
    const bool bFromFront = m_Move.m_From == promotion;
    if (v.m_bLeadingPawnPromotionContested) {
      bool bCovered;
      {
        TEmptiedSquare lifted(m_Child, pawn);
        bCovered = m_Child.IsSquareAttackedByWhite(FileOf(promotion), RankOf(promotion));
        if (!v.m_bLeadingPawnAttacked && !IsMoveOf(pawn) &&
            !m_Child.IsSquareAttackedByBlack(FileOf(promotion), RankOf(promotion)) &&
            (m_Move.m_To == v.m_sqLeadingPawnPromotionAttacker ||
             m_Child.IsSquareAttackedByWhite(m_nToFile, m_nToRank)))
          AddPrimary(-2);
      }
      if (bCovered && !v.m_bLeadingPawnPromotionCovered) AddPrimary(-1);
      if (!bCovered && v.m_bLeadingPawnPromotionCovered) AddPrimary(1);
      if (v.m_bLeadingPawnBlockedByOwn && bFromFront && ChildGivesCheck()) {
        AddPrimary(-1);
        loseExchange();
      }
    } else if (v.m_bLeadingPawnBlockedByOwn && bFromFront) {
      AddPrimary(-1);
      if (ChildGivesCheck()) {
        AddPrimary(-1);
        loseExchange();
      }
    }
  }
  // A single attacked pawn near a king with few guards: protect or advance it.
  if (m_Board.m_aFigureCounts[FC_WHITE_PAWNS] != 1 || !v.m_bBlackKingFewOwnNeighbours || !v.m_bLeadingPawnAttacked ||
      v.m_bLeadingPawnCovered)
    return;
  const int square = IsMoveOf(pawn) ? m_Move.m_To : pawn;
  if (m_Child.IsSquareAttackedByWhite(FileOf(square), RankOf(square))) AddPrimary(-3);
  if (!m_Child.IsSquareAttackedByBlack(FileOf(square), RankOf(square))) AddPrimary(IsMoveOf(pawn) ? -4 : -1);
}

// Group F: two rooks keep an edge king in by standing on lines far from it,
// and by guarding each other.
void TMoveScoring::ScoreTwoRooksAgainstEdgeKing() {
  if (!(m_Board.m_SpecialHeuristics & SH_KEEPKINGWITHINEXTEDGE) || m_Figure != TMovedFigure::Rook) return;
  if (m_Board.m_aFigureCounts[FC_WHITE_ROOKS] != 2 || m_Board.m_aFigureCounts[FC_WHITE_QUEENS] != 0) return;
  const int8_t before = AsSigned(m_Board.IsSquareTwoAlongEdgeFromBlackKing(m_Move.m_From));
  const int8_t after = AsSigned(m_Child.IsSquareThreeAlongEdgeFromBlackKing(m_Move.m_To));
  if (before < 0 || after < 0) return;
  const int change = (after != 0) - (before != 0) - DoWhiteRooksShareLine(m_Board) + DoWhiteRooksShareLine(m_Child);
  if (change > 0) AddPrimary(-4);
  if (change < 0) AddPrimary(4);
}

// Group H.
void TMoveScoring::ScoreListedMoves() {
  const TMainAnalysis& v = m_Values;
  const TMainAnalysisMove& mv = m_MoveValues;
  if (v.m_lstMateThreatMoves.Contains(m_Move)) AddPrimary(-5);
  if (v.m_lstBreakMovesWithRooks.Contains(m_Move)) AddPrimary(mv.m_nCaptureGain - mv.m_nRecaptureValue - 9);
  if (v.m_lstBreakMovesNoRooks.Contains(m_Move)) AddPrimary(-2);

  // A queen net right after a queen promotion, or Black mated after every
  // reply: the move is tried early.
  const bool bBruteForce = m_Board.m_pProblem && m_Board.m_pProblem->m_bBruteForceRun;
  if (m_Board.m_OneColorPlayMode != 0 || bBruteForce || v.m_nBlackPawnEscape != 0 || m_Move.PromotedKind() == QUEEN)
    return;
  if (m_Board.m_pParent && m_Board.m_pParent->m_LastMove.PromotedKind() == QUEEN) {
    if (m_Child.DoAllBlackRepliesAllowQuickMate(v.m_nQueenNetDepth)) AddPrimary(-4);
  } else if (m_Child.DoAllBlackRepliesAllowQuickMate(1)) {
    AddPrimary(CountBlackOfficers(m_Child) == 1 ? -4 : -2);
  }
}
