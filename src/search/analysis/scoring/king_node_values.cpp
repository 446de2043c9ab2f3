// The last node values of the main analysis: the kings and the checker of
// the white king, the white figure Black can win, the black pawn census and
// the knights' ratings against the pawns, the short lists of special white
// moves that the scoring rules reward, the squeeze squares of the queen
// ending and the verdicts for positions in which Black may pass. The move
// lists run searches of their own, so only far from the horizon and never
// while Black may pass.

#include <algorithm>

#include "board/record/material_counts.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/node_analysis.h"
#include "search/analysis/scoring/main_analysis.h"

namespace {

void RateWhiteKnightsAgainstBlackPawns(TChessboard& position, TMainAnalysis& values);
void ComputeListedMoves(TChessboard& position, TMainAnalysis& values);
void ComputeQueenEndingSqueeze(TChessboard& position, const TNodeAnalysis& analysis, TMainAnalysis& values);

constexpr int MATE_THREAT_MIN_PLIES = 15;
constexpr int BREAK_MOVES_MIN_PLIES = 13;
constexpr int KING_STEPS_MIN_PLIES = 17;
constexpr int MATE_THREAT_DEPTH = 9;
constexpr int BREAK_MOVES_DEPTH = 5;
constexpr int BREAK_MOVES_WITH_ROOKS = 10;
constexpr int BREAK_MOVES_NO_ROOKS = 1;
constexpr int QUEEN_NET_TEST_DEPTH = 3;
constexpr int QUEEN_NET_TEST_VALUE = 2;
// The white king this many steps away or more leaves the queen ending to the
// squeeze of the black pawns; nearer, its steps are tracked.
constexpr uint8_t SQUEEZE_MIN_KING_STEPS = 5;
// The black-may-pass modes whose colour White follows with its king steps.
constexpr uint8_t PASS_WHITE_SQUARES = 1, PASS_BLACK_SQUARES = 2;

void ListMoves(TListedMoves& list, const TMove* moves, uint8_t count) { list.m_Moves.assign(moves, moves + count); }

}  // namespace

void TChessboard::ComputeKingNodeValues(const TNodeAnalysis& analysis, TMainAnalysis& values) {
  if (m_WhiteKingChecker != CHECKER_NONE) {
    int file = 0, rank = 0;
    values.m_nWhiteKingChecker = GetBlackCheckerOfWhiteKing(file, rank);
    values.m_nWhiteKingCheckerFile = uint8_t(file);
    values.m_nWhiteKingCheckerRank = uint8_t(rank);
  }
  std::fill(std::begin(values.m_abDiagonalMobility), std::end(values.m_abDiagonalMobility), uint8_t(255));
  const int hanging = FindHangingWhiteFigure();
  values.m_nHangingWhiteFigure = int8_t(hanging);
  values.m_nHangingWhiteValue = hanging >= 0 ? FigureValue(m_Board[hanging]) : 0;
  values.m_bRestarted = false;
  const TKingSquare &white = m_WhiteKing, &black = m_BlackKing;
  values.m_nBlackFiguresAroundWhiteKing = CountBlackFiguresAroundSquare(m_Board, white.m_File, white.m_Rank);
  values.m_nKingDistance = uint8_t(SquareDistance(white.m_File, white.m_Rank, black.m_File, black.m_Rank));
  values.m_nKingManhattanDistance =
      uint8_t(LineDistance(white.m_File, black.m_File) + LineDistance(white.m_Rank, black.m_Rank));
  if ((m_SpecialHeuristics & SH_AREKINGSNEAR) && (m_SpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE))
    values.m_nRouteLengthBefore = int8_t(FindWhiteKingRouteToBlackKing().m_nLength);
  if (analysis.m_nPawnEndingVerdict != 0) {
    const bool bWithTargets = values.m_lstFlaggedBlackPawns.m_nCount && m_aFigureCounts[FC_WHITE_QUEENS];
    values.m_nPawnCensus =
        CountWhiteAttacksOnBlackPawns(values.m_PawnCensus, bWithTargets ? &values.m_lstAllBlackPawnTargets : nullptr);
  }
  RateWhiteKnightsAgainstBlackPawns(*this, values);
  ComputeListedMoves(*this, values);
  ComputeQueenEndingSqueeze(*this, analysis, values);
  const bool bBlackMayPass = m_OneColorPlayMode != 0;
  values.m_nBlackPawnEscape = bBlackMayPass ? 0 : EvaluateBlackEscape();
  values.m_bSafePromotion = FindSafePromotionPawn() != NO_SQUARE;
  values.m_bPassVerdict = bBlackMayPass && CanWhiteSafelyCaptureBlackFigure();
}

