// The first scoring stages of the reduced screening: how early a checking
// reply is tried, the lines through the white king that a reply opens or
// closes with a pin, the black pawn freed on White's back rank, and the
// scores of the special heuristics of the position.

#include "board/record/material_counts.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"
#include "search/screening/reduced/reduced_screening.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {
namespace {

constexpr int CLOSE_CHECK_PLIES = 19;
constexpr int16_t SECOND_PASS_CHECK = 15;
constexpr int16_t BACK_RANK_PAWN_FREED = 7;

// The first check of a reply in the first pass: by what checks and what
// White can do about it, before the discovered-check terms.
int16_t OpeningMinorOfCheck(const TReducedState& state, TScreenedReply& reply, int16_t r) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int to = reply.move.m_To;
  if (reply.move.PromotedKind() == KNIGHT) return int16_t(r - 2);
  if (node.m_wFlags & F_QUICK_SEARCH_DEEPER) {
    reply.nScoreMajor = int16_t(r - 3);
    return int16_t(reply.nMovingFigure == BLACK_QUEEN ? r - 1 : r);
  }
  if (node.m_nMoves <= CLOSE_CHECK_PLIES || !child.CanSideToMoveWinLastMovedFigure()) return int16_t(r - 6);
  const bool bWhiteChecksBack = child.CanWhiteMoveToSquareWithCheck(to);
  const uint8_t* counts = node.m_aFigureCounts;
  if (node.m_BlackKingChecker != CHECKER_NONE && CountMaterialPoints(counts, BLACK) > CountMaterialPoints(counts, WHITE) &&
      bWhiteChecksBack)
    return int16_t(r + 1);
  return int16_t(r + ReducedClassOfKind(node, KindOf(reply.nMovingFigure)) - 5 + (bWhiteChecksBack ? 1 : 0));
}

// A check the moved figure does not give itself: the uncovered checker, and
// what the moved figure now attacks, matter only against few white officers.
void ScoreDiscoveredCheck(const TReducedState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const int to = reply.move.m_To;
  if (SquareDistance(to, child.m_WhiteKing.Square()) <= 1 && !child.IsSquareAttackedByBlack(FileOf(to), RankOf(to)))
    return;
  if (state.values.nWhiteOfficers >= 3) return;
  reply.nScoreMinor -= int16_t(ReducedClassOfKind(state.node, reply.nCapturedKind));
  const TSquare heavy = child.GetWhiteQueenOrRookSquare();
  if (heavy != NO_SQUARE && child.IsSquareAttackedByFigureAt(heavy, to))
    reply.nScoreMajor -= int16_t(PlainClassOfKind(KindOf(child.m_Board[heavy])));
}

// The moved line figure pinned a white figure against the white king
// before the reply, one White could not take: leaving that pin is no new pin.
bool LeavesUnbreakablePin(TChessboard& node, const TScreenedReply& reply) {
  const int from = reply.move.m_From;
  const TFigureCode figure = reply.child.m_Board[reply.move.m_To];
  const int whiteKing = node.m_WhiteKing.Square();
  const bool bStraight = (figure & ROOK) && ShareRankOrFile(from, whiteKing);
  const bool bDiagonal = (figure & BISHOP) && ShareDiagonal(from, whiteKing);
  if (!bStraight && !bDiagonal) return false;
  const TBitboard between = Between(from, whiteKing) & node.m_bbOccupied;
  if (CountSquares(between) != 1) return false;
  const TFigureCode pinned = node.m_Board[LowestSquare(between)];
  const uint8_t ownLine = bStraight ? ROOK : BISHOP;
  if (!IsWhite(pinned) || KindOf(pinned) == PAWN || (pinned & ownLine)) return false;
  const int file = FileOf(from), rank = RankOf(from);
  const bool bKingTakes = SquareDistance(from, whiteKing) == 1 &&
                          !node.IsSquareAttackedByBlackWithSquareEmptied(file, rank, whiteKing);
  uint8_t attacker = 0;
  return !bKingTakes && !node.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
}

// A new pin of a white figure against its king, unless White can break it
// at once: a pinned pawn that cannot promote anyway, or a pinner that only
// the black king defends.
void ScoreCreatedPin(TChessboard& node, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const uint8_t rating = child.RateWhitePinByLastBlackMove<TChessboard::WithPawns>();
  if (rating == 0) return;
  const int to = reply.move.m_To;
  const TBitboard between = Between(to, child.m_WhiteKing.Square()) & child.m_bbOccupied;
  if (between == 0) return;
  const int pinned = LowestSquare(between);
  const bool bPawn = child.m_Board[pinned] == WHITE_PAWN;
  if (bPawn && !node.CanWhitePawnPromoteUncaptured(FileOf(pinned), RankOf(pinned))) return;
  if (child.IsSquareAttackedByWhite(FileOf(to), RankOf(to)) && !child.IsSquareAttackedByBlackExceptKing(FileOf(to), RankOf(to)))
    return;
  const int16_t weight = bPawn ? (rating == 1 ? 1 : 2) : (rating == 1 ? 2 : 5);
  reply.nScoreMajor -= weight;
}

}  // namespace

void ScoreReducedOpening(TReducedState& state, TScreenedReply& reply, int16_t r) {
  reply.nScoreMinor = reply.nScoreMajor = r;
  const TChessboard& child = reply.child;
  if (child.m_WhiteKingChecker == CHECKER_NONE) return;
  if (state.values.bSecondPass) {
    reply.nScoreMajor = int16_t(r - SECOND_PASS_CHECK);
    return;
  }
  reply.nScoreMinor = OpeningMinorOfCheck(state, reply, r);
  if (child.m_WhiteKingChecker != reply.move.m_To) ScoreDiscoveredCheck(state, reply);
}

void ScoreReducedLines(TReducedState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  const int from = reply.move.m_From, to = reply.move.m_To;
  if (state.values.bBlackMaterialStrong && !LeavesUnbreakablePin(node, reply)) ScoreCreatedPin(node, reply);
  // A figure leaving White's first rank from in front of its own pawn opens
  // the pawn's way to promotion, unless it stays in front of another.
  const auto blocksOwnPawn = [&](int square) { return RankOf(square) == 0 && node.m_Board[square + 8] == BLACK_PAWN; };
  if (blocksOwnPawn(from) && !blocksOwnPawn(to)) reply.nScoreMinor -= BACK_RANK_PAWN_FREED;
  if (node.m_SpecialHeuristics != 0) ScoreHeuristicsOfWord(node, state.data, reply, TKingFlights{});
  ScoreMainDiagonal(node, state.values.sqDiagonalKeyFigure, ReducedClassOfKind(node, reply.nCapturedKind), reply);
}

}  // namespace screening
