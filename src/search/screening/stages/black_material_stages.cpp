// The reply stages on black material: a black figure White could take, the
// black pawn about to promote, White's lack of safe checks, the best black
// promotion candidate, and the rescue of a threatened black officer. They
// only reorder the replies; none of them refutes.

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/results.h"
#include "board/squares/geometry.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {

namespace {

constexpr int CANDIDATE_MIN_PLIES = 19;
constexpr int CANDIDATE_MATERIAL_MARGIN = 7;
constexpr int PROMOTION_SCORE = 16;

// Term H: the black figure White could take in the screened position.
void ScoreFigureWhiteCouldTake(const TScreeningState& state, TScreenedReply& reply) {
  const TSquare square = state.values.sqBlackOfficerWhiteCanTake;
  if (square == NO_SQUARE) return;
  TChessboard& child = reply.child;
  if (child.m_Board[square] == EMPTY) {
    // The figure stepped away.
    if (reply.nMovingFigure == BLACK_PAWN) {
      if (reply.nCapturedKind != 0) reply.nScoreMinor -= 1;
    } else if (!child.CanSideToMoveWinLastMovedFigure()) {
      reply.nScoreMinor -= 2;
    }
    return;
  }
  if (child.CanWhiteCaptureOnSquareSafelyByMoves(FileOf(square), RankOf(square)) ||
      child.CanSideToMoveWinLastMovedFigure())
    return;
  TChessboard& node = state.node;
  const TFigureCode figure = node.m_Board[square];
  if (state.values.nBlackKingFlights >= 3 && figure == BLACK_PAWN &&
      node.GetMinBlackKingFlightSquaresAfterCapturesOn(square) >= 3) {
    reply.nScoreMinor -= 1;
  } else if (figure != BLACK_PAWN) {
    reply.nScoreMinor -= 2;
  } else {
    const bool bNearKingOnHeavyLine = SquareDistance(square, node.m_BlackKing.Square()) == 1 &&
                                      node.CanWhiteHeavyFigureReachSquareLine(square);
    reply.nScoreMinor -= bNearKingOnHeavyLine || reply.nCapturedKind > PAWN ? 2 : 1;
  }
}

// Term K: White can take the promoting pawn after the reply.
void ScorePromotingPawnTakeable(const TScreeningState& state, TScreenedReply& reply, int pawn) {
  TChessboard& child = reply.child;
  if (!child.CanWhiteCaptureFigureOn(pawn)) return;
  if (child.DidLastMoveTakeDecisiveWhiteFigure() && Material(child, BLACK) >= Material(child, WHITE) &&
      (pawn >= 16 || !state.node.HasBlackPawnLegalMove(pawn)))
    return;
  const int promotionScore = 2 * state.values.bBlackMaterialStrong + PROMOTION_SCORE;
  const int whiteKing = child.m_WhiteKing.Square();
  if (child.m_WhiteKingChecker != CHECKER_NONE) {
    if (SquareDistance(whiteKing, pawn) == 1 &&
        !state.node.IsSquareAttackedByBlackWithSquareEmptied(FileOf(pawn), RankOf(pawn), whiteKing))
      reply.nScoreMinor += promotionScore;
    return;
  }
  if (!child.IsSquareAttackedByUnpinnedWhitePawn(FileOf(pawn), RankOf(pawn)) &&
      child.IsSquareAttackedByBlack(FileOf(pawn), RankOf(pawn)))
    reply.nScoreMajor += 1;
  else
    reply.nScoreMinor += promotionScore;
}

// The pawn's capture of the white figure on target is barred by a pin: the
// pawn stands on a line of its king that the capture leaves.
bool IsPawnCaptureBarredByPin(TChessboard& node, int pawn, int target) {
  const int king = node.m_BlackKing.Square();
  const bool bCaptureKeepsLine = (FileOf(king) - FileOf(pawn)) * (RankOf(target) - RankOf(pawn)) ==
                                 (RankOf(king) - RankOf(pawn)) * (FileOf(target) - FileOf(pawn));
  if (!ShareLine(pawn, king) || bCaptureKeepsLine) return false;
  return node.WouldVacatingSquareExposeBlackKing(FileOf(pawn), RankOf(pawn));
}

// Term R: the reply took a white figure with check and the pawn then runs
// through: nothing watches the promotion square and every white figure the
// pawn could take on its way is covered.
void ScoreUnstoppablePromotion(const TScreeningState& state, TScreenedReply& reply, int pawn) {
  TChessboard& child = reply.child;
  TChessboard& node = state.node;
  const int promotion = FileOf(pawn);
  const int front = pawn - 8;
  uint8_t attacker;
  if (child.m_WhiteKingChecker == CHECKER_NONE || reply.nCapturedKind == 0 || child.CanWhiteWinLastMovedBlackFigure() ||
      SquareDistance(child.m_WhiteKing.Square(), promotion) < 3 ||
      child.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(promotion), RankOf(promotion), attacker) ||
      node.m_Board[front] != EMPTY)
    return;
  for (const int side : {-1, 1}) {
    const int file = FileOf(pawn) + side;
    if (file < 0 || file > 7) continue;
    const int target = front + side;
    if (!IsWhite(child.m_Board[target]) || IsPawnCaptureBarredByPin(node, pawn, target)) continue;
    if (!node.CanWhiteTakeOnSquareWithFigureLifted(FileOf(target), RankOf(target), pawn)) return;
  }
  if (!child.CanWhiteGuardSquareInOneMove(FileOf(promotion), RankOf(promotion))) reply.nScoreMajor -= 1;
}

