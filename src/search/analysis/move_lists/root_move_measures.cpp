// Small measures by which the root preparation adjusts the surviving-defence
// count of a first move and judges whether an ordering tells the moves apart.

#include "search/analysis/move_lists/root_move_measures.h"

#include <algorithm>

#include "board/chessboard.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

namespace {

constexpr int kLineSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// The squares a rook (or, with diagonals, a queen) on the square reaches: a
// black figure is the last square of its line, a white one ends it unreached.
int LineMobility(const TChessboard& position, int square, bool bDiagonals) {
  int reached = 0;
  for (int d = 0; d < (bDiagonals ? 8 : 4); ++d) {
    for (int file = FileOf(square) + kLineSteps[d][0], rank = RankOf(square) + kLineSteps[d][1];
         IsOnBoard(file, rank); file += kLineSteps[d][0], rank += kLineSteps[d][1]) {
      const TFigureCode figure = position.m_Board[MakeSquare(file, rank)];
      if (IsWhite(figure)) break;
      ++reached;
      if (figure != EMPTY) break;
    }
  }
  return reached;
}

// Sums a per-square count over the squares one and two steps from the square.
template <class TCount>
uint8_t SumOverTwoStepRing(int centre, TCount&& count) {
  int sum = 0;
  for (int df = -2; df <= 2; ++df)
    for (int dr = -2; dr <= 2; ++dr) {
      const int file = FileOf(centre) + df, rank = RankOf(centre) + dr;
      if ((df != 0 || dr != 0) && IsOnBoard(file, rank)) sum += count(file, rank);
    }
  return uint8_t(sum);
}

}  // namespace

uint8_t GetLongestRunOfEqualPriorities(const TMove* moves, uint8_t count) {
  uint8_t longest = 1;
  for (uint8_t i = 1, run = 1; i < count; ++i) {
    run = moves[i].m_Priority == moves[i - 1].m_Priority ? run + 1 : 1;
    longest = std::max(longest, run);
  }
  return longest;
}

uint8_t GetLeadingRunOfEqualPriorities(const TMove* moves, uint8_t count) {
  uint8_t run = 1;
  while (run < count && moves[run].m_Priority == moves[0].m_Priority) ++run;
  return run;
}

bool TChessboard::DoesMoveGiveCheck(const TMove& move) const {
  TMove played = move;
  TChessboard& child = CopyToNextPly();
  return child.MakeWhiteMove(played) != MM_NOTMADE && child.m_BlackKingChecker != CHECKER_NONE;
}

void TChessboard::ApplyLineMobilityCorrection(const TMove& move, uint8_t& answers) const {
  const TFigureCode figure = m_Board[move.m_From];
  if (answers < 2 || (figure != WHITE_ROOK && figure != WHITE_QUEEN)) return;
  TMove played = move;
  TChessboard& child = CopyToNextPly();
  if (child.MakeWhiteMove(played) == MM_NOTMADE) return;
  const bool bDiagonals = figure == WHITE_QUEEN;
  const int before = LineMobility(*this, move.m_From, bDiagonals);
  const int after = LineMobility(child, move.m_To, bDiagonals);
  // A line figure that gains much room is likelier to leave Black fewer
  // answers than its sub-search found, one that loses room more. The
  // correction is a guess, so it never claims fewer than two.
  if (std::abs(after - before) >= 3) answers = uint8_t(std::max(2, answers + (before - after) / 3));
}

uint8_t TChessboard::CountBlackGuardsNearBlackKing() const {
  return SumOverTwoStepRing(m_BlackKing.Square(), [&](int file, int rank) {
    uint8_t attackers[exchange::MAX_ATTACKERS];
    return ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers);
  });
}

uint8_t TChessboard::CountWhiteAttacksNearBlackKing() const {
  return SumOverTwoStepRing(m_BlackKing.Square(), [&](int file, int rank) {
    uint8_t attackers[exchange::MAX_ATTACKERS];
    return ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, attackers);
  });
}

uint8_t TChessboard::CountSafeMateThreats(uint8_t count, const TMove* moves) const {
  uint8_t threats = 0;
  for (uint8_t i = 0; i < count; ++i) {
    TMove played = moves[i];
    TChessboard& child = CopyToNextPly();
    if (child.MakeWhiteMove(played) == MM_NOTMADE || child.m_BlackKingChecker != CHECKER_NONE) continue;
    if (child.IsLastMovedWhiteFigureEnPrise()) continue;
    threats += child.DoesWhiteThreatenMateInOne2() || child.DoesWhiteThreatenMateAfterBlackPass();
  }
  return threats;
}
