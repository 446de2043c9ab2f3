#pragma once
// The proof of a one-colour play reduction: Black's pass right stands for a
// bishop that can only shuffle on one square colour, so a mate proved with
// a black bishop on every free square of that colour holds for the pass
// right too. Included only by the instance files.

#include "search/search_data.h"

template <int nBlackNodeKind, int bLogMoves>
bool TChessboard::IsMateAfterBlackBishopOnEverySquare() {
  const uint8_t mode = m_OneColorPlayMode;
  m_OneColorPlayMode = 0;
  m_HeurParams = ComputeHeurParams();
  TChessboard saved;
  saved = *this;
  for (int i = 0; i < 32; ++i) {
    *this = saved;
    // Mode 1 takes the dark squares a1, c1 ... b2, d2 ...; mode 2 the light ones.
    const int rank = i / 4;
    const int file = 2 * (i % 4) + (rank % 2 ? (mode & 1) : 1 - (mode & 1));
    const TSquare square = TSquare(MakeSquare(file, rank));
    m_LastMove.m_From = m_LastMove.m_To = square;
    if (m_Board[square] != EMPTY) continue;
    m_Board[square] = BLACK_BISHOP;
    ++m_aFigureCounts[FC_BLACK_BISHOPS];
    if (m_WhiteKingChecker != CHECKER_NONE &&
        !IsSquareAttackedByBlackExceptKing(m_WhiteKing.m_File, m_WhiteKing.m_Rank))
      m_WhiteKingChecker = CHECKER_NONE;
    const bool bProbed = m_nMoves > 2 && !(m_SpecialHeuristics & SH_ZUGZWANGTRIANGLES) && LookForQuickerMate();
    if (bProbed || FindMate<nBlackNodeKind, bLogMoves, 1>(true) >= 1) continue;
    *this = saved;
    m_OneColorPlayMode = mode;
    m_HeurParams = ComputeHeurParams();
    return false;
  }
  return true;
}
