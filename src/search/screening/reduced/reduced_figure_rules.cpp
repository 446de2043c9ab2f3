// The moved-figure stage of the reduced screening: a figure stepping up to
// its king, promotions (a checking one may be probed for a quick mate), the
// black king's moves by the edge and the pawns, then by the moved figure
// the pawn runs, the bishop's diagonals, the knight's centre and forks, the
// rook's and the queen's mobility and their lines around the two kings.

#include <algorithm>
#include <cstdlib>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/screening/reduced/reduced_screening.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {
namespace {

constexpr int LATE_PROMOTION_PLIES = 19;
constexpr int CHECKING_PROMOTION_PROBE_PLIES = 13;
constexpr uint8_t ROOMY_WHITE_KING = 3;
constexpr uint16_t PROBE_DEPTH = 2;
constexpr int16_t SAVE_QUEEN_PROMOTION = 7;
constexpr int FEW_OFFICERS_FOR_BLOCKED_PAWN = 3;
constexpr int QUEEN_OPEN_MOBILITY = 10;

// Promotions: a queen weighs by what White has against it and by the
// heuristics that watch a promoted figure; a checking promotion against a
// white king short of room is probed for a quick mate when bProbe.
TStageExit ScorePromotion(const TReducedState& state, TScreenedReply& reply, bool bProbe) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const uint8_t officers = state.values.nWhiteOfficers;
  reply.nScoreMinor -= 2;
  const uint8_t kind = reply.move.PromotedKind();
  if (kind == QUEEN) {
    const TSpecialHeuristics word = child.m_SpecialHeuristics;
    reply.nScoreMajor -= 4;
    if ((child.m_wFlags & F_QUICK_SEARCH_DEEPER) || officers <= 1) reply.nScoreMajor -= 2;
    if (child.m_nMoves >= LATE_PROMOTION_PLIES) reply.nScoreMinor -= 2;
    if (word & (SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE)) reply.nScoreMajor -= officers <= 2 ? 3 : 1;
    if (word & SH_SAVEQUEENROOK) reply.nScoreMajor -= SAVE_QUEEN_PROMOTION;
  } else {
    reply.nScoreMinor -= int16_t(4 * ReducedClassOfKind(node, kind));
    if (node.m_SpecialHeuristics & SH_DONTLETPROMOTEDFIGUREMOVE) reply.nScoreMinor -= 2;
  }
  if (child.m_WhiteKingChecker == CHECKER_NONE || node.m_nMoves < CHECKING_PROMOTION_PROBE_PLIES) return TStageExit::GoOn();
  if (child.CountSafeFlightSquaresOfWhiteKing() >= ROOMY_WHITE_KING) return TStageExit::GoOn();
  if (bProbe && node.m_nPass < EXACT_PASS) {
    if (const uint8_t code = child.FindQuickMateByDeepening(PROBE_DEPTH, PROBE_DEPTH, true); code != 0)
      return TStageExit::EndScreening(-code);
  }
  reply.nScoreMinor -= 2;
  return TStageExit::GoOn();
}

// How the black king's step changes its weight on the edge, read from the
// selection flags as the pass's edge term is.
int EdgeTermChange(const TReducedState& state, TScreenedReply& reply) {
  const TChessboard& node = state.node;
  const int change = BlackKingEdgeWeight(reply.child, reply.child.m_wFlags) - state.values.nBlackKingEdgeWeight;
  if ((node.m_wFlags & F_PAWN_MATERIAL_FREE_BLACK_KING) || !(node.m_wFlags & F_QUICK_SEARCH_DEEPER)) return change;
  if (change == 0) {
    if (IsEdgeSquare(reply.move.m_To) && CountHeavyFigures(node.m_aFigureCounts, WHITE) < 2) reply.nScoreMajor -= 2;
    return 0;
  }
  const int quarter = change / 4;
  const int c = quarter > 0 ? change + 8 : quarter < 0 ? change - 8 : change;
  return c > 0 && ReducedClassOfKind(node, reply.nCapturedKind) >= 2 ? 0 : c;
}

