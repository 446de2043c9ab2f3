#include <algorithm>
#include <cstdlib>

#include "search/search_data.h"

namespace {

bool IsOnEdge(int square) {
  return FileOf(square) == 0 || FileOf(square) == 7 || RankOf(square) == 0 || RankOf(square) == 7;
}

int KingDistance(int a, int b) {
  return std::max(std::abs(FileOf(a) - FileOf(b)), std::abs(RankOf(a) - RankOf(b)));
}

int FirstSquareOf(const TChessboard& position, TFigureCode code) {
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == code) return square;
  return NO_SQUARE;
}

// The white king stepped onto the first rank right under a black pawn,
// closing in to two squares from the black king.
bool IsWhiteKingStepUnderPawn(const TChessboard& position, const TChessboard& node) {
  const int king = position.m_WhiteKing.Square(), blackKing = position.m_BlackKing.Square();
  if (position.m_LastMove.m_To != king || RankOf(king) != 0 || position.m_Board[king + 8] != BLACK_PAWN) return false;
  return KingDistance(king, blackKing) == 2 && KingDistance(node.m_WhiteKing.Square(), blackKing) > 2;
}

// A bishop ending without rooks and queens in which the black bishop (or
// Black's pass right) and White's bishop keep to squares of other colours.
bool IsOppositeBishopEnding(const TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  if (counts[FC_WHITE_ROOKS] || counts[FC_BLACK_ROOKS] || counts[FC_WHITE_QUEENS] || counts[FC_BLACK_QUEENS])
    return false;
  const bool bPassingBishop = (position.m_SpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) && position.m_OneColorPlayMode;
  const bool bBlackMinors = counts[FC_BLACK_BISHOPS] == 1 && counts[FC_BLACK_KNIGHTS] == 0;
  const bool bPassOnly = bPassingBishop && counts[FC_BLACK_BISHOPS] == 0 && counts[FC_BLACK_KNIGHTS] == 0;
  if (!bBlackMinors && !bPassOnly) return false;
  if (counts[FC_WHITE_BISHOPS] > 1 || !position.m_bFigureListsValid) return false;
  if (counts[FC_WHITE_BISHOPS] == 1 && counts[FC_BLACK_BISHOPS] == 1)
    return SquareColour(position.m_aWhiteBishops[0]) != SquareColour(FirstSquareOf(position, BLACK_BISHOP));
  return true;
}

}  // namespace

bool TChessboard::TestBlackKingRetreatPattern() {
  const TChessboard* node = m_pParent;
  if (!m_pSearchData->m_bHeuristicsFallback || !node || !node->m_pParent) return false;
  const int blackKing = m_BlackKing.Square();
  const TMove& retreat = node->m_LastMove;
  if (retreat.m_To != blackKing || IsOnEdge(retreat.m_From)) return false;
  const bool bPattern = IsWhiteKingStepUnderPawn(*this, *node) || (IsOnEdge(blackKing) && IsOppositeBishopEnding(*this));
  return bPattern && !HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank);
}

uint8_t TChessboard::GetZugzwangTriangleQueenMoves(TMove* moves) {
  if (m_aFigureCounts[FC_WHITE_QUEENS] != 1 || m_aFigureCounts[FC_BLACK_ROOKS] == 0) {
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
  if (queen != corners[3]) {
    add(queen == corners[0] ? corners[3] : corners[0]);
    return count;
  }
  add(corners[2]);
  add(corners[1]);
  if (count == 2 && !DoesQueenMoveKeepZugzwangTriangle(moves[0])) std::swap(moves[0], moves[1]);
  return count;
}