namespace {

// Knights alone against black pawns: how each stands against them. A knight
// that stands well takes the danger out of Black's pawn race.
void RateWhiteKnightsAgainstBlackPawns(TChessboard& position, TMainAnalysis& values) {
  const uint8_t* counts = position.m_aFigureCounts;
  if (!counts[FC_WHITE_KNIGHTS] || counts[FC_WHITE_ROOKS] || counts[FC_WHITE_QUEENS]) return;
  if (values.m_nDangerousBlackPawn == NO_SQUARE && !values.m_lstTargetBlackPawns.m_nCount &&
      !values.m_lstFlaggedBlackPawns.m_nCount)
    return;
  for (TBitboard knights = position.FiguresWithBits(WHITE, KNIGHT); knights;) {
    const int knight = PopLowestSquare(knights);
    const uint8_t rating = position.RateWhiteFigureAgainstBlackPawns(
        knight, values.m_nDangerousBlackPawn, values.m_lstTargetBlackPawns, values.m_lstFlaggedBlackPawns);
    values.m_abKnightRatings[knight] = rating;
    if (rating != 0) values.m_bBlackPawnRaceDangerous = false;
  }
}

void ComputeListedMoves(TChessboard& position, TMainAnalysis& values) {
  const bool bBlackMayPass = position.m_OneColorPlayMode != 0;
  TMove moves[TListedMoves::CAPACITY];
  if (position.m_nMoves >= MATE_THREAT_MIN_PLIES && !bBlackMayPass)
    ListMoves(values.m_lstMateThreatMoves, moves, position.CanWhiteConvertMaterialLead(MATE_THREAT_DEPTH, moves, 0));
  if (position.m_nMoves >= BREAK_MOVES_MIN_PLIES && !bBlackMayPass) {
    const uint8_t* counts = position.m_aFigureCounts;
    const int blackOfficers = CountOfficers(counts, BLACK);
    if (CountHeavyFigures(counts, BLACK) || blackOfficers >= 2)
      ListMoves(values.m_lstBreakMovesWithRooks, moves,
                position.CountMaterialWinningWhiteMoves(BREAK_MOVES_DEPTH, BREAK_MOVES_WITH_ROOKS, 0, moves));
    if (blackOfficers == 0)
      ListMoves(values.m_lstBreakMovesNoRooks, moves,
                position.CountMaterialWinningWhiteMoves(BREAK_MOVES_DEPTH, BREAK_MOVES_NO_ROOKS, 0, moves));
  }
  // A queen White has just promoted may already close a net: a short
  // search in which White wins material with it.
  const bool bAfterQueenPromotion = position.m_pParent && position.m_pParent->m_LastMove.PromotedKind() == QUEEN;
  if (bAfterQueenPromotion &&
      position.CountMaterialWinningWhiteMoves(QUEEN_NET_TEST_DEPTH, QUEEN_NET_TEST_VALUE, 0) != 0)
    values.m_nQueenNetDepth = QUEEN_NET_FOUND_DEPTH;
  values.m_nPromotionGuardSquare =
      values.m_lstMateThreatMoves.Count() ? NO_SQUARE : position.FindLoneDefenderOfPromotionSquare();
}

void ComputeQueenEndingSqueeze(TChessboard& position, const TNodeAnalysis& analysis, TMainAnalysis& values) {
  values.m_lstSqueezeSquares.Clear();
  position.CollectBlackPawnsStoppingWhitePassers(values.m_lstSqueezeSquares);
  values.m_nClosedWhiteOfficers = position.CollectWhiteFiguresShutInByPawns(nullptr);
  const bool bQueenEnding = analysis.m_nQueenEndingMark != 0;
  const bool bFarFromHorizon = position.m_nMoves >= KING_STEPS_MIN_PLIES;
  const int minor = values.m_nLoneBlackMinor;
  if (bFarFromHorizon && bQueenEnding && minor >= 0 && position.m_Board[minor] == BLACK_BISHOP)
    values.m_nBishopVerdictBefore =
        int8_t(position.GetBishopDistanceToBlackKingZoneWithFigureLifted(minor, position.FindWhiteQueenSquare()));
  values.m_nWhiteKingStepsBefore = bFarFromHorizon ? position.GetWhiteKingStepsToBlackKing() : 255;
  values.m_nBlackKingRegionWidth = bQueenEnding && bFarFromHorizon ? position.GetBlackKingRegionWidth()
                                                                   : uint8_t(values.m_nBlackKingEdgeDistance + 1);
  const bool bSqueezeCase = bQueenEnding && !values.m_bPromotionWins && !values.m_bPromotionNow &&
                            values.m_nBishopVerdictBefore == -1;
  const bool bKingFar = values.m_nWhiteKingStepsBefore >= SQUEEZE_MIN_KING_STEPS;
  values.m_bQueenSqueeze = bSqueezeCase && bKingFar;
  values.m_bPassTracking = (bSqueezeCase && !bKingFar) || position.m_OneColorPlayMode == PASS_WHITE_SQUARES ||
                           position.m_OneColorPlayMode == PASS_BLACK_SQUARES;
  if (values.m_bQueenSqueeze) {
    const TSquareSet& squares = values.m_lstSqueezeSquares;
    for (int i = 0; i < squares.m_nCount && !values.m_bSqueezeSquareWeak; ++i)
      values.m_bSqueezeSquareWeak =
          position.CanWhiteTakeOn(FileOf(squares.m_aSquares[i]), RankOf(squares.m_aSquares[i]));
  }
}

}  // namespace
