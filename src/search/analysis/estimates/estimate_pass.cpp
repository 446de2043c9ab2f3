// The estimate pass of the node analysis: every candidate move scored by
// how much depth it still seems to need, then ordered. This file holds the
// values computed once per node before the first move is looked at.

#include "search/analysis/estimates/estimate_pass.h"

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "search/analysis/node_analysis.h"

namespace {

// On White's previous move: the node analysis above singled it out, so a
// black recapture on its target is worth a closer look.
constexpr uint8_t PROMOTION_MARK_WATCHED_TARGET = 0x40;

// Retries cost a second sub-search; they are allowed nearer the horizon in
// crowded forced-mate positions and with the sweeping rook.
constexpr int RETRY_PLIES_SWEEPING_ROOK = 15;
constexpr int RETRY_PLIES_CROWDED_FORCED_MATE = 21;
constexpr int RETRY_PLIES = 41;
constexpr int CROWDED_MIN_FFM_LEVEL = 5;
constexpr int CROWDED_MIN_OFFICERS = 9;
constexpr int CROWDED_MIN_HEAVY_FIGURES = 4;
constexpr int SEA_SNAKE_BASE_PLIES = 11;
constexpr int SEA_SNAKE_PLIES_PER_EXTRA_PAWN = 4;
constexpr int SEA_SNAKE_MAX_DEPTH = 9;
constexpr int SEA_SNAKE_MIN_PLIES = 23;
// The second sea-snake test is preferred unless it needs more than two
// moves beyond the first.
constexpr int SEA_SNAKE_ALTERNATIVE_SLACK = 2;
constexpr int RETRY_MAX_WHITE_KING_ZONE_GUARDS = 3;
constexpr int CROWDING_ON_EDGE = 4;
constexpr int CROWDING_IN_CORNER = 1;
constexpr TSpecialHeuristics KINGS_NEAR_ON_ONE_COLOUR = SH_AREKINGSNEAR | SH_ONECOLORPLAYPOSSIBLE;

uint8_t MaterialOf(const uint8_t* counts, uint8_t colour) {
  return uint8_t(9 * counts[CountIndex(colour, FC_WHITE_QUEENS)] + 5 * counts[CountIndex(colour, FC_WHITE_ROOKS)] +
                 3 * counts[CountIndex(colour, FC_WHITE_BISHOPS)] + 3 * counts[CountIndex(colour, FC_WHITE_KNIGHTS)] +
                 counts[CountIndex(colour, FC_WHITE_PAWNS)]);
}

// Black's last move put a figure (not the king, not a pawn) where Black does
// not guard it, in answer to a white move the analysis above had marked.
bool IsBlackLastMoveUndefended(const TChessboard& node) {
  if (!node.m_pParent || node.m_nMoves == node.m_nRootMoves) return false;
  if (!(node.m_pParent->m_LastMove.m_Promotion & PROMOTION_MARK_FEW_ESCAPES)) return false;
  const int to = node.m_LastMove.m_To;
  const uint8_t kind = KindOf(node.m_Board[to]);
  if (kind == KING || kind == PAWN) return false;
  return !node.IsSquareAttackedByBlack(FileOf(to), RankOf(to));
}

// In check: a capture in the list that the move maker accepts.
bool CanCaptureAnswerCheck(const TChessboard& node, const TNodeAnalysis& analysis) {
  for (uint8_t i = 0; i < analysis.m_nCount; ++i) {
    TMove move = analysis.m_pMoves[i];
    if (move.IsPass() || node.m_Board[move.m_To] == EMPTY) continue;
    if (node.CopyToNextPly().MakeWhiteMove(move) != MM_NOTMADE) return true;
  }
  return false;
}

// SH_DONTLEAVEMAINDIAGONAL: the figure traced from the root, kept only while
// it shares a diagonal with the black king.
void ComputeTracedFigure(const TChessboard& node, TEstimatePass& pass) {
  const TSquare root = node.m_pSearchData->m_sqMainDiagonalFigure;
  if (!(node.m_SpecialHeuristics & SH_DONTLEAVEMAINDIAGONAL) || root == NO_SQUARE) return;
  const TSquare square = node.TraceFigureFromRoot(root);
  if (square >= 64 || !ShareDiagonal(square, node.m_BlackKing.Square())) return;
  pass.m_nTracedFigure = int8_t(square);
  pass.m_nTracedFigureRoom = node.CountEmptySquaresOnLineToBlackKing(square);
}

// Black's last move takes back Black's move before it, deep enough below
// the root for White's two moves between to be seen.
bool IsBlackShuttling(const TChessboard& node) {
  const TChessboard* parent = node.m_pParent;
  if (!parent || !parent->m_pParent || !parent->m_pParent->m_pParent) return false;
  const TMove& last = node.m_LastMove;
  const TMove& previous = parent->m_pParent->m_LastMove;
  return previous.m_From == last.m_To && previous.m_To == last.m_From;
}

// Two rooks and a minor against a minor with the black king in the corner:
// the net holds when the rooks cut the king off along the edge lines.
void ComputeRookNet(TChessboard& node, TEstimatePass& pass) {
  pass.m_bRookNet = node.IsTwoRooksAndMinorAgainstMinorInCorner() != 0;
  if (!pass.m_bRookNet) {
    node.m_wFlags2 &= ~F2_ROOK_NET;
    return;
  }
  node.m_wFlags2 |= F2_ROOK_NET;
  TSquare rook = NO_SQUARE;
  pass.m_nRookNetRank = int8_t(node.FindWhiteRookCuttingBlackKingRank(rook));
  pass.m_nRookNetFile = int8_t(node.FindWhiteRookCuttingBlackKingFile(rook));
  if (!IsEdgeLine(pass.m_nRookNetRank) || !IsEdgeLine(pass.m_nRookNetFile)) {
    pass.m_bRookNet = false;
    return;
  }
  pass.m_nRookNetRating = int8_t(node.RateWhiteMinorReachOfEdgeLines(pass.m_nRookNetFile, pass.m_nRookNetRank));
}

uint8_t ComputeBlackKingCrowding(const TChessboard& node) {
  const int king = node.m_BlackKing.Square();
  const bool bOnEdge = node.BlackKingEdgeDistance() == 0;
  return uint8_t(node.CountWhiteAttackersAroundBlackKing() + node.CountBlackFiguresAroundBlackKing() +
                 (bOnEdge ? CROWDING_ON_EDGE : 0) + (IsCornerSquare(king) ? CROWDING_IN_CORNER : 0));
}

// The cheap first round of the sub-search pays only where the black king
// has company or White's figures do not yet surround it.
bool MaySubSearchRetry(const TChessboard& node, const TEstimatePass& pass) {
  if (node.m_nMoves > SubSearchRetryPlyLimit(node) || pass.m_nSafePromotionPawn != -1) return false;
  if (node.m_aFigureCounts[FC_WHITE_QUEENS] && node.m_BlackKing.m_Rank >= 6 && KingDistance(node) <= 2 &&
      node.HasFreeWhitePawnNearBlackKingFile())
    return false;
  TSquareSet black{}, white{};
  return node.CollectBlackFiguresControllingBlackKingZone(black) != 0 ||
         node.AddWhiteNonPawnFiguresControllingBlackKingZone(white) < RETRY_MAX_WHITE_KING_ZONE_GUARDS;
}

// The queen's win of the black rooks first; without one the sea-snake's own
// win, deeper when a sole undefended pawn guards the sea-snake square.
void FindSeaSnakeMoves(TChessboard& node, TEstimatePass& pass) {
  const uint8_t* counts = node.m_aFigureCounts;
  const int depth = SeaSnakeHuntDepth(node.m_nMoves, counts[FC_BLACK_PAWNS], counts[FC_WHITE_PAWNS]);
  pass.m_shQueenWinsRooksDepth = int16_t(node.FindBlackRookWinByDeepening(pass.m_QueenWinsRooksMove, uint16_t(depth)));
  if (pass.m_shQueenWinsRooksDepth != 0) return;
  TSearchData& data = *node.m_pSearchData;
  const TSquare pawn = node.GetUndefendedSolePawnDefender(data.m_sqPatternKeySquare);
  // The searches compare the guard pawn with a reply's origin: no pawn is
  // NO_SQUARE there, so that a figure on a1 never passes for it.
  data.m_sqKeySquareGuardPawn = pawn == 0 ? NO_SQUARE : pawn;
  if (pawn == 0) {
    pass.m_shSeaSnakeDepth = int16_t(node.FindPatternWinDepthShort(pass.m_SeaSnakeMove));
    return;
  }
  pass.m_shSeaSnakeDepth = int16_t(node.FindPatternWinDepth(pass.m_SeaSnakeMove));
  TMove alternative{};
  const int16_t alternativeDepth = int16_t(node.FindPatternWinDepthGuardPawnRule(alternative));
  if (alternativeDepth != 0 && alternativeDepth <= pass.m_shSeaSnakeDepth + SEA_SNAKE_ALTERNATIVE_SLACK) {
    pass.m_shSeaSnakeDepth = alternativeDepth;
    pass.m_SeaSnakeMove = alternative;
  }
}

}  // namespace

