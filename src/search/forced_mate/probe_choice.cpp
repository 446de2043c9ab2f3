// The depth-9 form's choice of its probe by the position.

#include "search/forced_mate/probe_choice.h"

#include <algorithm>

#include "board/squares/geometry.h"

namespace forced_mate {

namespace {

int ValueAt(const TChessboard& position, int square) { return FigureValue(position.m_Board[square]); }

// Black has no queen left since White took one with its last move.
bool TookQueenLastWhiteMove(const TChessboard& node) {
  const TChessboard* parent = node.m_pParent;
  if (node.m_aFigureCounts[FC_BLACK_QUEENS] != 0 || node.m_nMoves == node.m_nRootMoves || !parent ||
      !parent->m_pParent)
    return false;
  return KindOf(parent->m_pParent->m_Board[parent->m_LastMove.m_To]) == QUEEN;
}

// Black's king left a corner for a square off the edge with its last move.
bool DidBlackKingLeaveCorner(const TChessboard& node) {
  const TMove& last = node.m_LastMove;
  return node.m_Board[last.m_To] == BLACK_KING && IsCornerSquare(last.m_From) && !IsEdgeSquare(last.m_To);
}

}  // namespace

uint16_t ChooseProbePliesByPosition(TChessboard& node, bool bListMatch) {
  const uint16_t plies = node.m_nMoves;
  if (plies <= 9) return 9;
  if (bListMatch || TookQueenLastWhiteMove(node)) return 13;
  const uint8_t checker = node.m_WhiteKingChecker;
  if (checker < CHECKER_DOUBLE && node.m_Board[checker] == BLACK_QUEEN && CanWinCheckingQueen(node, checker)) return 13;
  if (checker != CHECKER_NONE) return 11;
  if (plies == node.m_nRootMoves - 2 && DidBlackKingLeaveCorner(node)) return 11;
  return 9;
}

bool CanWinCheckingQueen(TChessboard& position, int queen) {
  const int file = FileOf(queen), rank = RankOf(queen);
  uint8_t attackers[32];
  uint8_t n = position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  // Read under the probe heuristics: the sweeping rook's rule lets only rooks win the queen.
  if (position.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) position.KeepWhiteRookSquares(attackers, n);
  if (n == 0) return false;
  const TSquare least = position.PickLeastValuableFigure(n, attackers);
  if (least == NO_SQUARE) return false;
  const int queenValue = ValueAt(position, queen);
  const TFigureCode taker = position.m_Board[least];
  if (KindOf(taker) != QUEEN && KindOf(taker) != KING && queenValue > FigureValue(taker)) return true;
  const int blackKing = position.m_BlackKing.Square();
  if (KindOf(taker) == KING) {
    // A guard pinned to its king still keeps the white king off the square.
    uint8_t guard = 0;
    return SquareDistance(blackKing, queen) > 1 &&
           !position.FindBlackAttackerOfSquareWithSquareEmptied<NoKing, MarkPinned>(file, rank, guard, least);
  }
  uint8_t guards[32];
  const uint8_t m =
      n == 1 ? position.ListBlackAttackersOfSquareWithSquareEmptied<NoKing, SkipPinned, NoXRay>(file, rank, guards,
                                                                                                least)
             : position.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, guards);
  if (m == 0) return !(n == 1 && SquareDistance(blackKing, queen) <= 1);
  const int unmarked = int(std::count_if(attackers, attackers + n, [](uint8_t a) { return a < ATTACKER_PINNED; }));
  const TSquare cheapestGuard = position.PickLeastValuableFigure(m, guards);
  const int guardValue = cheapestGuard == NO_SQUARE ? 0 : ValueAt(position, cheapestGuard);
  if (n >= 2 && unmarked >= 2) {
    const TSquare next = position.PickLeastValuableFigureExcept(n, attackers, least);
    if (next != NO_SQUARE && guardValue > ValueAt(position, next)) return true;
  }
  if (m == 1 && unmarked >= 2 && FigureValue(taker) <= guardValue)
    return SquareDistance(blackKing, queen) >= 2 || unmarked >= 3;
  return false;
}

}  // namespace forced_mate