// The distance the lone white pawn's escort measures: two per king step
// along the longer way, one along the shorter.
int EscortDistance(int a, int b) {
  const int files = FileDistance(a, b), ranks = RankDistance(a, b);
  return 2 * std::max(files, ranks) + std::min(files, ranks);
}

void ScoreKingReply(const TReducedState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  TReducedNode& v = state.values;
  const int from = reply.move.m_From, to = reply.move.m_To;
  ++v.nKingReplies;
  reply.nScoreMajor += LastWhitePawnPathGain(node, child, v.LastWhitePawn);
  const TSpecialHeuristics word = node.m_SpecialHeuristics;
  const int fromRing = g_abEdgeDistance[FileOf(from)] + g_abEdgeDistance[RankOf(from)];
  if (word & SH_KEEPKINGONTHEEDGE) {
    if (EdgeDistance(to) != 0) reply.nScoreMinor -= int16_t(4 + fromRing);
  } else if (word & SH_KEEPKINGWITHINEXTEDGE) {
    if (EdgeDistance(from) < EdgeDistance(to)) reply.nScoreMinor -= int16_t(2 + fromRing);
  }
  const uint8_t* counts = node.m_aFigureCounts;
  // The selection's bare-king bit, read here for the lone white pawn the
  // king walks to the square in front of.
  if ((node.m_wFlags & F_BLACK_BARE_KING) && counts[FC_WHITE_PAWNS] == 1 && CountHeavyFigures(node.m_aFigureCounts, WHITE) == 0) {
    int pawn = 0;
    while (node.m_Board[pawn] != WHITE_PAWN) ++pawn;
    if (to == pawn) {
      reply.nScoreMajor -= CountMinorFigures(counts, WHITE) <= 1 ? 3 : 1;
    } else {
      reply.nScoreMinor += int16_t(EscortDistance(to, pawn + 8) - EscortDistance(from, pawn + 8));
    }
    return;
  }
  const int change = EdgeTermChange(state, reply);
  if ((word & SH_ASSERTBLACKKINGSURROUNDED) && change >= 0 && !IsEdgeSquare(to)) return;
  reply.nScoreMinor += int16_t(change);
}

