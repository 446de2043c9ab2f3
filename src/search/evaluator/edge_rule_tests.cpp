// Tests that the king-on-the-edge rules ask of a position: whether Black's
// replies all run into a short mate, and whether White's capture left Black's
// remaining officers unable to move.

#include "board/material.h"
#include "board/search_data.h"

bool TChessboard::DoAllBlackRepliesLeadToMate() {
  return SweepBlackReplies(*this, [](TChessboard& child, const TMove&) { return child.HasMateWithinThreePliesCapped(); });
}

bool TChessboard::DidWhiteCaptureLeaveBlackOfficersBoxedIn() const {
  if (!m_pParent || m_LastMove.m_To >= 64) return false;
  const TFigureCode taken = m_pParent->m_Board[m_LastMove.m_To];
  if (!IsBlack(taken) || KindOf(taken) == KING || KindOf(taken) == PAWN) return false;
  return CountBlackOfficers(*this) == 0 || AreBlackOfficersWalledInByOwnFigures();
}
