// The capture group of the defence screening. A reply that takes a white
// figure is a likely defence in proportion to what it takes, unless White
// wins the taker back; the loss of White's only heavy figure, of a pawn about
// to promote, or of a figure near the surrounded black king weighs more; the
// black king's own captures count by the material left. Every reply then
// meets the cover test: a quiet figure stepping next to its own king only
// blocks the king's flights.

#include <algorithm>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {
namespace {

constexpr uint8_t STRONG_CAPTURE_WEIGHTS[6] = {0, 2, 6, 10, 18, 19};
constexpr uint8_t PROMOTION_UNKNOWN = 255;
constexpr int FORCED_MATE_FULL_LEVEL = 5;
constexpr int HEAVY_LOSS = 11;
constexpr int ROOK_LOSS_WITH_PAWNS = 7;
constexpr int PROMOTION_RANK = 6;  // White's 7th rank

int Material(const TChessboard& position, uint8_t colour) {
  return CountMaterialPoints(position.m_aFigureCounts, colour);
}
int OfficerMaterial(const TChessboard& position, uint8_t colour) {
  return Material(position, colour) - position.m_aFigureCounts[CountIndex(colour, FC_WHITE_PAWNS)];
}

// White takes the capturing figure straight back and Black is then not ahead.
bool DoesWhiteWinTakerBack(const TScreeningState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  if (state.values.bHorizonWithin14 || child.DidLastMoveTakeDecisiveWhiteFigure()) return false;
  const int blackAfterRecapture = Material(child, BLACK) - FigureValue(child.m_Board[reply.move.m_To]);
  return blackAfterRecapture <= Material(child, WHITE) && child.CanWhiteWinLastMovedBlackFigure();
}

// Whether the figure on t was pinned to the black king for a capture on to.
bool IsPinnedForCapture(const TChessboard& node, int t, int to) {
  const int king = node.m_BlackKing.Square();
  if (!ShareLine(t, king)) return false;
  if (IsEdgeSquare(t)) {
    const bool bKingOnEdge = (node.m_wFlags2 & 0x18) == 0;
    const bool bSameEdge = (FileOf(t) == FileOf(king) && IsEdgeLine(FileOf(t))) ||
                           (RankOf(t) == RankOf(king) && IsEdgeLine(RankOf(t)));
    if (!bKingOnEdge || !bSameEdge) return false;
  }
  if (ShareLine(to, king) && ShareLine(to, t) &&
      (FileOf(t) - FileOf(king)) * (RankOf(to) - RankOf(king)) == (RankOf(t) - RankOf(king)) * (FileOf(to) - FileOf(king)))
    return false;
  return node.WouldVacatingSquareExposeBlackKing(FileOf(t), RankOf(t));
}

bool DidWhiteGuardSquare(TChessboard& node, int square) {
  const int king = node.m_WhiteKing.Square();
  if (SquareDistance(king, square) == 1 && !node.IsSquareAttackedByBlackWithSquareEmptied(FileOf(square), RankOf(square), king))
    return true;
  uint8_t attacker;
  return node.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), attacker);
}

bool IsRemovedThreatSkipped(const TScreeningState& state) {
  if (state.values.bHorizonWithin8) return true;
  if (!(state.node.m_SpecialHeuristics & SH_FINDFORCEDMATE)) return false;
  const TSearchData& data = state.data;
  return data.m_bFFMPreliminary || data.m_bFFMCycleTwice ||
         (data.m_bFFMAddNeighbourCaptures == 0 && data.m_nFFMLevel < FORCED_MATE_FULL_LEVEL);
}