// A black pawn: the run to promotion, leaving its king, a double step, the
// long diagonal and after a white king move.
void ScorePawnReply(const TReducedState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const TReducedNode& v = state.values;
  const int from = reply.move.m_From, to = reply.move.m_To;
  const int tf = FileOf(to), tr = RankOf(to);
  const bool bDoubleStep = from - to == 16;
  if (tr != 0 && tr + 1 <= child.m_nMoves / 2) {
    bool bBlocked = false;
    for (int rank = tr - 1; rank >= 0 && !bBlocked; --rank) {
      const TFigureCode figure = child.m_Board[MakeSquare(tf, rank)];
      bBlocked = IsWhite(figure) || figure == BLACK_PAWN;
    }
    if (bBlocked) {
      if (v.nWhiteOfficers + v.nBlackOfficers < FEW_OFFICERS_FOR_BLOCKED_PAWN) reply.nScoreMinor += 4;
    } else if (node.m_wFlags & F_QUICK_SEARCH_DEEPER) {
      reply.nScoreMajor -= 1;
      if (bDoubleStep) reply.nScoreMinor -= 1;
      if (tr == 1) reply.nScoreMinor -= 2;
    } else {
      reply.nScoreMinor -= tr <= 2 ? 2 : 1;
      if (tr == 1 && node.m_Board[MakeSquare(tf, 0)] == EMPTY) {
        // The race to the promotion square: nothing more when White holds
        // the pawn's square or the promotion square and Black does not.
        const bool bPawnAttacked = child.IsSquareAttackedByWhite(tf, 1);
        const bool bSquareAttacked = child.IsSquareAttackedByWhiteWithSquareEmptied(tf, 0, to);
        const bool bPawnLost = bPawnAttacked && !child.IsSquareAttackedByBlack(tf, 1);
        const bool bSquareLost = bSquareAttacked && !child.IsSquareAttackedByBlackWithSquareEmptied(tf, 0, to);
        if (!bPawnLost && !bSquareLost) {
          reply.nScoreMinor -= node.m_aFigureCounts[FC_BLACK_QUEENS] != 0 ? 3 : 6;
          if (bPawnAttacked || bSquareAttacked) reply.nScoreMinor += 1;
        }
      }
    }
  }
  const int blackKing = node.m_BlackKing.Square();
  if (SquareDistance(from, blackKing) == 1 && SquareDistance(to, blackKing) >= 2 &&
      !child.IsSquareAttackedByWhite(FileOf(from), RankOf(from))) {
    reply.nScoreMajor -= 1;
    if (!node.HasBlackKingFlightSquareFrom(FileOf(blackKing), RankOf(blackKing))) reply.nScoreMajor -= 1;
  }
  if (bDoubleStep && node.m_nPass < EXACT_PASS && !(node.m_pProblem && node.m_pProblem->m_bSafeMode)) {
    const TSearchData& data = state.data;
    const bool bKingHeldStrictly = (node.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict &&
                                   data.m_bKeepKingAllowExceptions && v.nWhiteOfficers <= 1;
    if (!bKingHeldStrictly) reply.nScoreMinor += 2;
  }
  // The selection's mark of the long diagonal a1-h8 (its root-preparation bit).
  if ((node.m_wFlags & F_ROOT_PREPARATION_MARK) && tf == tr) reply.nScoreMajor -= 1;
  if (node.m_LastMove.m_To == node.m_WhiteKing.Square() && v.nWhiteOfficers >= 3 && v.nBlackOfficers >= 3)
    reply.nScoreMinor += 1;
}

// The corners of a white knight and the two ends of the diagonal that
// covers both its moves.
struct TCorneredKnight {
  TSquare sqKnight;
  TSquare sqEnds[2];
};
constexpr TCorneredKnight CORNERED_KNIGHTS[] = {{0, {3, 24}}, {7, {4, 31}}, {56, {32, 59}}, {63, {60, 39}}};

void ScoreBishopReply(const TReducedState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int from = reply.move.m_From, to = reply.move.m_To;
  if ((node.m_SpecialHeuristics & SH_KEYDIAGONAL) && node.m_pProblem &&
      IsValidKeyDiagonal(node.m_pProblem->m_shKeyDiagonal)) {
    const uint16_t pair = uint16_t(node.m_pProblem->m_shKeyDiagonal);
    if (IsMoveInDiagonalLineWithSquare(to, uint8_t(pair >> 8), uint8_t(pair & 0xFF))) reply.nScoreMajor -= 3;
  }
  if (node.m_wFlags & F_SCREENING_CLASS) {
    if (reply.nCapturedKind != 0) {
      reply.nScoreMajor -= 2;
    } else if (const TSquare seen = child.FindFirstWhiteFigureOnDiagonals(to);
               seen != NO_SQUARE && node.FindFirstWhiteFigureOnDiagonals(from) == NO_SQUARE) {
      reply.nScoreMajor -= 1;
      if (node.m_Board[seen] == WHITE_PAWN && seen + 8 < 64 && node.m_Board[seen + 8] != EMPTY) reply.nScoreMajor -= 2;
    }
  }
  if (node.m_aFigureCounts[FC_WHITE_KNIGHTS] == 0) return;
  for (const TCorneredKnight& corner : CORNERED_KNIGHTS) {
    if (node.m_Board[corner.sqKnight] != WHITE_KNIGHT) continue;
    for (const TSquare end : corner.sqEnds) {
      if (to == end) reply.nScoreMajor -= 2;
      if (from == end) reply.nScoreMajor += 2;
    }
  }
}

void ScoreKnightReply(const TReducedState& state, TScreenedReply& reply) {
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int from = reply.move.m_From, to = reply.move.m_To;
  if (child.m_WhiteKingChecker == CHECKER_NONE && (reply.nCapturedKind == 0 || reply.nCapturedKind == PAWN)) {
    reply.nScoreMinor += int16_t(SquareCentreDistance(to) - SquareCentreDistance(from));
    if (node.m_wFlags & F_QUICK_SEARCH_DEEPER) {
      const int king = node.m_BlackKing.Square();
      reply.nScoreMinor -= int16_t((SquareDistance(from, king) - SquareDistance(to, king)) / 2);
    }
  }
  if (state.values.nWhiteOfficers > 2 || state.values.nBlackOfficers < 2) return;
  for (TBitboard jumps = g_abbKnightAttacks[to]; jumps;) {
    const TFigureCode target = child.m_Board[PopLowestSquare(jumps)];
    if (IsWhite(target) && (target & (BISHOP | ROOK))) reply.nScoreMinor -= 1;
  }
}

int ZoneLinesGain(const TReducedState& state, const TScreenedReply& reply) {
  return CountZoneLinesGain<&TChessboard::CountKingZoneSquaresOnLinesOf>(
      state.node, reply.child, reply.move.m_From, reply.move.m_To, state.values.nWhiteLineFigures,
      state.values.anWhiteKingZoneOnLines, state.values.anBlackKingZoneOnLines);
}

void ScoreRookReply(const TReducedState& state, TScreenedReply& reply) {
  const TChessboard& node = state.node;
  if (ScoreRookPlacementLines(node, reply) && node.m_aFigureCounts[FC_BLACK_QUEENS] != 0)
    reply.nScoreMinor -= int16_t(int8_t(ZoneLinesGain(state, reply)));
}

int QueenMobility(const TChessboard& position, int square) {
  return position.CountBlackBishopMobility(square) + position.CountBlackRookMobility(square);
}

void ScoreQueenReply(const TReducedState& state, TScreenedReply& reply) {
  if (reply.nCapturedKind != 0) return;
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int from = reply.move.m_From, to = reply.move.m_To;
  const int before = QueenMobility(node, from), after = QueenMobility(child, to);
  const int gain = (after - before) / (before <= 3 ? 4 : 6);
  if (gain != 0) {
    (before > QUEEN_OPEN_MOBILITY && after > QUEEN_OPEN_MOBILITY ? reply.nScoreMinor : reply.nScoreMajor) -= int16_t(gain);
  } else if (after > 2 * before && before < 5) {
    reply.nScoreMajor -= 1;
  } else if (after > before + 2 && child.m_WhiteKingChecker == CHECKER_NONE &&
             !(node.m_SpecialHeuristics & SH_FINDFORCEDMATE) && child.TestRaysFromSquare(to) &&
             !node.TestRaysFromSquare(from)) {
    reply.nScoreMinor -= 1;
  }
  reply.nScoreMinor -= int16_t(ZoneLinesGain(state, reply));
}

}  // namespace

