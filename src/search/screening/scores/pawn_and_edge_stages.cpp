// The last scoring stages of a black reply: what it does to White's lead
// pawn and to White's promotions, the square it vacates beside a black king
// that the edge heuristics hold, and Black's lone officer that White was
// about to win. A reply that takes the pawn, holds its path, stops a
// promotion for good or saves the officer is moved up the list; one that
// lets a pawn promote moves down. They only change the two scores.

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {
namespace {

constexpr int16_t ONLY_PAWN_TAKEN = 10;
constexpr int16_t SEVENTH_RANK_PAWN_TAKEN = 5;
constexpr int PAWN_SQUARE_CONTROL = 4;
constexpr int FRONT_SQUARE_CONTROL = 8;
constexpr int16_t PROMOTION_STOPPED = 4;
constexpr int16_t PROMOTION_STOPPED_BY_LOOSE_FIGURE = 2;
constexpr int FAR_FROM_HORIZON_PLIES = 19;
constexpr uint8_t ROOMY_BLACK_KING_FLIGHTS = 3;
constexpr uint8_t ZONE_CONTROLLERS_FOR_PAWN_ATTACK = 2;

bool IsFindForcedMate(const TChessboard& position) { return position.m_SpecialHeuristics & SH_FINDFORCEDMATE; }

// --- The lead white pawn ----------------------------------------------------

void ScoreLeadPawnTaken(const TScreeningState& state, TScreenedReply& reply, int pawn) {
  if (state.node.m_aFigureCounts[FC_WHITE_PAWNS] == 1) {
    reply.nScoreMajor -= ONLY_PAWN_TAKEN;
    return;
  }
  if (RankOf(pawn) != 6) return;
  // A figure that stepped down from the promotion square onto a guarded pawn is lost at once.
  const bool bFromFront = reply.move.m_From == pawn + 8;
  if (bFromFront && reply.child.IsSquareAttackedByWhite(FileOf(pawn), RankOf(pawn))) return;
  reply.nScoreMajor -= SEVENTH_RANK_PAWN_TAKEN;
}

// Black holds the square in front of the pawn after the reply: a figure
// other than the king guards it past the pawn, or the king stands beside it
// and cannot be driven off.
bool DoesBlackHoldFrontSquare(const TScreeningState& state, TScreenedReply& reply, int pawn) {
  TChessboard& child = reply.child;
  const int front = pawn + 8;
  {
    TLiftedFigure lifted(child, TSquare(pawn));
    if (child.IsSquareAttackedByBlackExceptKing(FileOf(front), RankOf(front))) return true;
  }
  if (SquareDistance(child.m_BlackKing.Square(), front) > 1) return false;
  // The king alone holds the square unless the white king shoulders it off
  // while Black has no spare move.
  const bool bKingNewcomer = !state.values.LeadWhitePawn.bNextSquareAttacked || reply.nMovingFigure == BLACK_KING;
  const bool bShoulderedOff = bKingNewcomer && child.m_WhiteKingChecker == CHECKER_NONE &&
                              child.IsWhiteKingBesideFileOnUpperRanks(FileOf(pawn), RankOf(pawn)) &&
                              (state.values.bHorizonWithin8 || !child.HasBlackFigureSafeMove(NO_SQUARE));
  return !bShoulderedOff;
}

// A gain of control counts only for a figure that stands safe where it went:
// unattacked, or attacked only by the white king and defended.
bool StandsSafe(TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const int to = reply.move.m_To;
  uint8_t attackers[16];
  const uint8_t count = child.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(to), RankOf(to), attackers);
  if (count == 0) return true;
  uint8_t defender;
  return count == 1 && SquareDistance(child.m_WhiteKing.Square(), to) == 1 &&
         child.FindBlackAttackerOfSquare<King, MarkPinned>(FileOf(to), RankOf(to), defender);
}

void ScoreLeadPawnControl(const TScreeningState& state, TScreenedReply& reply, int pawn) {
  TChessboard& child = reply.child;
  const int front = pawn + 8, from = reply.move.m_From, to = reply.move.m_To;
  const uint8_t kind = KindOf(reply.nMovingFigure);
  int change = 0;
  if (kind == KING || kind == KNIGHT) change = SquareDistance(to, front) - SquareDistance(from, front);
  const int attacksPawn = child.IsSquareAttackedByBlack(FileOf(pawn), RankOf(pawn));
  const int holdsFront = DoesBlackHoldFrontSquare(state, reply, pawn);
  change += PAWN_SQUARE_CONTROL * (int(state.values.LeadWhitePawn.bSquareAttacked) - attacksPawn) +
            FRONT_SQUARE_CONTROL * (int(state.values.LeadWhitePawn.bNextSquareAttacked) - holdsFront);
  if (change >= 0 || StandsSafe(reply)) reply.nScoreMinor += int16_t(change);
}

// --- White's promotions -----------------------------------------------------

// After a check White takes the checker with check and the pawn pushes on.
bool DoesPromotionSurviveCheck(TScreenedReply& reply, int pawn) {
  TChessboard& child = reply.child;
  const int queening = pawn + 8;
  const uint8_t checker = child.m_WhiteKingChecker;
  if (reply.move.m_To == pawn || child.m_Board[queening] != EMPTY || !child.IsPawnMoveFreeOfPin(pawn, queening))
    return false;
  if (checker == CHECKER_NONE || checker == CHECKER_DOUBLE || !child.CanWhiteMoveToSquareWithCheck(checker)) return false;
  return child.CanWhitePromoteSeventhRankPawnAfterCheck() != 0;
}

// The promotion square's single black guard, which White takes with check.
bool IsSingleGuardTakenWithCheck(TScreenedReply& reply, int pawn) {
  TChessboard& child = reply.child;
  const int queening = pawn + 8, file = FileOf(queening), rank = RankOf(queening);
  uint8_t guards[16];
  const uint8_t count =
      SquareDistance(child.m_WhiteKing.Square(), queening) == 1
          ? child.ListBlackAttackersOfSquareWithSquareEmptied<NoKing, MarkPinned, XRay>(file, rank, guards, pawn)
          : child.ListBlackAttackersOfSquareWithSquareEmptied<NoKing, SkipPinned, NoXRay>(file, rank, guards, pawn);
  return count == 1 && child.CanWhiteMoveToSquareWithCheck(guards[0] & 63);
}

// The node's promoting pawn is stopped by the reply: a serious defence,
// the more so the less White has besides.
void ScorePromotionStopped(const TScreeningState& state, TScreenedReply& reply, int pawn) {
  TChessboard& child = reply.child;
  if (child.CanWhitePromoteSeventhRankPawn() != 0) return;
  const bool bStillPromotes = DoesPromotionSurviveCheck(reply, pawn);
  if (IsSingleGuardTakenWithCheck(reply, pawn) || bStillPromotes) return;
  const int queening = pawn + 8, to = reply.move.m_To;
  const TSpecialHeuristics word = child.m_SpecialHeuristics;
  int16_t penalty = PROMOTION_STOPPED;
  if (!state.values.bHorizonWithin14) {
    if (to != pawn && to != queening && child.CanWhiteCaptureBesideAgainstSinglePromotionGuard(queening)) return;
    if (!IsFindForcedMate(child) && reply.move.PromotedKind() != 0 && child.IsLastMovedBlackFigureCapturable())
      penalty = PROMOTION_STOPPED_BY_LOOSE_FIGURE;
  }
  const uint8_t whiteOfficers = state.values.nWhiteOfficers;
  int16_t score = int16_t(reply.nScoreMajor - penalty);
  if ((child.m_wFlags & F_QUICK_SEARCH_DEEPER) || whiteOfficers <= 1) score -= 2;
  if (child.m_nMoves >= FAR_FROM_HORIZON_PLIES) reply.nScoreMinor -= 2;
  if (word & (SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE)) score -= whiteOfficers <= 2 ? 3 : 1;
  if (word & SH_SAVEQUEENROOK) score -= 7;
  score -= 1;
  if (child.m_aFigureCounts[FC_WHITE_QUEENS] == 0) score -= 1;
  reply.nScoreMajor = score;
}

// The reply lets a white pawn promote: a weak defence, the weaker the more
// room the black king had and the closer the pawn comes to it. A check that
// White answers by taking the checker with check, after which a pawn
// promotes, is a weak defence too.
void ScorePromotionAllowed(const TScreeningState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  if (state.values.bHorizonWithin8) return;
  if (const TSquare pawn = child.CanWhitePromoteSeventhRankPawn(); pawn != 0) {
    int16_t cost = child.m_aFigureCounts[FC_WHITE_QUEENS] == 0 ? 2 : 1;
    if (reply.nReplyBlackKingFlights >= ROOMY_BLACK_KING_FLIGHTS) cost += 1;
    if (child.HasWhitePawnSafeApproachToBlackKing(pawn)) {
      cost += 1;
      if (child.CountWhiteNonPawnFiguresControllingBlackKingZone<King>() >= ZONE_CONTROLLERS_FOR_PAWN_ATTACK &&
          child.CountWhitePawnsBelowBlackKing() != 0)
        cost += 1;
    }
    reply.nScoreMajor += cost;
    return;
  }
  if (state.values.bHorizonWithin14) return;
  const int to = reply.move.m_To;
  if (child.m_WhiteKingChecker != to || !child.CanSideToMoveWinLastMovedFigure() ||
      !child.CanWhiteMoveToSquareWithCheck(to))
    return;
  if (child.CanWhitePromoteSeventhRankPawnAfterCheck() != 0) reply.nScoreMajor += 1;
}

}  // namespace

