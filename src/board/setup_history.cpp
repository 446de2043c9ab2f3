/*
 * Gives a position a chain of ancestors, so that whoever follows its parent links meets the moves
 * that explain its rights. Build starts at the position and works upwards: each AddAbove takes the
 * next array slot, links it above the position handled before and returns it as the new top.
 * CopyFrom repeats a finished chain for a clone and translates the pointers by their index in the
 * source array.
 */
#include "board/setup_history.h"

#include "board/line_rights.h"

void TSetupHistory::Build(TChessboard& position, uint8_t withheldCastlings, const std::optional<TMove>& doubleStep) {
  m_nPositions = 0;
  position.m_pParent = nullptr;
  position.m_LastMove = TMove{0, 0, 0, 0};
  TChessboard* child = &position;
  if (doubleStep) {
    TChessboard& before = AddAbove(*child, *doubleStep);
    // Copy before emptying: for a step e2-e4 the pawn goes back to e2 first, then e4 is cleared.
    before.m_Board[doubleStep->m_From] = before.m_Board[doubleStep->m_To];
    before.m_Board[doubleStep->m_To] = EMPTY;
    // The reader has checked that this earlier position is possible.
    before.TryRecalculateFromSquares(true);
    child = &before;
  }
  for (int side = 0; side < 2; ++side) {
    const TCastling& shortCastling = g_aCastlings[2 * side];
    const TCastling& longCastling = g_aCastlings[2 * side + 1];
    const uint8_t sideRights = shortCastling.m_Right | longCastling.m_Right;
    const uint8_t withheld = withheldCastlings & sideRights;
    // A side with nothing withheld adds no position. With one for the double step and at most one
    // per side, the chain never exceeds CAPACITY, which AddAbove does not check.
    if (!withheld) continue;
    // A move that ends on the king's square takes both castlings away, one
    // that ends on a rook's corner only that rook's.
    TSquare square = withheld == sideRights            ? shortCastling.m_KingSquare
                     : withheld == shortCastling.m_Right ? shortCastling.m_RookSquare
                                                         : longCastling.m_RookSquare;
    child = &AddAbove(*child, TMove{square, square, 0, 0});
  }
}

TChessboard& TSetupHistory::AddAbove(TChessboard& child, const TMove& move) {
  TChessboard& parent = m_aPositions[m_nPositions++];
  // The copy must precede the linking below, since the child's parent is still null here and the
  // new top inherits that null.
  parent = child;  // the plain copy: squares and search data shared; no parent yet
  // The count grows upwards: a position with 5 gets ancestors with 6, 7 and 8. The root count is
  // raised where it would otherwise be smaller.
  parent.m_nMoves = static_cast<uint16_t>(child.m_nMoves + 1);
  if (parent.m_nRootMoves < parent.m_nMoves) parent.m_nRootMoves = parent.m_nMoves;
  child.m_pParent = &parent;
  child.m_LastMove = move;
  return parent;
}

int TSetupHistory::IndexOf(const TChessboard* position) const {
  for (int i = 0; i < m_nPositions; ++i)
    if (position == &m_aPositions[i]) return i;
  return -1;
}

// A pointer outside the source array, null included, comes back unchanged, so the top of a copied
// chain keeps its null parent.
TChessboard* TSetupHistory::Rebased(const TSetupHistory& source, TChessboard* position) {
  int index = source.IndexOf(position);
  return index >= 0 ? &m_aPositions[index] : position;
}

void TSetupHistory::CopyFrom(const TSetupHistory& source, TSearchData* searchData, TChessboard* newOwner) {
  m_nPositions = source.m_nPositions;
  for (int i = 0; i < m_nPositions; ++i) {
    m_aPositions[i] = source.m_aPositions[i];
    m_aPositions[i].m_pSearchData = searchData;
    m_aPositions[i].m_pParent = Rebased(source, m_aPositions[i].m_pParent);
  }
  if (newOwner) newOwner->m_pParent = Rebased(source, newOwner->m_pParent);
}