// The captured white figure had been about to win a black figure: taking it
// removes the threat, worth that figure unless White still wins it.
void ScoreRemovedThreat(TScreeningState& state, TScreenedReply& reply) {
  if (IsRemovedThreatSkipped(state)) return;
  TChessboard& node = state.node;
  const int from = reply.move.m_From, to = reply.move.m_To;
  const TSquare t = node.FindWinningCaptureOfFigure(to);
  if (t == NO_SQUARE || t == from || node.m_Board[t] == BLACK_KING || node.m_Board[t] == BLACK_PAWN) return;
  const TSearchData& data = state.data;
  if ((node.m_SpecialHeuristics & SH_FINDFORCEDMATE) && data.m_nFFMLevel < FORCED_MATE_FULL_LEVEL &&
      (data.m_bFFMAddNeighbourCaptures == 0 || SquareDistance(t, node.m_BlackKing.Square()) > 3))
    return;
  TChessboard& child = reply.child;
  if (child.CanWhiteWinFigureOnSquare(t) != NO_SQUARE) return;
  if (FigureValue(node.m_Board[t]) <= FigureValue(reply.nMovingFigure) && reply.nMovingFigure != BLACK_KING &&
      child.CanWhiteWinFigureOnSquare(to) != NO_SQUARE)
    return;
  const bool bFullWeight = !node.IsSquareAttackedByFigureAt(to, t) || IsPinnedForCapture(node, t, to) ||
                           DidWhiteGuardSquare(node, to);
  // The saved figure weighs by its class on this board: a minor figure as a
  // rook without heavy figures, unless a black pawn is about to promote.
  const uint8_t savedClass = uint8_t(FigureClassOnNode(state, KindOf(node.m_Board[t]), true));
  reply.nScoreMinor -= bFullWeight ? CaptureWeight(savedClass, state.values.bBlackMaterialStrong) : 1;
}

// The head of the group: the captured class and its reward.
void ScoreCaptureClass(TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& values = state.values;
  TChessboard& node = state.node;
  const uint8_t kind = reply.nCapturedKind;
  const int from = reply.move.m_From, to = reply.move.m_To;
  reply.nScoreMinor -= CaptureWeight(reply.nCapturedClass, values.bBlackMaterialStrong);
  if (values.bBlackMaterialHolds && !DoesWhiteWinTakerBack(state, reply)) {
    const bool bPawnAmongMuch = kind == PAWN && (CountHeavyFigures(node.m_aFigureCounts, WHITE) >= 2 || values.nWhiteOfficers >= 4);
    if (!bPawnAmongMuch) reply.nScoreMinor -= 2 * reply.nCapturedClass;
  }
  const bool bZoneOfficer = IsOfficerKind(kind) && node.DoesWhiteFigureReachBlackKingZone(to);
  if (bZoneOfficer && values.nWhiteZoneControllers >= 4 && values.nWhiteOfficers <= 3) reply.nScoreMinor -= 4;
  if (!values.bHorizonWithin8) {
    const int blackKing = node.m_BlackKing.Square();
    if (values.nBlackKingFlights == 0 && kind == PAWN && RankOf(to) == 5 && reply.nMovingFigure == BLACK_PAWN &&
        SquareDistance(from, blackKing) == 1 && SquareDistance(to, blackKing) != 1)
      reply.nScoreMinor -= 3;
    if (values.nBlackKingFlights <= 1 && bZoneOfficer) reply.nScoreMinor -= 1;
  }
  ScoreRemovedThreat(state, reply);
}

// A rook- or queen-class capture: White's heavy material lost.
void ScoreHeavyCapture(TScreeningState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const bool bForcedMate = node.m_SpecialHeuristics & SH_FINDFORCEDMATE;
  const int whiteHeavy = CountHeavyFigures(node.m_aFigureCounts, WHITE);
  if (bForcedMate) {
    if ((reply.nCapturedKind & QUEEN) == QUEEN && child.CanWhitePromoteSeventhRankPawnWithCheck() == 0) {
      reply.nScoreMajor -= HEAVY_LOSS;
      return;
    }
    if (reply.nCapturedKind == ROOK && whiteHeavy == 1 && child.CanWhitePromoteSeventhRankPawn() == 0) {
      const bool bWhiteKeepsPlay = node.m_aFigureCounts[FC_WHITE_PAWNS] > 0 ||
                                   CountMinorFigures(node.m_aFigureCounts, WHITE) > 1;
      reply.nScoreMajor -= bWhiteKeepsPlay ? ROOK_LOSS_WITH_PAWNS : HEAVY_LOSS;
      return;
    }
  }
  if (whiteHeavy == 1) {
    reply.nScoreMinor -= bForcedMate ? 6 : 2;
    if (node.m_aFigureCounts[FC_WHITE_PAWNS] == 0 && CountMinorFigures(node.m_aFigureCounts, WHITE) <= 1)
      reply.nScoreMajor -= HEAVY_LOSS;
    return;
  }
  if (CountHeavyFigures(node.m_aFigureCounts, BLACK) == 0) return;
  reply.nScoreMinor -= 2;
  const int gain = child.GetBestMaterialGainOfSideToMove();
  if (Material(child, BLACK) - gain > Material(child, WHITE)) {
    reply.nScoreMajor -= 2;
    if (!state.values.bHorizonWithin8 && child.HasBlackPawnFreeToPromote()) reply.nScoreMajor -= 1;
  }
}

