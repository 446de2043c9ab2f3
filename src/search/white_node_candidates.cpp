/*
 * Supplies two helpers for nodes of the chess search. One tests whether the last black move was a
 * king retreat that now leaves the black king without a flight square; it reads the last moves of
 * this position and its parent. The other proposes queen moves that walk the corner squares stored
 * in the search data's queen and rook pattern, and switches that heuristic off once the material
 * no longer fits.
 */
#include <algorithm>
#include <cstdlib>

#include "search/edge_retreat_patterns.h"
#include "search/search_data.h"

namespace {

// Counts king steps: the larger of the file and rank differences, so a1 to c2 gives max(2, 1) = 2.
int KingDistance(int a, int b) {
  return std::max(std::abs(FileOf(a) - FileOf(b)), std::abs(RankOf(a) - RankOf(b)));
}

// The white king stepped onto the first rank right under a black pawn,
// closing in to two squares from the black king.
bool IsWhiteKingStepUnderPawn(const TChessboard& position, const TChessboard& node) {
  // node is the parent, so its white king square is the one before the step.
  const int king = position.m_WhiteKing.Square(), blackKing = position.m_BlackKing.Square();
  // The rank test must come before the board read: it holds king to 0..7, so king + 8 is the
  // square directly above and stays on the board.
  if (position.m_LastMove.m_To != king || RankOf(king) != 0 || position.m_Board[king + 8] != BLACK_PAWN) return false;
  return KingDistance(king, blackKing) == 2 && KingDistance(node.m_WhiteKing.Square(), blackKing) > 2;
}

}  // namespace

bool TChessboard::TestBlackKingRetreatPattern() {
  const TChessboard* node = m_pParent;
  // The retreat is the move that led to the parent, so the parent must itself have a parent.
  if (!m_pSearchData->m_bHeuristicsFallback || !node || !node->m_pParent) return false;
  const int blackKing = m_BlackKing.Square();
  const TMove& retreat = node->m_LastMove;
  // The king must have made that move and come from a square off the edge; a king already on the
  // edge does not count.
  if (retreat.m_To != blackKing || IsOnBoardEdge(retreat.m_From)) return false;
  const bool bPattern = IsWhiteKingStepUnderPawn(*this, *node) || (IsOnBoardEdge(blackKing) && IsOppositeBishopEnding(*this));
  // The flight square test runs last, only for a position that already fits one of the two
  // patterns.
  return bPattern && !HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank);
}

// Fills moves with at most two queen moves and returns their number, so the caller's array needs
// room for two.
uint8_t TChessboard::GetZugzwangTriangleQueenMoves(TMove* moves) {
  if (m_aFigureCounts[FC_WHITE_QUEENS] != 1 || m_aFigureCounts[FC_BLACK_ROOKS] == 0) {
    // Clearing the flag alone is not enough: the parameters are computed anew so that they agree
    // with the changed m_SpecialHeuristics.
    m_SpecialHeuristics &= ~SH_ZUGZWANGTRIANGLES;
    m_HeurParams = ComputeHeurParams();
    return 0;
  }
  const TSquare queen = m_WhiteQueen;
  const TSquare* corners = m_pSearchData->m_QueenRookPattern.m_aQueenSquares;
  uint8_t count = 0;
  auto add = [&](TSquare target) {
    if (target != NO_SQUARE) moves[count++] = TMove{queen, target, 0, 0};
  };
  // Away from corner 3 there is one candidate: corner 0 goes to corner 3, and every other square
  // goes to corner 0.
  if (queen != corners[3]) {
    add(queen == corners[0] ? corners[3] : corners[0]);
    return count;
  }
  add(corners[2]);
  add(corners[1]);
  // From corner 3 both other corners are tried, 2 before 1; the order is turned when the move to
  // corner 2 would lose the triangle.
  if (count == 2 && !DoesQueenMoveKeepZugzwangTriangle(moves[0])) std::swap(moves[0], moves[1]);
  return count;
}
