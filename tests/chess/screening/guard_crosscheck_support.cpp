/*
 * Compares the board's answers about guarding a square in one move with answers found by playing
 * legal moves. CrossCheckGuards snapshots the position, builds a checker that gathers the legal
 * moves once, and puts every square to the side to move. Each probe plays its move in place and
 * undoes it, so that one legal list stays valid throughout. Counts and differences collect in the
 * caller's tally and add up over positions.
 */
#include "chess/screening/guard_crosscheck_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "board/record/figure_guards.h"
#include "support/positions.h"

namespace {

struct TLegal {
  TMove m_aMoves[MAX_SIDE_MOVES];
  int m_nCount = 0;
  bool Contains(const TMove& move) const {
    return std::any_of(m_aMoves, m_aMoves + m_nCount, [&](const TMove& legal) { return legal.IsSameMove(move); });
  }
};

// The square is attacked by the mover's side after the move, or the moved
// figure stands on it.
bool DoesMoveGuard(TChessboard& position, const TMove& move, int target) {
  if (move.m_To == target) return true;
  const uint8_t side = position.m_Board[move.m_From] & COLOUR_MASK;
  // The mover's colour is read above, while the figure still stands on m_From. The restorer must
  // exist before the move is played; it is destroyed after the return value is computed, so the
  // attack test sees the moved position.
  TChessboardRestorer restorer(&position);
  position.PlayMoveInPlace(move);
  return side == WHITE ? position.IsSquareAttackedByWhite(FileOf(target), RankOf(target))
                       : position.IsSquareAttackedByBlack(FileOf(target), RankOf(target));
}

class TGuardChecker {
 public:
  TGuardChecker(TChessboard& position, TGuardTally& tally) : m_Position(position), m_Tally(tally) {
    m_Legal.m_nCount = LegalMoves(position, position.m_nMoves & 1, m_Legal.m_aMoves);
  }

  void Report(bool ok, const std::string& what, int target) {
    if (ok) return;
    // The count runs on past ten, but only the first ten differences of a tally print; a tally
    // shared by many positions shares that limit.
    if (++m_Tally.m_nDifferences <= 10)
      ADD_FAILURE() << what << " on square " << Square2String(target) << " in " << m_Position.GetFEN(false);
  }

  // Every legal move of the list guards the target.
  void CheckList(const TMove* pMoves, int count, int target, const char* what) {
    for (int i = 0; i < count; ++i) {
      // Listed moves that are not legal are skipped, not reported, yet they still belong to the
      // count compared with the boolean form.
      if (!m_Legal.Contains(pMoves[i])) continue;
      ++m_Tally.m_nMovesChecked;
      Report(DoesMoveGuard(m_Position, pMoves[i], target), std::string(what) + " " + MoveText(pMoves[i]), target);
    }
  }

  void CheckWhite(int target) {
    TMove moves[TChessboard::MAX_SIDE_GUARD_MOVES];
    const int count = m_Position.ListWhiteMovesControllingSquare(FileOf(target), RankOf(target), moves);
    CheckList(moves, count, target, "white guarding move");
    Report(m_Position.CanWhiteGuardSquareInOneMove2(FileOf(target), RankOf(target), 0) == (count > 0),
           "white boolean form", target);
  }

  void CheckBlack(int target) {
    for (int square = 0; square < 64; ++square) {
      if (square == target || !IsBlack(m_Position.m_Board[square])) continue;
      TMove moves[TChessboard::MAX_FIGURE_GUARD_MOVES];
      const int count = m_Position.GenerateBlackFigureMovesGuardingSquare(square, target, moves);
      CheckList(moves, count, target, "black guarding move");
      Report(m_Position.CanBlackFigureGuardSquare(square, target) == (count > 0), "black figure boolean form",
             target);
    }
    TMove moves[TChessboard::MAX_SIDE_GUARD_MOVES];
    const int listed = m_Position.ListBlackMovesGuardingSquareExcept(FileOf(target), RankOf(target), moves, NO_SQUARE);
    // This call reuses the buffer, so moves now holds the safe list; of the full list only the
    // length is kept, for the comparison with the claim.
    const int safe = m_Position.ListSafeBlackGuardingMoves(FileOf(target), RankOf(target), moves);
    CheckList(moves, safe, target, "safe black guarding move");
    const bool claimed = m_Position.CanAnyBlackFigureGuardSquare(FileOf(target), RankOf(target));
    Report(claimed == (listed > 0), "black list and guard test", target);
    if (!claimed) return;
    ++m_Tally.m_nBlackGuardClaims;
    // Checked one way only: a claim needs a legal move behind it, while a missing claim has
    // already returned. Moves starting from the target itself give no support.
    const bool real = std::any_of(m_Legal.m_aMoves, m_Legal.m_aMoves + m_Legal.m_nCount, [&](const TMove& move) {
      return move.m_From != target && !move.IsPass() && DoesMoveGuard(m_Position, move, target);
    });
    Report(real, "black guard claimed without a legal guarding move", target);
  }

 private:
  TChessboard& m_Position;
  TGuardTally& m_Tally;
  TLegal m_Legal;
};

}  // namespace

void CrossCheckGuards(TChessboard& position, TGuardTally& tally) {
  ++tally.m_nPositions;
  uint8_t before[64];
  std::memcpy(before, position.m_Board, 64);
  const std::string fen = position.GetFEN(false);
  TGuardChecker checker(position, tally);
  const bool white = position.m_nMoves & 1;
  for (int target = 0; target < 64; ++target) white ? checker.CheckWhite(target) : checker.CheckBlack(target);
  // The pawn threat only reads the position, recursion included.
  for (int square = 8; square < 56; ++square)
    if (position.m_Board[square] == BLACK_PAWN) position.EvaluateBlackPawnThreat(FileOf(square), RankOf(square));
  // Square 0 only fills the message here; the difference concerns the whole position.
  checker.Report(std::memcmp(before, position.m_Board, 64) == 0 && position.GetFEN(false) == fen,
                 "position changed", 0);
}