void ScoreLeadWhitePawn(TScreeningState& state, TScreenedReply& reply) {
  const TSquare pawn = state.values.LeadWhitePawn.sqPawn;
  if (!(state.node.m_wFlags & F_PAWN_MATERIAL_FREE_BLACK_KING) || pawn == NO_SQUARE) return;
  if (reply.child.m_Board[pawn] != WHITE_PAWN)
    ScoreLeadPawnTaken(state, reply, pawn);
  else
    ScoreLeadPawnControl(state, reply, pawn);
}

void ScoreWhitePromotion(TScreeningState& state, TScreenedReply& reply) {
  if (state.values.sqWhitePromotingPawn != 0)
    ScorePromotionStopped(state, reply, state.values.sqWhitePromotingPawn);
  else
    ScorePromotionAllowed(state, reply);
}

void ScoreSquareVacatedBesideEdgeKing(TScreeningState& state, TScreenedReply& reply) {
  const TChessboard& node = state.node;
  const TSpecialHeuristics word = node.m_SpecialHeuristics;
  if (!(word & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE))) return;
  const int from = reply.child.m_LastMove.m_From;
  if (SquareDistance(from, reply.child.m_BlackKing.Square()) != 1) return;
  const int kingLine = (node.m_wFlags2 & F2_BLACK_KING_EDGE_DISTANCE) >> F2_BLACK_KING_EDGE_DISTANCE_SHIFT;
  // The king's present line: the edge itself, or the line inside it.
  const int held = word & SH_KEEPKINGONTHEEDGE ? 0 : 1;
  if (kingLine == held && EdgeDistance(from) == held + 1) reply.nScoreMajor -= 1;
}