void TChessboard::ComputeEstimatePassSetUp(TEstimatePass& pass) {
  TSquareSet pinned;
  CollectPinnedWhiteOfficers(pinned);
  pass.m_nPinnedWhiteOfficers = pinned.m_nCount;
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == BLACK_PAWN) {
      pass.m_nFirstBlackPawn = int8_t(square);
      pass.m_nFirstBlackPawnRank = uint8_t(RankOf(square));
      break;
    }
  if (m_pParent) {
    const TMove& whitePrevious = m_pParent->m_LastMove;
    pass.m_bRecaptureOfMarkedMove =
        (whitePrevious.m_Promotion & PROMOTION_MARK_WATCHED_TARGET) && m_LastMove.m_To == whitePrevious.m_To;
  }
  const TSquare pawn = FindSafePromotionPawn();
  pass.m_nSafePromotionPawn = pawn == NO_SQUARE ? int8_t(-1) : int8_t(pawn);
}

void ComputeEstimatePassFeatures(TChessboard& node, const TNodeAnalysis& analysis, TEstimatePass& pass) {
  const uint8_t* counts = node.m_aFigureCounts;
  TSearchData& data = *node.m_pSearchData;
  // The routines that read the preset list see the node's candidates.
  data.m_nRootCandidates = analysis.m_nCount;
  data.m_pRootCandidates = analysis.m_pMoves;
  pass.m_bSafeCheckInList = node.HasSafeCheckInPresetList();
  pass.m_bBlackLastMoveUndefended = IsBlackLastMoveUndefended(node);
  pass.m_bWhiteKingAndBishop = counts[FC_WHITE_BISHOPS] == 1 && CountOfficers(counts, WHITE) == 1 && counts[FC_WHITE_PAWNS] == 0;
  pass.m_nBlackKingZoneAttacks = node.CountUnpinnedWhiteAttackersAroundBlackKing();
  ComputeTracedFigure(node, pass);
  pass.m_nBlackShuttleRookSquares = IsBlackShuttling(node) ? node.GetRepeatedWhiteRookMoveSquares() : 0;
  if (node.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) {
    pass.m_nSweepingRookValue = int8_t(node.EvaluateSweepingRookAgainstPawns());
    pass.m_bWhiteCanWinBlackOfficer = node.CanWhiteWinBlackOfficer();
  }
  pass.m_bCaptureAnswersCheck = node.m_WhiteKingChecker != CHECKER_NONE && CanCaptureAnswerCheck(node, analysis);
  if ((node.m_SpecialHeuristics & KINGS_NEAR_ON_ONE_COLOUR) == KINGS_NEAR_ON_ONE_COLOUR)
    pass.m_nWhiteKingRoute = int8_t(node.FindWhiteKingRouteToBlackKing().m_nLength);
  ComputeRookNet(node, pass);
  pass.m_bMateMoveFound = false;
  pass.m_nBlackKingCrowding = ComputeBlackKingCrowding(node);
  pass.m_nBlackKingFlights = CountFlightsWithKingLifted(node);
  pass.m_nWhiteMaterial = MaterialOf(counts, WHITE);
  pass.m_nBlackMaterial = MaterialOf(counts, BLACK);
  pass.m_shKingZonePressure = node.ScoreWhitePressureOnBlackKingZone();
  pass.m_bSubSearchRetry = MaySubSearchRetry(node, pass);
  pass.m_bSeaSnakeRook = data.m_sqPatternKeySquare >= 0 && counts[FC_BLACK_ROOKS] > 0;
  if (node.m_nMoves >= SEA_SNAKE_MIN_PLIES && pass.m_bSeaSnakeRook) FindSeaSnakeMoves(node, pass);
}

