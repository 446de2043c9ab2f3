// The ordering at the end of the estimate pass: the plain sort by estimate
// and three corrections the estimates cannot make themselves (a mate at once
// to the front, two queen moves next to a cornered king, a large tie at the
// top rated again). At the root a flat list gives way to the main analysis.

#include <algorithm>
#include <optional>

#include "board/record/material_counts.h"
#include "board/squares/geometry.h"
#include "search/analysis/estimates/estimate_pass.h"
#include "search/analysis/node_analysis.h"

namespace {

// A tie of at least this many leaders, at this estimate or worse, is worth a
// second, finer count.
constexpr int REESTIMATE_MIN_TIED = 6;
constexpr int REESTIMATE_MIN_ESTIMATE = 5;
// The root gives way when the list is long, the material thin and most
// moves share one estimate: the estimates then say little.
constexpr int ROOT_FALLBACK_MIN_KEPT = 16;
constexpr int ROOT_FALLBACK_MAX_OFFICERS = 3;

uint8_t PriorityByte(const TMove& move) { return uint8_t(move.m_Priority); }

void SortByEstimate(TMove* begin, TMove* end) {
  StableSortMoves(begin, end, [](const TMove& a, const TMove& b) { return PriorityByte(a) < PriorityByte(b); });
}

void PutDroppedMovesLast(TMove* moves, uint8_t count, const TEstimatePass& pass) {
  TMove ordered[256];
  uint8_t next = 0;
  for (const bool bDropped : {false, true})
    for (uint8_t i = 0; i < count; ++i)
      if (pass.m_Dropped.test(i) == bDropped) ordered[next++] = moves[i];
  std::copy(ordered, ordered + count, moves);
}

}  // namespace

uint8_t CountLeadingEqualPriorityMoves(const TMove* moves, uint8_t count) {
  uint8_t n = 1;
  while (n < count && moves[n].m_Priority == moves[0].m_Priority) ++n;
  return n;
}

uint8_t GetLongestEqualPriorityRun(const TMove* moves, uint8_t count) {
  uint8_t longest = 1, run = 1;
  for (uint8_t i = 1; i < count; ++i) {
    run = moves[i].m_Priority == moves[i - 1].m_Priority ? run + 1 : 1;
    longest = std::max(longest, run);
  }
  return longest;
}

bool TChessboard::IsCheckingMove(const TMove& move) const {
  TChessboard& child = CopyToNextPly();
  TMove played = move;
  return child.MakeWhiteMove(played) != MM_NOTMADE && child.m_BlackKingChecker != CHECKER_NONE;
}

// A square counts as free of Black when no black figure but the king bears
// on it, or only black pawns do and none of them is defended.
uint8_t TChessboard::CountUncontrolledSquaresOnRay(int x, int y, int dx, int dy) const {
  if (dx == 0 && dy == 0) return 0;
  uint8_t free = 0;
  for (int file = x + dx, rank = y + dy; IsOnBoard(file, rank); file += dx, rank += dy) {
    uint8_t attackers[MAX_SAFE_CAPTURERS];
    const uint8_t count = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers);
    bool bFree = true;
    for (uint8_t i = 0; i < count && bFree; ++i) {
      const int square = attackers[i];
      uint8_t defenders[MAX_SAFE_CAPTURERS];
      bFree = m_Board[square] == BLACK_PAWN &&
              ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(square), RankOf(square), defenders) == 0;
    }
    free += bFree;
  }
  return free;
}

