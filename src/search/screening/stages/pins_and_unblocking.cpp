#include "search/screening/stages/pins_and_unblocking.h"

#include <algorithm>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"

namespace screening {

namespace {

// Pins: what a pin of a white pawn or figure is worth, by how firmly it
// holds (1: the pinned figure is or can be defended, 2: neither).
constexpr int PINNED_PAWN_SCORE[3] = {0, 1, 2};
constexpr int PINNED_FIGURE_SCORE[3] = {0, 2, 5};
constexpr uint8_t ROOMY_REPLY_FLIGHTS = 3;

// Promotion square: a black figure leaving it, and the pawn then unstoppable.
constexpr int PROMOTION_RANK_OF_BLACK_PAWN = 1;
constexpr int PROMOTION_SQUARE_FREED = 7;
constexpr int8_t PROMOTION_UNANSWERED = 0;

// The DLFU test judges only nodes with more than two plies left, and the
// still-blocked test only in the first eight plies below the root.
constexpr uint16_t DLFU_MIN_PLIES = 3;
constexpr int DLFU_STILL_BLOCKED_MAX_DEPTH = 9;
constexpr int LISTED_SLIDER_FREED = 2;
constexpr int KING_WALK_BLOCKED = 4;
constexpr int PAWN_SHIELD_LOST = 2;
constexpr int KEY_SQUARE_DEFENDER_MOVED = 6;
constexpr int KEY_SQUARE_PAWN_DISTANCE = 3;

// The kind bit a black line figure needs to pin along the line between the
// two squares: ROOK on a file or rank, BISHOP on a diagonal.
uint8_t LineKindBetween(int a, int b) { return ShareRankOrFile(a, b) ? ROOK : BISHOP; }

// In the screened position the black line figure on `from` pins a white
// figure (not a pawn) to the white king that cannot itself move along the
// line, and so cannot take the pinner.
bool DoesBlackFigurePinWhiteFigure(const TChessboard& node, int from) {
  const int king = node.m_WhiteKing.Square();
  if (!ShareLine(from, king)) return false;
  const uint8_t line = LineKindBetween(from, king);
  if (!(KindOf(node.m_Board[from]) & line)) return false;
  const TSquare pinned = FirstOccupiedOnRay(node.m_bbOccupied, from, Sign(FileOf(king) - FileOf(from)),
                                            Sign(RankOf(king) - RankOf(from)));
  if (pinned == NO_SQUARE || pinned == king) return false;
  const TFigureCode code = node.m_Board[pinned];
  return IsWhite(code) && code != WHITE_PAWN && !(KindOf(code) & line) && node.IsPathEmpty(pinned, king);
}

// With Black's material holding, even a pinned pawn counts, when it could
// otherwise promote; a pinner White takes for nothing earns nothing.
void ScoreFirmPin(TScreeningState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const uint8_t firmness = child.RateWhitePinByLastBlackMove<TChessboard::WithPawns>();
  if (firmness == 0) return;
  const int pinner = reply.move.m_To, king = child.m_WhiteKing.Square();
  const TSquare pinned = FirstOccupiedOnRay(child.m_bbOccupied, pinner, Sign(FileOf(king) - FileOf(pinner)),
                                            Sign(RankOf(king) - RankOf(pinner)));
  const bool bPawn = child.m_Board[pinned] == WHITE_PAWN;
  if (bPawn && !state.node.CanWhitePawnPromoteUncaptured(FileOf(pinned), RankOf(pinned))) return;
  const int file = FileOf(pinner), rank = RankOf(pinner);
  if (child.IsSquareAttackedByWhite(file, rank) && !child.IsSquareAttackedByBlackExceptKing(file, rank)) return;
  reply.nScoreMajor -= bPawn ? PINNED_PAWN_SCORE[firmness] : PINNED_FIGURE_SCORE[firmness];
}

// Otherwise only figures count, and more so when the black king has room
// and Black is ahead in material.
void ScoreLightPin(TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const uint8_t firmness = child.RateWhitePinByLastBlackMove<TChessboard::NoPawns>();
  if (firmness == 0) return;
  if (child.CanWhiteCaptureFigureOn(reply.move.m_To)) return;
  const bool bBlackAhead =
      CountMaterialPoints(child.m_aFigureCounts, BLACK) > CountMaterialPoints(child.m_aFigureCounts, WHITE);
  const bool bOutweighs = reply.nReplyBlackKingFlights >= ROOMY_REPLY_FLIGHTS && bBlackAhead;
  reply.nScoreMinor -= bOutweighs ? 2 * firmness : firmness;
}

// The listed squares of the DLFU block: the search data's own list, or the
// screened position's when the search data marks its list as in effect there.
bool IsListedDLFUSquare(const TChessboard& node, const TSearchData& data, int square) {
  const TSquare* listed = data.m_bDLFUEff == 0 ? data.m_aDLFUSquares : node.m_aDLFUSquares;
  const int count = std::min<int>(data.m_nDLFUSquares, 8);
  return std::find(listed, listed + count, square) != listed + count;
}

// Freeing a listed figure by promoting weighs by what the promotion gives
// Black: a queen as much as a plain move, a rook half, a minor figure a quarter.
int WeighUnblocking(uint8_t freed, uint8_t promotedKind) {
  if (freed == 0) return 0;
  switch (promotedKind) {
    case ROOK: return -freed;
    case BISHOP:
    case KNIGHT: return -(freed / 2);
    default: return -2 * freed;
  }
}

// With the root's key-square test: a reply after which the white king finds
// no way toward the black king is searched early, one that strips a black
// pawn near the king of its guard late; under SH_KEYSQUARE the black king
// and the listed figures are the key square's defenders.
void ScoreKingWalk(TScreeningState& state, TScreenedReply& reply) {
  const TChessboard& node = state.node;
  TChessboard& child = reply.child;
  if (!(node.m_wFlags2 & F2_KEY_SQUARE_TEST) || state.values.bHorizonWithin14) return;
  if (child.FindWhiteKingPathStepTowardBlackKing() == NO_SQUARE) reply.nScoreMajor -= KING_WALK_BLOCKED;
  if (child.HasBlackPawnNearKingLostProtection()) reply.nScoreMajor += PAWN_SHIELD_LOST;
  if (!(node.m_SpecialHeuristics & SH_KEYSQUARE)) return;
  const int from = reply.move.m_From;
  const TFigureCode moving = node.m_Board[from];
  const bool bDefenderMoved =
      moving == BLACK_KING || node.IsDLFUSquare(from) ||
      (moving == BLACK_PAWN && SquareDistance(from, node.m_BlackKing.Square()) <= KEY_SQUARE_PAWN_DISTANCE);
  if (bDefenderMoved) reply.nScoreMinor -= KEY_SQUARE_DEFENDER_MOVED;
}

}  // namespace

TStageExit ScorePinsOfReply(TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& values = state.values;
  if (!values.bBlackMaterialHolds && values.bHorizonWithin8) return TStageExit::GoOn();
  // A figure that held a white figure pinned, and could not be taken there,
  // gave up more by leaving than any new pin brings.
  const int from = reply.move.m_From;
  if (DoesBlackFigurePinWhiteFigure(state.node, from) && !state.node.CanWhiteCaptureFigureOn(from))
    return TStageExit::GoOn();
  if (values.bBlackMaterialHolds)
    ScoreFirmPin(state, reply);
  else
    ScoreLightPin(reply);
  return TStageExit::GoOn();
}

TStageExit ScorePromotionSquareUnblocking(TScreeningState& state, TScreenedReply& reply) {
  const TChessboard& node = state.node;
  const int from = reply.move.m_From, to = reply.move.m_To;
  auto guardsPromotionSquare = [&](int square) {
    return RankOf(square) == 0 && node.m_Board[square + 8] == BLACK_PAWN;
  };
  // A move along the first rank onto another pawn's promotion square frees nothing.
  if (!guardsPromotionSquare(from) || guardsPromotionSquare(to)) return TStageExit::GoOn();
  reply.nScoreMinor -= PROMOTION_SQUARE_FREED;
  if (!state.values.bHorizonWithin14 &&
      reply.child.EvaluateBlackPawnPromotionOnFile(FileOf(from), PROMOTION_RANK_OF_BLACK_PAWN) <= PROMOTION_UNANSWERED)
    reply.nScoreMinor -= 1;
  return TStageExit::GoOn();
}

TStageExit ScoreDLFUTest(TScreeningState& state, TScreenedReply& reply, TUnblockTest test) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  reply.bKingDistanceScored = false;
  reply.nUnblockBalance = 0;
  const TSpecialHeuristics word = node.m_SpecialHeuristics;
  const bool bOwnWord = word & SH_DONTLETFIGUREUNBLOCK;
  const bool bForcedMateRun =
      (word & SH_FINDFORCEDMATE) && (state.values.nSavedSpecialHeuristics & SH_DONTLETFIGUREUNBLOCK);
  if (word == 0 || node.m_nMoves < DLFU_MIN_PLIES || !(bOwnWord || bForcedMateRun)) return TStageExit::GoOn();

