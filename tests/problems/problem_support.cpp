/*
 * Sets up test positions from a FEN or by moving figures directly on the squares. A child keeps a
 * pointer to its parent, so the parent must outlive it.
 */
#include "problem_support.h"

#include <gtest/gtest.h>

void SetPosition(TChessboard& position, const std::string& fen) {
  bool bCastlingDiffers = false, bEnPassantGiven = false;
  ASSERT_TRUE(position.SetFromFEN(fen, bCastlingDiffers, bEnPassantGiven)) << fen;
}

void PlayByHand(const TChessboard& parent, TChessboard& child, const char* from, const char* to, uint8_t promotedKind) {
  const int source = Sq(from), target = Sq(to);
  child = parent;
  child.m_pParent = const_cast<TChessboard*>(&parent);
  const TFigureCode figure = child.m_Board[source];
  // A pawn that changes file onto an empty square captures in passing: d4 to e3 removes the pawn
  // on e4.
  if (KindOf(figure) == PAWN && FileOf(source) != FileOf(target) && child.m_Board[target] == EMPTY)
    child.SetSquare(MakeSquare(FileOf(target), RankOf(source)), EMPTY);
  if (KindOf(figure) == KING && (target - source == 2 || source - target == 2)) {
    // For e1-g1, squares 4 to 6, the rook goes from 7 to 5; for e1-c1 it goes from 0 to 3.
    const int corner = target > source ? source + 3 : source - 4;
    child.SetSquare((source + target) / 2, child.m_Board[corner]);
    child.SetSquare(corner, EMPTY);
  }
  child.SetSquare(target, promotedKind ? static_cast<TFigureCode>((figure & COLOUR_MASK) | promotedKind) : figure);
  child.SetSquare(source, EMPTY);
  child.m_LastMove = TMove{static_cast<TSquare>(source), static_cast<TSquare>(target), promotedKind, 0};
  // One ply fewer remains after the move.
  child.m_nMoves = static_cast<uint16_t>(parent.m_nMoves - 1);
  ASSERT_TRUE(child.TryRecalculateFromSquaresInChain(false));
}