int SubSearchRetryPlyLimit(const TChessboard& node) {
  if (node.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) return RETRY_PLIES_SWEEPING_ROOK;
  const uint8_t* counts = node.m_aFigureCounts;
  const bool bCrowded = CountOfficers(counts, WHITE) + CountOfficers(counts, BLACK) >= CROWDED_MIN_OFFICERS &&
                        CountHeavyFigures(counts, WHITE) + CountHeavyFigures(counts, BLACK) >= CROWDED_MIN_HEAVY_FIGURES;
  if ((node.m_SpecialHeuristics & SH_FINDFORCEDMATE) && node.m_pSearchData->m_nFFMLevel >= CROWDED_MIN_FFM_LEVEL &&
      bCrowded)
    return RETRY_PLIES_CROWDED_FORCED_MATE;
  return RETRY_PLIES;
}

int SeaSnakeHuntDepth(int pliesLeft, int blackPawns, int whitePawns) {
  const int extraPawns = std::max(blackPawns - whitePawns, 0);
  const int depth = (pliesLeft - SEA_SNAKE_PLIES_PER_EXTRA_PAWN * extraPawns - SEA_SNAKE_BASE_PLIES) / 2;
  return std::clamp(depth, 0, SEA_SNAKE_MAX_DEPTH);
}
