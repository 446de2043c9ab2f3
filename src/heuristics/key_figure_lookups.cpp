// Lookups that tie a position to the lists the special-heuristics analysis
// keeps outside it: the sea-snake key figure, the problem's move set and
// square set, the SH_DONTLETFIGUREUNBLOCK squares; and two small
// neighbourhood tests of the same heuristics.

#include <algorithm>

#include "board/chessboard.h"
#include "board/geometry.h"
#include "board/search_data.h"
#include "problems/problem.h"

TSquare TChessboard::FindKeyFigureSquare(const TSeaSnakeRecord& record) const {
  const TFigureCode key = record.m_nPendulumFigure;
  if (record.m_bWideBishopRegion) {
    for (int i = 0; i < record.m_BishopRegion.m_nCount; ++i)
      if (m_Board[record.m_BishopRegion.m_aSquares[i]] == key) return record.m_BishopRegion.m_aSquares[i];
    return NO_SQUARE;
  }
  return FindLineFigurePlacedBesideKeySquares(record.m_nPendulumSquare, record.m_nPendulumOtherSquare, key);
}

// The figure stands beside one key square, placed to reach the other: a
// diagonal step beside it on the other square's file or rank, or a straight
// step beside it off both. Square B's neighbours come first.
TSquare TChessboard::FindLineFigurePlacedBesideKeySquares(TSquare a, TSquare b, TFigureCode figure) const {
  const auto matches = [&](TFigureCode code) { return figure == BLACK ? IsBlack(code) : code == figure; };
  auto findAround = [&](TSquare centre, TSquare reference) -> TSquare {
    if (centre >= 64 || reference >= 64) return NO_SQUARE;
    for (int fileStep = -1; fileStep <= 1; ++fileStep)
      for (int rankStep = -1; rankStep <= 1; ++rankStep) {
        const int file = FileOf(centre) + fileStep, rank = RankOf(centre) + rankStep;
        if ((!fileStep && !rankStep) || !IsOnBoard(file, rank)) continue;
        const int square = MakeSquare(file, rank);
        const TFigureCode code = m_Board[square];
        if (!matches(code)) continue;
        const bool sharesLine = file == FileOf(reference) || rank == RankOf(reference);
        const bool diagonal = fileStep && rankStep;
        if ((code & BISHOP) && diagonal && sharesLine) return static_cast<TSquare>(square);
        if ((code & ROOK) && !diagonal && !sharesLine) return static_cast<TSquare>(square);
      }
    return NO_SQUARE;
  };
  const TSquare aroundB = findAround(b, a);
  return aroundB != NO_SQUARE ? aroundB : findAround(a, b);
}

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

bool TChessboard::CanWhiteCaptureSoleBlackQueenOnLastOriginDiagonal() {
  if (m_aFigureCounts[FC_BLACK_QUEENS] != 1) return false;
  const TBitboard queens = FiguresWithBits(BLACK, QUEEN);
  if (!queens) return false;
  const int queen = LowestSquare(queens);
  if (!ShareDiagonal(m_LastMove.m_From, queen)) return false;
  return CanWhiteCaptureOnSquareSafely(FileOf(queen), RankOf(queen));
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
