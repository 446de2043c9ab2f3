// The capture rules of the reduced screening: a reply that takes a white
// figure is tried early by the value it takes, more so when Black's material
// is strong or the figure guarded the black king's zone; and by what White
// has left to mate with: a seventh-rank pawn taken, White's last heavy
// figure taken while no pawn promotes at once, the balance after the
// capture, and no pawn left to promote once an officer is gone.

#include <optional>

#include "board/record/material_counts.h"
#include "board/squares/geometry.h"
#include "search/screening/reduced/reduced_screening.h"

namespace screening {
namespace {

constexpr int PROMOTION_RANK = 6;  // White's 7th rank
constexpr uint8_t ZONE_CONTROLLERS_FOR_KEEPER = 4;
constexpr uint8_t FEW_WHITE_OFFICERS = 3;
constexpr int16_t HEAVY_LOSS = 11;
constexpr int16_t ROOK_LOSS_WITH_PAWNS = 7;
constexpr int16_t OFFICER_LOSS_NEAR_KING = 5;

// A white pawn taken: on the seventh rank by whether it would have promoted,
// lower down it matters little; without white officers by the lead pawn.
void ScorePawnTaken(const TReducedState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  const int to = reply.move.m_To;
  if (RankOf(to) != PROMOTION_RANK) {
    if (!(node.m_wFlags & F_QUICK_SEARCH_DEEPER)) reply.nScoreMinor += 3;
  } else if (node.CanWhitePawnPromoteFromSeventhRank(to)) {
    if (CountHeavyFigures(reply.child.m_aFigureCounts, WHITE) == 0) reply.nScoreMinor -= 10;
    else if (node.m_aFigureCounts[FC_WHITE_QUEENS] == 0) reply.nScoreMinor -= 6;
  }
  if (state.values.nWhiteOfficers != 0) return;
  const TSquare lead = state.values.LeadWhitePawn.sqPawn;
  (lead != NO_SQUARE && RankOf(to) == RankOf(lead) ? reply.nScoreMajor : reply.nScoreMinor) -= 1;
}

// Under SH_FINDFORCEDMATE White's queen, or its last rook, taken while no
// pawn promotes at once ends White's attack. True when that decided it.
bool ScoreLastHeavyFigureTaken(const TReducedState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  if (!(node.m_SpecialHeuristics & SH_FINDFORCEDMATE)) return false;
  if (reply.nCapturedKind == QUEEN) {
    if (reply.child.CanWhitePromoteSeventhRankPawn(TChessboard::TPromotionForm::UNCOVERED) != 0) return false;
    reply.nScoreMajor -= HEAVY_LOSS;
    return true;
  }
  if (reply.nCapturedKind != ROOK || CountHeavyFigures(node.m_aFigureCounts, WHITE) != 1) return false;
  if (reply.child.CanWhitePromoteSeventhRankPawn() != 0) return false;
  const bool bWhiteKeepsPlay =
      node.m_aFigureCounts[FC_WHITE_PAWNS] > 0 || CountMinorFigures(node.m_aFigureCounts, WHITE) >= 2;
  reply.nScoreMajor -= bWhiteKeepsPlay ? ROOK_LOSS_WITH_PAWNS : HEAVY_LOSS;
  return true;
}

// A heavy figure (or a minor one where no queen or rook is left) taken.
void ScoreHeavyFigureTaken(const TReducedState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  if (CountHeavyFigures(node.m_aFigureCounts, WHITE) == 1) {
    reply.nScoreMinor -= (node.m_SpecialHeuristics & SH_FINDFORCEDMATE) ? 6 : 2;
    if (node.m_aFigureCounts[FC_WHITE_PAWNS] == 0 && CountMinorFigures(node.m_aFigureCounts, WHITE) <= 1)
      reply.nScoreMajor -= HEAVY_LOSS;
    return;
  }
  if (CountHeavyFigures(node.m_aFigureCounts, BLACK) == 0) return;
  reply.nScoreMinor -= 2;
  if (Material(child, BLACK) - child.GetBestMaterialGainOfSideToMove() > Material(child, WHITE)) reply.nScoreMajor -= 2;
}

// A white officer taken with no pawn left to promote at once: against
// Black's strong material, and near the surrounded black king. The child is
// scanned at most once.
void ScoreOfficerTakenWithoutPromotion(const TReducedState& state, TScreenedReply& reply, int capturedClass) {
  TChessboard& node = state.node;
  const TReducedNode& v = state.values;
  const TSpecialHeuristics word = node.m_SpecialHeuristics;
  std::optional<bool> promotes;
  const auto canPromote = [&] {
    if (!promotes) promotes = reply.child.CanWhitePromoteSeventhRankPawn() != 0;
    return *promotes;
  };
  const bool bStrongBlack =
      v.bBlackMaterialStrong || ((word & (SH_ASSERTBLACKKINGSURROUNDED | SH_FINDFORCEDMATE)) && v.nBlackOfficers >= 4 &&
                                 node.GetBlackOfficersMaterial() > node.GetWhiteOfficersMaterial());
  if (bStrongBlack && !canPromote()) reply.nScoreMajor -= int16_t(capturedClass);
  if ((word & SH_ASSERTBLACKKINGSURROUNDED) && v.nWhiteOfficers <= FEW_WHITE_OFFICERS &&
      SquareDistance(reply.move.m_To, node.m_BlackKing.Square()) <= 2 && !canPromote())
    reply.nScoreMajor -= OFFICER_LOSS_NEAR_KING;
}

}  // namespace

void ScoreReducedCapture(TReducedState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  const TReducedNode& v = state.values;
  const uint8_t kind = reply.nCapturedKind;
  const int to = reply.move.m_To;
  const int t = ReducedClassOfKind(node, kind);
  reply.nScoreMinor -= int16_t(4 * t);
  if (v.bBlackMaterialStrong) {
    if (kind != PAWN) {
      reply.nScoreMinor -= int16_t(2 * t);
    } else if (CountHeavyFigures(node.m_aFigureCounts, WHITE) < 2 && v.nWhiteOfficers < 4) {
      reply.nScoreMinor -= 2;
    }
  }
  if (kind >= BISHOP && v.nWhiteZoneControllers >= ZONE_CONTROLLERS_FOR_KEEPER && v.nWhiteOfficers <= FEW_WHITE_OFFICERS &&
      node.DoesWhiteFigureReachBlackKingZone(to))
    reply.nScoreMinor -= 4;
  if (kind == PAWN) {
    ScorePawnTaken(state, reply);
    return;
  }
  if (t >= 3 && !ScoreLastHeavyFigureTaken(state, reply)) ScoreHeavyFigureTaken(state, reply);
  ScoreOfficerTakenWithoutPromotion(state, reply, t);
}

}  // namespace screening
