// The scores that single special heuristics give a black reply: a held king
// gaining room, the sea-snake's key figure leaving its shuttle or the reply
// taking a white figure, the black king's way to the centre against light
// white material, pawn moves against the sweeping white rook, and the
// main-diagonal key figure leaving the black king's diagonals.

#include <algorithm>
#include <span>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/screening/board_pattern_cache.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {
namespace {

constexpr int SEA_SNAKE_CHECK = 12;
constexpr int SEA_SNAKE_SHUTTLE = 10;
constexpr int SEA_SNAKE_BREAK = 20;
constexpr int SWEEPING_DOUBLE_STEP = 7;
constexpr int SWEEPING_STEP = 5;
constexpr int SWEEPING_ROOK_LINE = 3;
constexpr int DIAGONAL_LEFT = 20;
constexpr uint8_t FAR_FROM_CENTRE = 6;  // the distance measures stop here

uint8_t CountFlightsKingLifted(TChessboard& position) {
  TLiftedFigure king(position, TSquare(position.m_BlackKing.Square()));
  return position.CountBlackKingFlightSquares();
}

// Both held-king heuristics: a figure that attacks White's officers or the
// white figures beside the black king, or a king that gains room, is a
// defence to try early.
void ScoreHeldKing(TChessboard& node, TScreenedReply& reply, const TKingFlights& flights) {
  const int to = reply.move.m_To;
  if (reply.nMovingFigure != BLACK_KING) {
    if (reply.child.DoesBlackFigureAttackWhiteOfficer(to)) reply.nScoreMinor -= 2;
    if (reply.child.DoesBlackFigureAttackWhiteFigureNearBlackKing(to)) reply.nScoreMinor -= 2;
  } else {
    uint8_t before = flights.nBefore, after = flights.nAfter;
    if (!flights.bKnown) {
      before = CountFlightsKingLifted(node);
      after = CountFlightsKingLifted(reply.child);
    }
    if (after > before) reply.nScoreMinor -= 2;
    else if (after == before) reply.nScoreMinor -= 1;
  }
  if (reply.nCapturedKind != 0 && SquareDistance(reply.child.m_BlackKing.Square(), to) <= 2) reply.nScoreMajor -= 2;
}

// The key figure leaving the square in front of it that keeps the white
// king's walk bound: a pawn-like step toward rank 1 off a square of the plan.
bool BreaksSeaSnakeBind(TChessboard& node, const TScreenedReply& reply, const TSeaSnakeRecord& record) {
  const int from = reply.move.m_From, to = reply.move.m_To, whiteKing = node.m_WhiteKing.Square();
  if (SquareDistance(from, whiteKing) != 1 || to != from - 8) return false;
  if (node.IsSquareAttackedByBlack(FileOf(from), RankOf(from)) || !node.m_pProblem) return false;
  const TBoardPatternEntryRef entry =
      FindInBoardPatternCache(*node.m_pProblem->m_pBoardPatternCache, node, record.m_nPendulumSquare, record.m_nPendulumOtherSquare);
  if (!entry || entry->m_aPlacement[from] < 1) return false;
  return !(SquareDistance(to, whiteKing) == 1 && entry->m_aPlacement[to] >= 1);
}

void ScoreSeaSnake(TChessboard& node, const TSeaSnakeRecord& record, TScreenedReply& reply) {
  const int from = reply.move.m_From, to = reply.move.m_To;
  if (reply.child.m_WhiteKingChecker != CHECKER_NONE) reply.nScoreMajor -= SEA_SNAKE_CHECK;
  const auto isKeySquare = [&](int square) { return square == record.m_nPendulumSquare || square == record.m_nPendulumOtherSquare; };
  if (node.m_WhiteKing.Square() != record.m_nApproachSquare && isKeySquare(from) && isKeySquare(to))
    reply.nScoreMajor -= SEA_SNAKE_SHUTTLE;
  if (BreaksSeaSnakeBind(node, reply, record)) reply.nScoreMajor -= SEA_SNAKE_BREAK;
  if (IsOfficerKind(reply.nCapturedKind)) reply.nScoreMajor -= SEA_SNAKE_BREAK;
}

// A white capture of the moved figure that puts the black king back at
// least as far from the centre takes the reply's gain away.
bool DoesWhiteCaptureUndoCentreGain(const TScreeningState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const int to = reply.move.m_To, file = FileOf(to), rank = RankOf(to);
  uint8_t white[16], black[16];
  const uint8_t whiteCount = child.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, white);
  if (std::none_of(white, white + whiteCount, IsUnmarkedAttacker)) return false;
  const uint8_t blackCount = child.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(file, rank, black);
  const uint8_t* const blackBegin = black;
  const uint8_t* const blackEnd = black + blackCount;
  const auto defender = std::find_if(blackBegin, blackEnd, IsUnmarkedAttacker);
  const bool bUndefended = defender == blackEnd;
  const bool bOnlyKingDefends = !bUndefended && std::find_if(defender + 1, blackEnd, IsUnmarkedAttacker) == blackEnd &&
                                *defender == child.m_BlackKing.Square() && whiteCount > 1;
  if (!bUndefended && !bOnlyKingDefends) return false;
  for (const uint8_t entry : std::span(white, whiteCount)) {
    if (!IsUnmarkedAttacker(entry)) continue;
    const bool bPromotes = child.m_Board[entry] == WHITE_PAWN && rank == 7;
    TMove capture{TSquare(entry), TSquare(to), uint8_t(bPromotes ? QUEEN : 0), 0};
    TChessboard& after = child.CopyToNextPly();
    if (after.MakeWhiteMove(capture) == MM_MADE &&
        after.GetBlackKingDistanceToCentre() >= state.values.nBlackKingCentreDistance)
      return true;
  }
  return false;
}