void ScoreLoneOfficerKeptFromCapture(TScreeningState& state, TScreenedReply& reply) {
  const TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const TSquare home = state.values.sqLoneBlackOfficer;
  const int officer = reply.move.m_From == home ? reply.move.m_To : home;
  const int file = FileOf(officer), rank = RankOf(officer);
  const uint8_t* counts = child.m_aFigureCounts;
  const int officerClass = ClassOfKindOnBoard(counts, KindOf(node.m_Board[home]), state.values.bBlackPromotionThreat);
  uint8_t attackers[16];
  const uint8_t count = child.ListWhiteAttackersOfSquare<NoKing, SkipPinned, XRay>(file, rank, attackers);
  if (count == 0) {
    uint8_t defender;
    const bool bKingTakes = SquareDistance(node.m_WhiteKing.Square(), officer) <= 1 &&
                            !child.FindBlackAttackerOfSquare<King, MarkPinned>(file, rank, defender);
    if (!bKingTakes) reply.nScoreMajor -= int16_t(officerClass);
    return;
  }
  // Only x-ray entries behind a pinned pawn: no attacker to weigh.
  const TSquare least = node.PickLeastValuableFigure(count, attackers);
  if (least == NO_SQUARE || node.m_Board[least] == WHITE_PAWN) return;
  uint8_t defenders[16];
  if (child.ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, defenders) == 0) return;
  const int attackerClass = ClassOfKindOnBoard(counts, KindOf(node.m_Board[least]), false);
  reply.nScoreMajor -= int16_t(std::min(officerClass, attackerClass));
}

}  // namespace screening