namespace {

// Two equal queen moves beside a black king near a corner, with queen and
// bishop against it: the queen that leaves Black fewer free squares on its
// line from the king goes first.
void OrderQueenPairNearCorneredKing(const TChessboard& position, TMove* moves, uint8_t count, uint8_t kept) {
  const int king = position.m_BlackKing.Square();
  const int kingFile = position.m_BlackKing.m_File, kingRank = position.m_BlackKing.m_Rank;
  if (IsCornerSquare(king) || g_abEdgeDistance[kingFile] + g_abEdgeDistance[kingRank] > 2) return;
  const int t0 = moves[0].m_To, t1 = moves[1].m_To;
  if (IsEdgeSquare(t0) || IsEdgeSquare(t1)) return;
  if (moves[0].m_From != moves[1].m_From || position.m_Board[moves[0].m_From] != WHITE_QUEEN) return;
  if (moves[0].m_Priority != moves[1].m_Priority) return;
  // With two kept moves the third is a dropped one; a list of two has none
  // to read, and then nothing is swapped.
  if (kept == 2 && (count < 3 || PriorityByte(moves[2]) <= PriorityByte(moves[1]))) return;
  if (!(position.m_SpecialHeuristics & SH_FINDFORCEDMATE)) return;
  const uint8_t* counts = position.m_aFigureCounts;
  if (counts[FC_WHITE_PAWNS] || counts[FC_WHITE_QUEENS] != 1 || counts[FC_WHITE_BISHOPS] != 1 ||
      counts[FC_WHITE_ROOKS] || counts[FC_WHITE_KNIGHTS])
    return;
  const int reach = position.BlackKingEdgeDistance() == 0 ? 2 : 1;
  auto manhattan = [&](int t) { return LineDistance(FileOf(t), kingFile) + LineDistance(RankOf(t), kingRank); };
  if (manhattan(t0) != reach || manhattan(t1) != reach) return;
  const int x = ClampToInnerCoordinate(kingFile), y = ClampToInnerCoordinate(kingRank);
  const uint8_t c0 = position.CountUncontrolledSquaresOnRay(x, y, FileOf(t0) - x, RankOf(t0) - y);
  const uint8_t c1 = position.CountUncontrolledSquaresOnRay(x, y, FileOf(t1) - x, RankOf(t1) - y);
  if (c0 > c1) std::swap(moves[0], moves[1]);
}

// A large tie at the top, at an estimate that is not yet good, is broken by
// a second sub-search that counts the escapes by capture or to unguarded
// squares, reply by reply.
void ReestimateTiedLeaders(TChessboard& position, TMove* moves, uint8_t kept, const TEstimatePass& pass) {
  if (kept < REESTIMATE_MIN_TIED || PriorityByte(moves[0]) < REESTIMATE_MIN_ESTIMATE) return;
  const uint8_t tied = CountLeadingEqualPriorityMoves(moves, kept);
  if (tied < REESTIMATE_MIN_TIED) return;
  for (uint8_t i = 0; i < tied; ++i) moves[i].m_Priority = int8_t(position.ReestimateCandidateMove(moves[i], pass));
  if (CountLeadingEqualPriorityMoves(moves, tied) != tied) SortByEstimate(moves, moves + tied);
}

}  // namespace

std::optional<uint8_t> TChessboard::OrderEstimatedMoves(TNodeAnalysis& analysis, const TEstimatePass& pass) {
  TMove* moves = analysis.m_pMoves;
  const uint8_t count = analysis.m_nCount;
  // The sort bias raised every estimate by one; without an indication that
  // matched it gives that back.
  if (analysis.m_nSortBias != 0 && !analysis.m_bSortIndicationHit && !analysis.m_bTablebaseUsed)
    for (uint8_t i = 0; i < count; ++i)
      if (!pass.m_Dropped.test(i)) moves[i].m_Priority = int8_t(PriorityByte(moves[i]) - 1);
  const uint8_t kept = uint8_t(count - pass.m_nDropped);
  // The caller tries the first kept moves only: a kept move whose byte reads
  // 255 must not fall among the dropped ones.
  PutDroppedMovesLast(moves, count, pass);
  SortByEstimate(moves, moves + kept);
  if (kept >= 2) {
    if (moves[1].m_Priority == 0 && pass.m_bMateMoveFound) {
      for (uint8_t i = 1; i < kept && moves[i].m_Priority == 0; ++i)
        if (moves[i].IsSameMove(pass.m_MateMove)) {
          std::swap(moves[0], moves[i]);
          break;
        }
    } else {
      OrderQueenPairNearCorneredKing(*this, moves, count, kept);
    }
    ReestimateTiedLeaders(*this, moves, kept, pass);
    if (m_nMoves == m_nRootMoves && kept >= ROOT_FALLBACK_MIN_KEPT &&
        CountOfficers(m_aFigureCounts, WHITE) + CountOfficers(m_aFigureCounts, BLACK) <= ROOT_FALLBACK_MAX_OFFICERS &&
        GetLongestEqualPriorityRun(moves, kept) > 7 * kept / 10 && !IsCheckingMove(moves[0]))
      return std::nullopt;
  }
  return CutWorstWhiteMoves(kept);
}