// A white pawn taken: by how far it had come.
void ScorePawnCapture(TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& values = state.values;
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int to = reply.move.m_To, file = FileOf(to), rank = RankOf(to);
  if (rank == PROMOTION_RANK) {
    if (node.CanWhitePawnPromoteFromSeventhRank(to)) {
      if (CountHeavyFigures(child.m_aFigureCounts, WHITE) == 0) reply.nScoreMinor -= 10;
      else if (node.m_aFigureCounts[FC_WHITE_QUEENS] == 0) reply.nScoreMinor -= 6;
    }
  } else {
    if (!(node.m_wFlags & 0x2) &&
        (values.bHorizonWithin8 ||
         (!node.CanWhitePawnPromoteUncaptured(file, rank) && !node.IsSquareAboveGuardedNearWhiteKing(file, rank))))
      reply.nScoreMinor += 3;
    if (rank == 5 && !values.bHorizonWithin8 && values.nBlackKingFlights == 0 && reply.nReplyBlackKingFlights > 0) {
      const int blackKing = node.m_BlackKing.Square();
      const auto isNeighbourPawn = [&](int f) {
        const int square = MakeSquare(f, PROMOTION_RANK);
        return f >= 0 && f < 8 && node.m_Board[square] == WHITE_PAWN && SquareDistance(square, blackKing) == 1;
      };
      if ((isNeighbourPawn(file - 1) || isNeighbourPawn(file + 1)) && node.IsWhiteFigureInRangeOfBlackKing(file, rank))
        reply.nScoreMajor -= 1 + (values.nBlackMaterial > values.nWhiteMaterial) +
                             bool(node.m_SpecialHeuristics & SH_FINDFORCEDMATE);
    }
  }
  const bool bWhiteRetakes = child.CanWhiteTakeOnSquare(to);
  if (values.nWhiteOfficers == 0 &&
      !(!values.bHorizonWithin8 && node.m_aFigureCounts[FC_WHITE_PAWNS] != 1 && bWhiteRetakes)) {
    const bool bLeadPawnRank = values.LeadWhitePawn.sqPawn != NO_SQUARE && rank == RankOf(values.LeadWhitePawn.sqPawn);
    (bLeadPawnRank ? reply.nScoreMajor : reply.nScoreMinor) -= 1;
  }
  if (values.bHorizonWithin8 || !node.CanWhitePawnPromoteUncaptured(file, rank)) return;
  const bool bKingOrPawn = reply.nMovingFigure == BLACK_KING || reply.nMovingFigure == BLACK_PAWN;
  reply.nScoreMinor -= bKingOrPawn || !bWhiteRetakes ? 2 : 1;
}

// A white officer taken: no 7th-rank pawn to promote at once, and near the
// surrounded black king. The promotion answer is asked at most once.
void ScoreOfficerCapture(TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& values = state.values;
  TChessboard& node = state.node;
  const TSpecialHeuristics word = node.m_SpecialHeuristics;
  uint8_t promotion = PROMOTION_UNKNOWN;
  const auto canPromote = [&] {
    if (promotion == PROMOTION_UNKNOWN) promotion = reply.child.CanWhitePromoteSeventhRankPawn() != 0;
    return promotion == 1;
  };
  const bool bRaceCounts =
      values.bBlackMaterialHolds || ((word & (SH_ASSERTBLACKKINGSURROUNDED | SH_FINDFORCEDMATE)) &&
                                     values.nBlackOfficers >= 4 && OfficerMaterial(node, BLACK) > OfficerMaterial(node, WHITE));
  if (bRaceCounts && !canPromote()) {
    const bool bTakerLost = (node.m_wFlags & 0x100) && DoesWhiteWinTakerBack(state, reply);
    if (!bTakerLost) reply.nScoreMajor -= reply.nCapturedClass;
  }
  if ((word & SH_ASSERTBLACKKINGSURROUNDED) && values.nWhiteOfficers <= 3 &&
      SquareDistance(node.m_BlackKing.Square(), reply.move.m_To) <= 2 && !canPromote())
    reply.nScoreMajor -= 5;
}

