// Black bishop replies in the defence screening: a bishop left hanging is a
// poor defence; one on the key diagonal, one that newly eyes a white figure,
// one that shuts a cornered white knight in, and one that reaches more
// squares around the kings are good ones. Every reply of a figure other than
// a pawn first meets the test of a figure placed right below a listed pawn.

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {
namespace {

constexpr int HANGING_BISHOP = 8;
constexpr int HANGING_BISHOP_STRONG_BLACK = 6;
constexpr int KEY_DIAGONAL = 3;
constexpr int CORNERED_KNIGHT = 2;

// The two squares from which a bishop keeps a white knight in the corner.
struct TKnightTrap {
  uint8_t corner;
  uint8_t squares[2];
};
constexpr TKnightTrap KNIGHT_TRAPS[] = {
    {0, {3, 24}},    // a1: d1 and a4
    {7, {4, 31}},    // h1: e1 and h4
    {56, {32, 59}},  // a8: a5 and d8
    {63, {60, 39}},  // h8: e8 and h5
};

// White takes the bishop and Black cannot take back; a bishop beside its
// king with a single white attacker is bait rather than loss.
enum class THanging : uint8_t { SAFE, EXCUSED, HANGS };

THanging JudgeHangingBishop(TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const int to = reply.move.m_To;
  if (!CanWhiteCaptureOnSquareByRuleW(child, to) || child.CanBlackTakeOnPromotionSquare(to)) return THanging::SAFE;
  const bool bBesideKing = SquareDistance(to, child.m_BlackKing.Square()) == 1;
  if (bBesideKing && child.CountWhiteAttackersOfSquare(FileOf(to), RankOf(to)) == 1) return THanging::EXCUSED;
  return THanging::HANGS;
}

void ScoreNewTarget(const TScreeningState& state, TScreenedReply& reply) {
  if (reply.nCapturedKind != 0) {
    reply.nScoreMajor -= 2;
    return;
  }
  const TChessboard& node = state.node;
  const TSquare target = reply.child.FindFirstWhiteFigureOnDiagonals(reply.move.m_To);
  if (target == NO_SQUARE || node.FindFirstWhiteFigureOnDiagonals(reply.move.m_From) != NO_SQUARE) return;
  reply.nScoreMajor -= 1;
  if (reply.child.m_Board[target] == WHITE_PAWN && target + 8 < 64 && node.m_Board[target + 8] != EMPTY)
    reply.nScoreMajor -= 2;
}

void ScoreCorneredKnights(const TScreeningState& state, TScreenedReply& reply) {
  const int from = reply.move.m_From, to = reply.move.m_To;
  for (const TKnightTrap& trap : KNIGHT_TRAPS) {
    if (state.node.m_Board[trap.corner] != WHITE_KNIGHT) continue;
    for (const uint8_t square : trap.squares) {
      if (to == square) reply.nScoreMajor -= CORNERED_KNIGHT;
      if (from == square) reply.nScoreMajor += CORNERED_KNIGHT;
    }
  }
}

}  // namespace

void ScoreBishopReply(TScreeningState& state, TScreenedReply& reply) {
  const TChessboard& node = state.node;
  const TScreenedNode& values = state.values;
  const int to = reply.move.m_To;
  if (to + 8 < 64 && values.BlackPawnsA.Contains(TSquare(to + 8))) reply.nScoreMinor += 1;
  if (reply.nMovingFigure != BLACK_BISHOP) return;
  THanging hanging = THanging::SAFE;
  if (!(node.m_wFlags & F_QUICK_SEARCH_DEEPER) && !values.bHorizonWithin8 && !reply.bDiscoveredCheckReply)
    hanging = JudgeHangingBishop(reply);
  if (hanging == THanging::HANGS) {
    if (reply.nUnblockBalance < 0)
      reply.nScoreMinor += 1;
    else
      reply.nScoreMinor += values.bBlackMaterialStrong ? HANGING_BISHOP_STRONG_BLACK : HANGING_BISHOP;
  } else if ((node.m_SpecialHeuristics & SH_KEYDIAGONAL) && node.m_pProblem && node.m_pProblem->IsOnKeyDiagonal(to)) {
    reply.nScoreMajor -= KEY_DIAGONAL;
  }
  if (node.m_wFlags & F_SCREENING_CLASS) ScoreNewTarget(state, reply);
  ScoreCorneredKnights(state, reply);
  if (!values.bHorizonWithin14 && Material(node, BLACK) > Material(node, WHITE))
    reply.nScoreMinor -= int16_t(ZoneLinesGain(state, reply) / 2);
}

}  // namespace screening
