// The estimate pass of the node analysis: every candidate move scored by
// how much depth it still seems to need, then ordered. This file holds the
// values computed once per node before the first move is looked at.

#include "search/analysis/estimate_pass.h"

#include <algorithm>

#include "board/figure_guards.h"
#include "board/material.h"
#include "board/search_data.h"
#include "search/analysis/node_analysis.h"

namespace {

// On White's previous move: the node analysis above singled it out, so a
// black recapture on its target is worth a closer look.
constexpr uint8_t PROMOTION_MARK_WATCHED_TARGET = 0x40;
// On a white move: its sub-search left Black at most one escaping reply.
constexpr uint8_t PROMOTION_MARK_FEW_ESCAPES = 0x80;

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
  pass.m_bBlackLastMoveUndefended = IsBlackLastMoveUndefended(node);
  pass.m_bWhiteKingAndBishop = counts[FC_WHITE_BISHOPS] == 1 && CountOfficers(counts, WHITE) == 1 && counts[FC_WHITE_PAWNS] == 0;
  pass.m_bCaptureAnswersCheck = node.m_WhiteKingChecker != CHECKER_NONE && CanCaptureAnswerCheck(node, analysis);
  pass.m_nBlackKingFlights = CountFlightsWithKingLifted(node);
  pass.m_nWhiteMaterial = MaterialOf(counts, WHITE);
  pass.m_nBlackMaterial = MaterialOf(counts, BLACK);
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
