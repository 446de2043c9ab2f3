/*
 * Builds child positions in the ply stack slot picked by m_nMoves, so a second copy from an
 * unchanged position overwrites the first.
 */
#include "board/chessboard.h"
#include "search/search_data.h"

TChessboard& TChessboard::CopyToNextPly() const {
  TChessboard& child = m_pSearchData->m_pPlyStack[m_nMoves];
  child = *this;
  // Must follow the copy, which brings over this position's own parent.
  child.m_pParent = const_cast<TChessboard*>(this);
  return child;
}

TChessboard& TChessboard::PlayBlackPassOnNextPly() const {
  TChessboard& child = CopyToNextPly();
  if (m_BlackKingChecker == CHECKER_NONE) child.MakeBlackNullMove();
  return child;
}

TChessboard& TChessboard::PlayWhitePassOnNextPly() const {
  TChessboard& child = CopyToNextPly();
  child.MakeWhitePassInPlace();
  return child;
}

bool TChessboard::HasWhiteMateInOneAfterBlackPass() const {
  // In check the helper would return a copy without the pass.
  if (m_BlackKingChecker != CHECKER_NONE) return false;
  return PlayBlackPassOnNextPly().HasWhiteMateInOne();
}
