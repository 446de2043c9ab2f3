// Black's promotions: the new figure is a strong defence the safer it
// stands and the stronger it is; one White simply takes back loses its bonus.

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {
namespace {

// Compared with m_nMoves of the node, while the limit below is compared with that of the child
// position.
constexpr int CHECKED_WHITE_KING_MIN_PLIES = 13;
constexpr int FAR_FROM_HORIZON_PLIES = 19;

// Class of the promoted kind; a minor figure counts 3 where neither side has
// a queen or rook and Black has no promotion threat besides.
uint8_t PromotedClass(const TScreeningState& state, uint8_t kind) {
  return ClassOfKindOnBoard(state.node.m_aFigureCounts, kind, state.values.bBlackPromotionThreat);
}

// Lower scores move a reply forward, and the bonuses add up: without strong black material, an
// uncapturable queen against one white officer lowers the major score by 4, then 2.
void ScoreSafeQueen(TScreeningState& state, TScreenedReply& reply, int8_t squareAttacked) {
  const TChessboard& child = reply.child;
  const TSpecialHeuristics word = child.m_SpecialHeuristics;
  // Near the horizon or under the forced-mate heuristic the capture test is skipped, so the queen
  // earns the full bonus instead of half.
  const bool bCapturable =
      !state.values.bHorizonWithin14 && !(word & SH_FINDFORCEDMATE) && child.IsLastMovedBlackFigureCapturable();
  if (state.values.bBlackMaterialStrong)
    reply.nScoreMinor -= bCapturable ? 9 : 18;
  else
    reply.nScoreMajor -= bCapturable ? 2 : 4;
  if ((child.m_wFlags & 0x2) || state.values.nWhiteOfficers <= 1) reply.nScoreMajor -= 2;
  if (child.m_nMoves >= FAR_FROM_HORIZON_PLIES) reply.nScoreMinor -= 2;
  // An untested square (-1) counts here like an unattacked one (0).
  if ((word & (SH_DONTLETPROMOTEDFIGUREMOVE | SH_DONTLETPROMOTEDQUEENMOVE)) && squareAttacked <= 0)
    reply.nScoreMajor -= state.values.nWhiteOfficers <= 2 ? 3 : 1;
  if (word & SH_SAVEQUEENROOK) reply.nScoreMajor -= 7;
}

}  // namespace

bool CanWhiteCaptureOnSquareByRuleW(TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square), king = position.m_WhiteKing.Square();
  // The king's own square is emptied so that a black line piece behind him counts: with a rook on
  // a1 and the king on b1, c1 is guarded.
  if (SquareDistance(king, square) == 1 && !position.IsSquareAttackedByBlackWithSquareEmptied(file, rank, king))
    return true;
  const uint8_t checker = position.m_WhiteKingChecker;
  // In double check only the king may move, and his capture was tested above.
  if (checker == CHECKER_DOUBLE) return false;
  if (checker != CHECKER_NONE && checker != square && !IsSquareBetween(square, checker, king)) return false;
  uint8_t attacker;
  if (position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker)) return true;
  // En passant of the black pawn that has just made its double step.
  const TMove& last = position.m_LastMove;
  // Ranks count from 0: a pawn going from 51 to 35 stands on rank 4 and is captured on 43.
  if (!(position.m_nMoves & 1) || rank != 4 || position.m_Board[square] != BLACK_PAWN || last.m_To != square ||
      last.m_From != square + 16)
    return false;
  for (const int beside : {square - 1, square + 1}) {
    // The rank test drops neighbours that wrap round the board edge, such as 31 beside 32.
    if (RankOf(beside) != rank || position.m_Board[beside] != WHITE_PAWN) continue;
    TMove capture{TSquare(beside), TSquare(square + 8), 0, 0};
    if (!position.DoesWhiteMoveExposeKing(capture)) return true;
  }
  return false;
}

void ScorePromotion(TScreeningState& state, TScreenedReply& reply) {
  const uint8_t kind = reply.move.PromotedKind();
  if (kind == 0 || kind == PAWN) return;
  TChessboard& child = reply.child;
  const int from = reply.move.m_From, to = reply.move.m_To;
  reply.nScoreMinor -= 2;
  int8_t squareAttacked = -1;
  if (!state.values.bHorizonWithin14) {
    squareAttacked = child.IsSquareAttackedByWhite(FileOf(to), RankOf(to));
    const bool bExposed = (squareAttacked && !child.IsSquareAttackedByBlack(FileOf(to), RankOf(to))) ||
                          child.TestLastMoveCaptureAnswers();
    if (bExposed) {
      // The base bonus of 2 is cancelled only if White could not already take the pawn on its old
      // square; an exposed queen still keeps 1. The early return leaves
      // bPromotionChecksCrampedKing untouched.
      if (!CanWhiteCaptureOnSquareByRuleW(state.node, from) &&
          child.CanWhiteCaptureOnSquareSafelyByMoves(FileOf(to), RankOf(to)))
        reply.nScoreMinor += 2;
      if (kind == QUEEN) reply.nScoreMinor -= 1;
      return;
    }
  }
  if (kind == QUEEN) {
    ScoreSafeQueen(state, reply, squareAttacked);
  } else {
    reply.nScoreMinor -= CaptureWeight(PromotedClass(state, kind), state.values.bBlackMaterialStrong);
    if ((state.node.m_SpecialHeuristics & SH_DONTLETPROMOTEDFIGUREMOVE) && squareAttacked <= 0) reply.nScoreMinor -= 2;
  }
  // Flight squares are counted last, only once the promotion gives check far enough into the line.
  reply.bPromotionChecksCrampedKing = child.m_WhiteKingChecker != CHECKER_NONE &&
                                     state.node.m_nMoves >= CHECKED_WHITE_KING_MIN_PLIES &&
                                     child.CountSafeFlightSquaresOfWhiteKing() <= 2;
  if (reply.bPromotionChecksCrampedKing) reply.nScoreMinor -= 2;
}

}  // namespace screening