// The black king's capture: by the material it leaves.
void ScoreKingCapture(TScreeningState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const int black = Material(child, BLACK), white = Material(child, WHITE);
  if (reply.nReplyBlackKingFlights <= state.values.nBlackKingFlights || black <= white + 1 || child.HasWhiteSafeMove())
    return;
  const int pawns = child.CountMovableBlackPawnsOnSecondRank();
  const int weighted = black + 2 * pawns;
  if (weighted >= 2 * white && !child.HasWhiteQuickMateInTwo()) {
    reply.nScoreMinor -= 2 * pawns + 4 * reply.nCapturedClass;
    reply.bKingCaptureWins = true;
  } else if (weighted >= 3 * white / 2) {
    reply.nScoreMinor -= 2 * reply.nCapturedClass;
  } else {
    reply.nScoreMinor -= reply.nCapturedClass;
  }
}

// The tail of the group: a capture White cannot answer safely beside the
// edge-bound king, the king's own captures, and the cover test.
void ScoreCaptureTail(TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& values = state.values;
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int from = reply.move.m_From, to = reply.move.m_To;
  if (reply.nCapturedClass != 0) {
    if (values.bHorizonWithin14) return;  // the cover test passes captures by
    // The king's own capture included: White cannot take a king back.
    if ((node.m_wFlags & 0x2) && (node.m_wFlags2 & 0x18) == 0 && (child.m_wFlags2 & 0x18) == 0 &&
        (CountHeavyFigures(child.m_aFigureCounts, WHITE) == 0 || reply.nCapturedClass >= 3) &&
        reply.nReplyBlackKingFlights >= 3 && !child.CanWhiteCaptureOnSquareSafely(FileOf(to), RankOf(to)))
      reply.nScoreMajor -= 3;
    if (reply.nMovingFigure == BLACK_KING) ScoreKingCapture(state, reply);
    return;
  }
  if (reply.nMovingFigure == BLACK_KING) return;
  const int blackKing = node.m_BlackKing.Square();
  if (SquareDistance(to, blackKing) != 1 || SquareDistance(from, blackKing) == 1) return;
  if (values.bHorizonWithin14) {
    reply.nScoreMinor += 1;
    return;
  }
  if (Material(child, WHITE) <= Material(child, BLACK) && reply.nReplyBlackKingFlights >= 2 && !child.HasWhiteSafeMove())
    return;
  uint8_t attackers[16];
  if (node.ListWhiteAttackersOfSquare<King, MarkPinned, NoXRay>(FileOf(to), RankOf(to), attackers) <= 1)
    reply.nScoreMinor += 1;
}

}  // namespace

uint8_t ClassOfKindOnBoard(const uint8_t* counts, uint8_t kind, bool bMinorStaysTwo) {
  const uint8_t plain = PlainClassOfKind(kind);
  const bool bNoHeavyFigures = CountHeavyFigures(counts, WHITE) + CountHeavyFigures(counts, BLACK) == 0;
  return plain == 2 && bNoHeavyFigures && !bMinorStaysTwo ? 3 : plain;
}

int CaptureWeight(uint8_t capturedClass, bool bBlackMaterialStrong) {
  return bBlackMaterialStrong ? STRONG_CAPTURE_WEIGHTS[std::min<int>(capturedClass, 5)] : 4 * capturedClass;
}

void ScoreCaptureGroup(TScreeningState& state, TScreenedReply& reply) {
  reply.nCapturedClass = 0;
  reply.bKingCaptureWins = false;
  if (reply.nCapturedKind != 0) {
    const bool bNoHeavyFigures = CountHeavyFigures(state.node.m_aFigureCounts, WHITE) + CountHeavyFigures(state.node.m_aFigureCounts, BLACK) == 0;
    reply.nCapturedClass = PlainClassOfKind(reply.nCapturedKind);
    if (reply.nCapturedClass == 2 && bNoHeavyFigures) reply.nCapturedClass = 3;
    ScoreCaptureClass(state, reply);
    if (reply.nCapturedClass >= 3) ScoreHeavyCapture(state, reply);
    else if (reply.nCapturedClass == 1) ScorePawnCapture(state, reply);
    if (reply.nCapturedClass >= 2) ScoreOfficerCapture(state, reply);
  }
  ScoreCaptureTail(state, reply);
}

}  // namespace screening
