// The black king kept on the edge: when a white node retries with the king
// held there, and the bishop endings that call for it; and the bishop-pass
// reduction of SH_ONECOLORPLAYPOSSIBLE, whose proof stands beside the retry
// in the header.

#include "search/nodes/edge_retry.h"

#include <algorithm>

#include "board/record/search_data.h"
#include "problems/problem.h"

bool TChessboard::IsBlackKingCaughtOnTheEdge() {
  if (!m_pSearchData->m_bHeuristicsFallback || !m_pParent) return false;
  const int king = m_BlackKing.Square();
  if (m_LastMove.m_To != king || IsEdgeSquare(m_LastMove.m_From) || !IsEdgeSquare(king)) return false;
  return IsOppositeBishopEnding(*this) && !HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank);
}

bool IsOppositeBishopEnding(const TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  if (counts[FC_WHITE_ROOKS] || counts[FC_BLACK_ROOKS] || counts[FC_WHITE_QUEENS] || counts[FC_BLACK_QUEENS])
    return false;
  const bool bBlackBishop = counts[FC_BLACK_BISHOPS] == 1 && counts[FC_BLACK_KNIGHTS] == 0;
  const bool bPassOnly = counts[FC_BLACK_BISHOPS] == 0 && counts[FC_BLACK_KNIGHTS] == 0 &&
                         (position.m_SpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) && position.m_OneColorPlayMode != 0;
  if (!bBlackBishop && !bPassOnly) return false;
  if (counts[FC_WHITE_BISHOPS] > 1 || !position.m_bFigureListsValid) return false;
  if (counts[FC_WHITE_BISHOPS] == 0 || counts[FC_BLACK_BISHOPS] == 0) return true;
  int blackBishop = 0;
  while (position.m_Board[blackBishop] != BLACK_BISHOP) ++blackBishop;
  return SquareColour(position.m_aWhiteBishops[0]) != SquareColour(blackBishop);
}

// The bishop-pass reduction: a lone black bishop that can be spared becomes
// Black's right to pass on its squares.

namespace {

// Only bishops, knights and pawns, no black knight, one bishop a side on
// squares of different colours.
bool HasBishopPassMaterial(const TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  return CountHeavyFigures(counts, WHITE) + CountHeavyFigures(counts, BLACK) == 0 &&
         counts[FC_BLACK_KNIGHTS] == 0 && counts[FC_WHITE_BISHOPS] == 1 && counts[FC_BLACK_BISHOPS] == 1;
}

}  // namespace

bool TChessboard::TryBishopPassReduction() {
  if (!(m_SpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) || !m_bFigureListsValid || m_OneColorPlayMode != 0) return false;
  if (m_nMoves == m_nRootMoves && !m_pProblem->m_bAuxMateSearch) return false;
  if (m_nMoves <= 12 || !HasBishopPassMaterial(*this) || m_WhiteKingChecker != CHECKER_NONE) return false;
  const int whiteBishop = m_aWhiteBishops[0];
  const int blackBishop = int(std::find(std::begin(m_Board), std::end(m_Board), BLACK_BISHOP) - std::begin(m_Board));
  const int colour = SquareColour(whiteBishop);
  if (blackBishop >= 64 || SquareColour(blackBishop) == colour) return false;
  if ((m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) &&
      std::find(std::begin(m_aDLFUSquares), std::end(m_aDLFUSquares), blackBishop) != std::end(m_aDLFUSquares))
    return false;
  if (!IsBlackBishopMobileForPassReduction(blackBishop)) return false;
  if (!TestBlackBishopForPassReduction(blackBishop) || SquareColour(m_WhiteKing.Square()) != colour ||
      !TestWhiteKnightsForBishopPassReduction() || !TestPawnsForBishopPassReduction(colour))
    return false;
  const int knights = std::min<int>(m_aFigureCounts[FC_WHITE_KNIGHTS], 2);
  for (int i = 0; i < knights; ++i)
    if (SquareColour(m_aWhiteKnights[i]) != colour) return false;
  if (knights && !AreWhiteKnightsSoleGuardsNearBlackKing()) return false;
  // The black bishop becomes Black's right to pass on its squares.
  SetSquare(blackBishop, EMPTY);
  --m_aFigureCounts[FC_BLACK_BISHOPS];
  m_OneColorPlayMode = 1 + SquareColour(blackBishop);
  m_HeurParams = ComputeHeurParams();
  return true;
}
