// The scores that single special heuristics give a black reply: a held king
// gaining room, the sea-snake's key figure leaving its shuttle or the reply
// taking a white figure, pawn moves against the sweeping white rook, and the
// main-diagonal key figure leaving the black king's diagonals.

#include <algorithm>

#include "board/bitboards.h"
#include "board/figure_guards.h"
#include "board/geometry.h"
#include "board/search_data.h"
#include "problems/problem.h"
#include "search/screening/board_pattern_cache.h"
#include "search/screening/reply_score_stages.h"

namespace screening {
namespace {

constexpr int SEA_SNAKE_CHECK = 12;
constexpr int SEA_SNAKE_SHUTTLE = 10;
constexpr int SEA_SNAKE_BREAK = 20;
constexpr int SWEEPING_DOUBLE_STEP = 7;
constexpr int SWEEPING_STEP = 5;
constexpr int SWEEPING_ROOK_LINE = 3;
constexpr int DIAGONAL_LEFT = 20;

uint8_t CountFlightsKingLifted(TChessboard& position) {
  TLiftedFigure king(position, TSquare(position.m_BlackKing.Square()));
  return position.CountBlackKingFlightSquares();
}

// Both held-king heuristics: a figure that attacks White's officers or the
// white figures beside the black king, or a king that gains room, is a
// defence to try early.
void ScoreHeldKing(TScreeningState& state, TScreenedReply& reply) {
  const int to = reply.move.m_To;
  if (reply.nMovingFigure != BLACK_KING) {
    if (reply.child.DoesBlackFigureAttackWhiteOfficer(to)) reply.nScoreMinor -= 2;
    if (reply.child.DoesBlackFigureAttackWhiteFigureNearBlackKing(to)) reply.nScoreMinor -= 2;
  } else {
    uint8_t before = state.values.nBlackKingFlights, after = reply.nReplyBlackKingFlights;
    if (state.values.bHorizonWithin8) {
      before = CountFlightsKingLifted(state.node);
      after = CountFlightsKingLifted(reply.child);
    }
    if (after > before) reply.nScoreMinor -= 2;
    else if (after == before) reply.nScoreMinor -= 1;
  }
  if (reply.nCapturedKind != 0 && SquareDistance(reply.child.m_BlackKing.Square(), to) <= 2) reply.nScoreMajor -= 2;
}

// The key figure leaving the square in front of it that keeps the white
// king's walk bound: a pawn-like step toward rank 1 off a square of the plan.
bool BreaksSeaSnakeBind(TScreeningState& state, const TScreenedReply& reply, const TKeyFigureRecord& record) {
  TChessboard& node = state.node;
  const int from = reply.move.m_From, to = reply.move.m_To, whiteKing = node.m_WhiteKing.Square();
  if (SquareDistance(from, whiteKing) != 1 || to != from - 8) return false;
  if (node.IsSquareAttackedByBlack(FileOf(from), RankOf(from)) || !node.m_pProblem) return false;
  const TBoardPatternEntryRef entry =
      FindInBoardPatternCache(*node.m_pProblem->m_pBoardPatternCache, node, record.m_sqKeyA, record.m_sqKeyB);
  if (!entry || entry->m_aPlacement[from] < 1) return false;
  return !(SquareDistance(to, whiteKing) == 1 && entry->m_aPlacement[to] >= 1);
}

void ScoreSeaSnake(TScreeningState& state, TScreenedReply& reply) {
  const TKeyFigureRecord& record = state.data.m_KeyFigure;
  const int from = reply.move.m_From, to = reply.move.m_To;
  if (reply.child.m_WhiteKingChecker != CHECKER_NONE) reply.nScoreMajor -= SEA_SNAKE_CHECK;
  const auto isKeySquare = [&](int square) { return square == record.m_sqKeyA || square == record.m_sqKeyB; };
  if (state.node.m_WhiteKing.Square() != record.m_sqKingTarget && isKeySquare(from) && isKeySquare(to))
    reply.nScoreMajor -= SEA_SNAKE_SHUTTLE;
  if (BreaksSeaSnakeBind(state, reply, record)) reply.nScoreMajor -= SEA_SNAKE_BREAK;
  if (IsOfficerKind(reply.nCapturedKind)) reply.nScoreMajor -= SEA_SNAKE_BREAK;
}

// The sweeping white rook wants Black's pawns to stand still: a pawn move
// that frees Black, or a figure on the black king's open lines, goes later.
void ScoreSweepingRook(TScreeningState& state, TScreenedReply& reply) {
  const TChessboard& child = reply.child;
  const int from = reply.move.m_From, to = reply.move.m_To;
  if (reply.nMovingFigure == BLACK_KING) return;
  if (reply.nMovingFigure == BLACK_PAWN) {
    if (child.m_WhiteKingChecker != CHECKER_NONE || reply.nCapturedKind != 0) return;
    if (from - to == 16) {
      reply.nScoreMajor += SWEEPING_DOUBLE_STEP;
    } else if (RankOf(to) == 0) {
      uint8_t attackers[16], blackAttacker;
      const uint8_t count = child.ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(to), RankOf(to), attackers);
      const bool bRookAttacks =
          std::any_of(attackers, attackers + count, [&](uint8_t a) { return child.m_Board[a] == WHITE_ROOK; });
      if (bRookAttacks && !child.FindBlackAttackerOfSquare<NoKing, MarkPinned>(FileOf(to), RankOf(to), blackAttacker))
        reply.nScoreMajor += SWEEPING_STEP;
      else
        reply.nScoreMajor -= reply.move.PromotedKind() == QUEEN ? 2 : 1;
    } else {
      reply.nScoreMajor += SWEEPING_STEP;
    }
    return;
  }
  const int blackKing = state.node.m_BlackKing.Square();
  if (ShareRankOrFile(to, blackKing) && !(Between(to, blackKing) & state.node.m_bbOccupied))
    reply.nScoreMajor += SWEEPING_ROOK_LINE;
}

void ScoreMainDiagonal(TScreeningState& state, TScreenedReply& reply) {
  if (state.values.sqDiagonalKeyFigure != reply.move.m_From) return;
  if (reply.nCapturedKind != 0) reply.nScoreMajor -= PlainClassOfKind(reply.nCapturedKind);
  if (!ShareDiagonal(reply.move.m_To, state.node.m_BlackKing.Square())) reply.nScoreMajor -= DIAGONAL_LEFT;
}

}  // namespace

void ScoreSpecialHeuristics(TScreeningState& state, TScreenedReply& reply) {
  const TSpecialHeuristics word = state.node.m_SpecialHeuristics;
  if (word != 0) {
    constexpr TSpecialHeuristics HELD_KING = SH_ASSERTBLACKKINGSURROUNDED | SH_DONTLOSEANYFIGURES;
    if ((word & HELD_KING) == HELD_KING) ScoreHeldKing(state, reply);
    if (word & SH_SEASNAKE) ScoreSeaSnake(state, reply);
    if (word & SH_SWEEPINGWHITEROOK) ScoreSweepingRook(state, reply);
  }
  ScoreMainDiagonal(state, reply);
}

}  // namespace screening