TStageExit ScoreReducedMovedFigure(TReducedState& state, TScreenedReply& reply, bool bProbeQuickMate) {
  const TChessboard& node = state.node;
  const int from = reply.move.m_From, to = reply.move.m_To;
  const TFigureCode moving = reply.nMovingFigure;
  if (moving != BLACK_KING) {
    const int king = node.m_BlackKing.Square();
    if (SquareDistance(to, king) <= 1 && SquareDistance(from, king) >= 2 && node.m_Board[to] == EMPTY)
      reply.nScoreMinor += 1;
  }
  if (reply.move.PromotedKind() != 0) {
    if (const TStageExit exit = ScorePromotion(state, reply, bProbeQuickMate); exit.EndsScreening()) return exit;
  }
  switch (moving) {
    case BLACK_KING: ScoreKingReply(state, reply); break;
    case BLACK_PAWN: ScorePawnReply(state, reply); break;
    case BLACK_BISHOP: ScoreBishopReply(state, reply); break;
    case BLACK_KNIGHT: ScoreKnightReply(state, reply); break;
    case BLACK_ROOK: ScoreRookReply(state, reply); break;
    case BLACK_QUEEN: ScoreQueenReply(state, reply); break;
    default: break;
  }
  return TStageExit::GoOn();
}

}  // namespace screening