  const int from = reply.move.m_From, to = reply.move.m_To;
  // The forced-mate run's child does not keep the list itself: it follows the mover.
  if (!bOwnWord) {
    TSquare* const listed = std::find(child.m_aDLFUSquares, child.m_aDLFUSquares + 8, TSquare(from));
    if (listed != child.m_aDLFUSquares + 8) *listed = TSquare(to);
  }
  int balance = WeighUnblocking(node.DoesMoveUnblockDLFUFigure(from, to), reply.move.PromotedKind());
  if (child.m_nRootMoves - node.m_nMoves < DLFU_STILL_BLOCKED_MAX_DEPTH)
    balance -= node.TestDLFUFiguresStillBlocked(from, to);
  balance += test == TUnblockTest::PLAIN ? int(child.CanDLFUFigureUnblock(from, to))
                                         : int(child.DoesMoveApproachBlockedDLFUFigure(from, to));
  if (IsListedDLFUSquare(node, state.data, from) && child.CanMovedBlackSliderEscapeOrCapture()) {
    balance -= LISTED_SLIDER_FREED;
    const bool bCapture = from != to && node.m_Board[to] != EMPTY;
    if (bCapture && !child.IsSquareAttackedByWhite(FileOf(to), RankOf(to))) balance -= 1;
  }
  reply.nUnblockBalance = int8_t(balance);
  ScoreKingWalk(state, reply);
  reply.nScoreMajor += balance;
  return TStageExit::GoOn();
}

}  // namespace screening