// Against White without heavy figures the black king heads for the centre:
// a reply that shortens its way there is a defence to try early, one that
// lengthens it goes later.
void ScoreKingWayToCentre(TScreeningState& state, TScreenedReply& reply) {
  const uint8_t centreDistance = state.values.nBlackKingCentreDistance;
  const uint8_t distance = reply.child.GetBlackKingSearchDistance();
  int gain = int(centreDistance) - int(distance);
  if (gain > 0 && reply.nMovingFigure != BLACK_KING && DoesWhiteCaptureUndoCentreGain(state, reply)) gain = 0;
  reply.nScoreMajor -= int16_t((state.node.m_wFlags & F_QUICK_SEARCH_DEEPER) ? 2 * gain : gain);
  reply.bKingDistanceScored = !(gain == 0 && centreDistance == FAR_FROM_CENTRE && distance == FAR_FROM_CENTRE);
}

bool IsKingWayToCentreScored(const TScreeningState& state, const TScreenedReply& reply) {
  if (state.values.bHorizonWithin14 || (state.node.m_wFlags2 & F2_WRONG_BISHOP_ENDING)) return false;
  return CountHeavyFigures(reply.child.m_aFigureCounts, WHITE) == 0;
}

// The sweeping white rook wants Black's pawns to stand still: a pawn move
// that frees Black, or a figure on the black king's open lines, goes later.
void ScoreSweepingRook(const TChessboard& node, TScreenedReply& reply) {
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
  const int blackKing = node.m_BlackKing.Square();
  if (ShareRankOrFile(to, blackKing) && !(Between(to, blackKing) & node.m_bbOccupied))
    reply.nScoreMajor += SWEEPING_ROOK_LINE;
}

}  // namespace

void ScoreHeuristicsOfWord(TChessboard& node, const TSearchData& data, TScreenedReply& reply,
                           const TKingFlights& flights) {
  const TSpecialHeuristics word = node.m_SpecialHeuristics;
  if (word == 0) return;
  constexpr TSpecialHeuristics HELD_KING = SH_ASSERTBLACKKINGSURROUNDED | SH_DONTLOSEANYFIGURES;
  if ((word & HELD_KING) == HELD_KING) ScoreHeldKing(node, reply, flights);
  if (word & SH_SEASNAKE) ScoreSeaSnake(node, data.m_SeaSnakeRecord, reply);
  if (word & SH_SWEEPINGWHITEROOK) ScoreSweepingRook(node, reply);
}

void ScoreMainDiagonal(const TChessboard& node, TSquare sqKeyFigure, int capturedClass, TScreenedReply& reply) {
  if (sqKeyFigure == NO_SQUARE || sqKeyFigure != reply.move.m_From) return;
  reply.nScoreMajor -= capturedClass;
  if (!ShareDiagonal(reply.move.m_To, node.m_BlackKing.Square())) reply.nScoreMajor -= DIAGONAL_LEFT;
}

void ScoreSpecialHeuristics(TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& values = state.values;
  const TKingFlights flights{.nBefore = values.nBlackKingFlights,
                             .nAfter = reply.nReplyBlackKingFlights,
                             .bKnown = !values.bHorizonWithin8};
  ScoreHeuristicsOfWord(state.node, state.data, reply, flights);
  if ((state.node.m_SpecialHeuristics & SH_KEEPKINGWITHINEXTEDGE) && IsKingWayToCentreScored(state, reply))
    ScoreKingWayToCentre(state, reply);
  ScoreMainDiagonal(state.node, values.sqDiagonalKeyFigure, PlainClassOfKind(reply.nCapturedKind), reply);
}

}  // namespace screening
