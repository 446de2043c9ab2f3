/*
 * Looks back along the line of play by following m_pParent and reading the m_LastMove stored in
 * each position. Steps of two plies keep to one side's moves. One search follows a figure's square
 * back to a black pawn move, the other looks for a recent queen promotion.
 */
#include "board/chessboard.h"
#include "problems/problem.h"
#include "search/search_data.h"

const TChessboard* TChessboard::FindBlackPawnMoveOfFigure(int square) const {
  if (m_nMoves == m_nRootMoves && (!m_pParent || !m_pProblem || !m_pProblem->m_bAuxMateSearch)) return nullptr;
  // One position back along the line: the move that ended on the square, if
  // this position's last move did.
  auto traceBack = [&square](const TChessboard& position) {
    if (position.m_LastMove.m_To != square) return false;
    // The parent's board is asked because a pawn that promoted is no longer a pawn after the move.
    if (position.m_pParent && position.m_pParent->m_Board[position.m_LastMove.m_From] == BLACK_PAWN) return true;
    // Captured by reference, so the next call looks for the earlier square: after 12 to 4 and 4 to
    // 36, square goes from 36 to 4.
    square = position.m_LastMove.m_From;
    return false;
  };
  if (m_pParent && traceBack(*this)) return this;
  for (const TChessboard* position = this; position->m_pParent && position->m_pParent->m_pParent;) {
    position = position->m_pParent->m_pParent;
    if (traceBack(*position)) return position;
  }
  return nullptr;
}

bool TChessboard::IsFigureFromBlackPawnMove(int square) const { return FindBlackPawnMoveOfFigure(square) != nullptr; }

bool TChessboard::HasWhitePromotedToQueenRecently() const {
  if (!m_aFigureCounts[FC_WHITE_QUEENS] || (m_pSearchData && m_pSearchData->m_bRootPositionFlag)) return false;
  const TChessboard* position = m_pParent;
  // Covers the moves one, three and five plies before this position's last move.
  for (int move = 0; move < 3 && position; ++move) {
    if (position->m_LastMove.PromotedKind() == QUEEN) return true;
    position = position->m_pParent ? position->m_pParent->m_pParent : nullptr;
  }
  return false;
}
