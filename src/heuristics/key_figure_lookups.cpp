// Lookups that tie a position to the lists the special-heuristics analysis
// keeps outside it: the sea-snake analysis's extra king squares, the
// problem's move set and square set, the SH_DONTLETFIGUREUNBLOCK squares, the
// key white figure of SH_KEYWHITEFIGURE; and two small neighbourhood tests of
// the same heuristics.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"

void TChessboard::ListExtraSeaSnakeSquares(TSquareSet& squares) const {
  if (!m_pProblem) return;
  for (const auto& [found, extra] : m_pProblem->m_mapExtraWhiteKingSquares)
    if (extra <= 63) squares.AddUnique(extra);
}

bool TChessboard::IsMoveAllowedByProblemMoveSet(const TMove& move) const {
  if (!m_pProblem || m_pProblem->m_setSeaSnakeMoves.empty()) return true;
  // The set orders by from, to and promoted kind: the marks do not count.
  return m_pProblem->m_setSeaSnakeMoves.contains(move);
}

void TChessboard::AddTracedProblemSquares(TSquareSet& squares) const {
  if (!m_pProblem) return;
  const bool fromFirstMove = !m_pProblem->m_setSeaSnakeMoves.empty();
  for (TSquare root : m_pProblem->m_setSeaSnakeSquares) {
    const TSquare now = fromFirstMove ? TraceFigureFromAfterFirstMove(root) : TraceFigureFromRoot(root);
    if (now != NO_SQUARE) squares.AddUnique(now);
  }
}

bool TChessboard::IsSquareTouchedByDLFUFigure(int square) const {
  const int count = std::min<int>(m_pSearchData->m_nDLFUSquares, 8);
  for (int i = 0; i < count; ++i) {
    const TSquare listed = m_pSearchData->m_aDLFUSquares[i];
    if (listed >= 64 || listed == square) continue;
    const TFigureCode figure = m_Board[listed];
    if (KindOf(figure) == KNIGHT) {
      if (IsKnightJump(listed, square)) return true;
    } else if (SquareDistance(listed, square) == 1) {
      const bool diagonal = FileOf(listed) != FileOf(square) && RankOf(listed) != RankOf(square);
      if (figure & (diagonal ? BISHOP : ROOK)) return true;
    }
  }
  return false;
}

bool TChessboard::IsBlackBishopDiagonallyAdjacent(int file, int rank) const {
  const int square = MakeSquare(file, rank);
  const TBitboard bishops = FiguresWithBits(BLACK, BISHOP) & ~FiguresWithBits(BLACK, ROOK);
  // The diagonal neighbours are the squares a pawn of either colour takes on.
  return bishops & (g_abbPawnAttacks[0][square] | g_abbPawnAttacks[1][square]);
}

void TChessboard::FillKeyWhiteFigureBlocker() const {
  TSearchData& data = *m_pSearchData;
  const int key = data.m_sqKeyWhiteFigure, king = m_BlackKing.Square();
  data.m_sqKeyPinnedFigure = NO_SQUARE;
  data.m_bKeyWhiteFigureIsRook = key < 64 && m_Board[key] == WHITE_ROOK;
  if (key >= 64 || key == king || !ShareLine(key, king)) return;
  // The figures that cannot move along the line: the pin holds them.
  const bool bStraight = FileOf(key) == FileOf(king) || RankOf(key) == RankOf(king);
  const TFigureCode heldLineFigure = bStraight ? BLACK_BISHOP : BLACK_ROOK;
  const int step = StepTowards(key, king);
  for (int square = key + step; square != king; square += step) {
    if (m_Board[square] == BLACK_KNIGHT || m_Board[square] == heldLineFigure) {
      data.m_sqKeyPinnedFigure = TSquare(square);
      return;
    }
  }
}

void TChessboard::SwitchOffKeyWhiteFigureAndFindForcedMate() {
  // The parameters follow every change of the word.
  for (TSpecialHeuristics bit : {SH_KEYWHITEFIGURE, SH_FINDFORCEDMATE}) {
    if (!(m_SpecialHeuristics & bit)) continue;
    m_SpecialHeuristics &= ~bit;
    m_HeurParams = ComputeHeurParams();
  }
}