// Term M: White's safe checks, a blockade in front of the pawn, and term R.
void ScorePromotingPawnRace(TScreeningState& state, TScreenedReply& reply, int pawn) {
  TChessboard& child = reply.child;
  if (!state.values.bHorizonWithin14 && state.values.nBlackKingFlights >= 2 && !child.HasWhiteSafeCheckEntry()) {
    reply.nScoreMajor -= 1;
    state.loop.bSomeReplyStopsChecks = true;
  }
  const int front = pawn - 8;
  if (reply.move.m_To == front) {
    bool bFrontGuarded = false;
    for (const int side : {-1, 1}) {
      const int file = FileOf(pawn) + side;
      if (file >= 0 && file <= 7 && IsWhite(child.m_Board[front + side])) bFrontGuarded = true;
    }
    if (!bFrontGuarded) reply.nScoreMajor += 1;
  }
  ScoreUnstoppablePromotion(state, reply, pawn);
}

// Term T: without a promoting pawn, the best black promotion candidate that
// White cannot simply take by exchange.
void ScorePromotionCandidate(const TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& values = state.values;
  TChessboard& child = reply.child;
  if (values.bHorizonWithin14 || values.nPliesLeft < CANDIDATE_MIN_PLIES ||
      (state.node.m_SpecialHeuristics & SH_FINDFORCEDMATE) ||
      Material(child, BLACK) >= Material(child, WHITE) + CANDIDATE_MATERIAL_MARGIN)
    return;
  int8_t score = 0;
  TSquare candidate = NO_SQUARE;
  child.GetBestBlackPromotionCandidate(score, candidate);
  if (score == 0 || child.CanWhiteWinFigureOnSquare(candidate) != NO_SQUARE) return;
  const int8_t answer = child.EvaluateBlackPawnPromotionOnFile(FileOf(candidate), RankOf(candidate));
  reply.nScoreMinor -= (answer == PROMOTION_ANSWERED ? 2 : 4) * score;
}

}  // namespace

int FigureClassOnNode(const TScreeningState& state, uint8_t kind, bool bPromotionThreatCounts) {
  return ClassOfKindOnBoard(state.node.m_aFigureCounts, kind, bPromotionThreatCounts && state.values.bBlackPromotionThreat);
}

void ScoreBlackMaterial(TScreeningState& state, TScreenedReply& reply) {
  ScoreFigureWhiteCouldTake(state, reply);
  const TSquare pawn = state.values.sqBlackPromotingPawn;
  if (pawn == NO_SQUARE) {
    ScorePromotionCandidate(state, reply);
    return;
  }
  // The pawn's own move is judged by the promotion stages.
  if (reply.move.m_From == pawn) return;
  ScorePromotingPawnTakeable(state, reply, pawn);
  ScorePromotingPawnRace(state, reply, pawn);
}

void ScoreRescueOfThreatenedFigure(TScreeningState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  TScreeningLoop& loop = state.loop;
  const int from = reply.move.m_From, to = reply.move.m_To;
  if (loop.sqEnPriseTestedFrom != from) {
    loop.sqEnPriseTestedFrom = TSquare(from);
    loop.bMovedFigureWasEnPrise = node.CanWhiteWinFigureOnSquare(from, TChessboard::TKingZoneProviso::Applied) != NO_SQUARE;
  }
  const bool bWasEnPrise = loop.bMovedFigureWasEnPrise;
  reply.bMovedFigureWasEnPrise = bWasEnPrise;
  // A discovered or double check is judged by the check stage.
  if (child.m_WhiteKingChecker != CHECKER_NONE && child.m_WhiteKingChecker != to) return;
  const TSpecialHeuristics word = node.m_SpecialHeuristics;
  const TSquare winnable = state.values.sqWinnableBlackFigure;
  const int movingValue = FigureValue(reply.nMovingFigure);
  if (winnable != NO_SQUARE && winnable != from &&
      (!bWasEnPrise || movingValue < FigureValue(node.m_Board[winnable]))) {
    if (child.CanWhiteWinFigureOnSquare(winnable) != NO_SQUARE) return;
    if (!(word & SH_FINDFORCEDMATE)) {
      const TSquare other = child.FindBlackFigureWhiteCanWin();
      if (other != NO_SQUARE && FigureValue(child.m_Board[other]) >= FigureValue(node.m_Board[winnable])) return;
    }
    const TSquare saved = word & SH_FINDFORCEDMATE ? state.values.sqWinnableBlackFigure2 : winnable;
    const int savedClass = saved == NO_SQUARE ? 0 : FigureClassOnNode(state, KindOf(node.m_Board[saved]), true);
    const int delta = int(child.CanBlackTakeOnSquare(winnable, TChessboard::TWhitePawnGuard::Refuses)) - savedClass;
    (word & SH_ASSERTBLACKKINGSURROUNDED ? reply.nScoreMajor : reply.nScoreMinor) += delta;
    return;
  }
  if (!bWasEnPrise || loop.bRestarted || (word & SH_ASSERTBLACKKINGSURROUNDED)) return;
  if (child.CanWhiteWinFigureOnSquare(to) != NO_SQUARE) return;
  if (child.FindBlackFigureExposedByLastMove() != NO_SQUARE) return;
  reply.nScoreMinor -= FigureClassOnNode(state, KindOf(reply.nMovingFigure), true);
}

}  // namespace screening
