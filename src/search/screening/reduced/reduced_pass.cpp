// The values the reduced screening prepares before its replies (of the call
// and of each pass), and the closing adjustments that turn a reply's two
// scores into its priority byte.

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"
#include "chess/material/static_exchange.h"
#include "search/screening/reduced/reduced_screening.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {
namespace {

constexpr int MIN_MEN_FOR_CHECK_PENALTY = 8;
constexpr int16_t UNANSWERED_CHECK_PENALTY = 6;

bool HasQueenOrRook(const TChessboard& position, uint8_t colour) {
  return CountHeavyFigures(position.m_aFigureCounts, colour) != 0;
}

// Black's material keeps up with White's: the selection said so, or Black
// has at least twice White's less two (a pair of black queens against no
// white queen and at most one rook counts one more).
bool IsBlackMaterialStrong(const TChessboard& node) {
  if (node.m_wFlags & F_SELECTION_MATERIAL_CLASS) return true;
  const uint8_t* counts = node.m_aFigureCounts;
  const int white = CountMaterialPoints(counts, WHITE);
  const bool bQueensAgainstLittle =
      counts[FC_BLACK_QUEENS] >= 2 && counts[FC_WHITE_QUEENS] == 0 && counts[FC_WHITE_ROOKS] <= 1;
  const int black = CountMaterialPoints(counts, BLACK) + (bQueensAgainstLittle ? 1 : 0);
  return black >= 2 * white - 2;
}

// The edge heuristics hold the black king on its edge (or within the next
// ring): a reply of a figure beside the king from the ring just inside it
// keeps the king's cage closed and is tried earlier.
void AdjustForKingOnEdge(const TReducedState& state, TScreenedReply& reply) {
  const TChessboard& node = state.node;
  const TSpecialHeuristics word = node.m_SpecialHeuristics;
  if (!(word & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE))) return;
  const int from = reply.move.m_From;
  if (SquareDistance(from, reply.child.m_BlackKing.Square()) != 1) return;
  const int ring = EdgeDistance(from);
  const int kingEdge = node.BlackKingEdgeDistance();
  if (word & SH_KEEPKINGONTHEEDGE) {
    if (kingEdge == 0 && ring == 1) --reply.nScoreMajor;
  } else if (kingEdge == 1 && ring == 2) {
    --reply.nScoreMajor;
  }
}

}  // namespace

int ReducedClassOfKind(const TChessboard& node, uint8_t kind) {
  const int plain = PlainClassOfKind(kind);
  const bool bMinor = kind == BISHOP || kind == KNIGHT;
  return bMinor && !HasQueenOrRook(node, WHITE) && !HasQueenOrRook(node, BLACK) ? 3 : plain;
}

void AnalyseReducedNode(TChessboard& node, TReducedNode& values) {
  values.nWhiteOfficers = uint8_t(CountWhiteOfficers(node));
  values.nBlackOfficers = uint8_t(CountBlackOfficers(node));
}

void AnalyseReducedPass(TChessboard& node, TReducedNode& v) {
  v.nLowestRepeatedPly = NO_DEPTH_MARK;
  v.nKingReplies = 0;
  v.bRepetitionLatch = false;
  v.LeadWhitePawn = FindLeadWhitePawn(node, v.nWhiteOfficers);
  v.nBlackKingEdgeWeight = BlackKingEdgeWeight(node, node.m_wFlags);
  const uint8_t* counts = node.m_aFigureCounts;
  v.nWhiteLineFigures = uint8_t(counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_ROOKS] + counts[FC_WHITE_QUEENS]);
  v.anWhiteKingZoneOnLines = MakeUnknownZoneLines();
  v.anBlackKingZoneOnLines = MakeUnknownZoneLines();
  v.sqWhitePromotingPawn = node.CanWhitePromoteSeventhRankPawn();
  v.bBlackMaterialStrong = IsBlackMaterialStrong(node);
  v.sqDiagonalKeyFigure = FindDiagonalKeyFigure(node);
  if (node.m_wFlags2 & F2_WRONG_BISHOP_ENDING) v.LastWhitePawn = FindLastWhitePawn(node);
  v.nWhiteZoneControllers = node.CountWhiteNonPawnFiguresControllingBlackKingZone<King, MarkPinned>();
}

void WriteReducedScore(TReducedState& state, TScreenedReply& reply) {
  AdjustForKingOnEdge(state, reply);
  const TChessboard& node = state.node;
  TChessboard& child = reply.child;
  int16_t minor = reply.nScoreMinor;
  if (node.m_SpecialHeuristics == 0) {
    // Without heuristics: taking White's last heavy figure, and a check
    // White cannot answer by taking the checker, are the sharpest replies.
    if ((reply.nCapturedKind & ROOK) && !HasQueenOrRook(child, WHITE)) reply.nScoreMajor -= 2;
    if (child.m_WhiteKingChecker != CHECKER_NONE && CountMen(node) >= MIN_MEN_FOR_CHECK_PENALTY &&
        !child.CanWhiteCaptureFigureOn(reply.move.m_To))
      minor -= UNANSWERED_CHECK_PENALTY;
  }
  reply.entry.m_Priority = PriorityOfScores(reply.nScoreMajor, minor);
}

}  // namespace screening
