#include <algorithm>
#include <array>

#include "board/chessboard.h"
#include "board/line_rights.h"
#include "problems/problem.h"
#include "registers/aggregated_temporary_register.h"

bool TChessboard::IsRegisterSafe() const { return IsDeterminedBySquares(); }

bool TChessboard::IsMateInTemporaryRegister() const {
  if (!m_pProblem || !IsRegisterSafe()) return false;
  std::array<TFigureCode, 64> squares;
  std::copy(std::begin(m_Board), std::end(m_Board), squares.begin());
  // The pass mark keeps positions in which Black may pass apart from the others.
  const TSquare marker = FindBlackPassMarkerSquare(squares.data(), m_OneColorPlayMode);
  if (marker != NO_SQUARE) squares[marker] = BLACK_BISHOP;
  return m_pProblem->m_tempRegister.Lookup(m_nMoves, squares.data(), m_SpecialHeuristics, m_HeurParams) ==
         REGISTER_MATE;
}
