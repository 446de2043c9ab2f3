// Endgame patterns the special-heuristics selection and node analysis
// recognise by material and geometry before they choose pruning rules: a
// white line figure on the black king's diagonal, the rook holding the black
// king on its first rank against pawns, bishops against rook-file pawns, a
// king near the edge with few flights, and the queen against rook
// reductions. Plain predicates, except the queen lift.

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"

namespace {

// The white rooks, queens not counted.
TBitboard WhiteRooks(const TChessboard& position) {
  return position.FiguresWithBits(WHITE, ROOK) & ~position.FiguresWithBits(WHITE, QUEEN);
}

}  // namespace

bool TChessboard::IsWhiteBishopOrQueenOnBlackKingDiagonal() const {
  // Figures between do not matter: the line may open.
  return (FiguresWithBits(WHITE, BISHOP) & BishopLines(m_BlackKing.Square())) != 0;
}

TSquare TChessboard::LiftWhiteQueen() {
  TSquare queen = NO_SQUARE;
  if (m_aFigureCounts[FC_WHITE_QUEENS] == 1 && m_bFigureListsValid)
    queen = m_WhiteQueen;
  else if (const TBitboard queens = FiguresWithBits(WHITE, QUEEN))
    queen = TSquare(LowestSquare(queens));
  if (queen == NO_SQUARE) return NO_SQUARE;
  // The listed square stays: the queen comes back to it.
  --m_aFigureCounts[FC_WHITE_QUEENS];
  SetSquare(queen, EMPTY);
  return queen;
}

void TChessboard::PutBackWhiteQueen(TSquare square) {
  if (square == NO_SQUARE) return;
  SetSquare(square, WHITE_QUEEN);
  ++m_aFigureCounts[FC_WHITE_QUEENS];
}

uint8_t TChessboard::CountSquaresAroundAttackedByWhite(int file, int rank) const {
  return uint8_t(CountSquares(WhiteAttacksAmong(g_abbKingAttacks[MakeSquare(file, rank)], 0)));
}

// Only the diagonals are asked: the rook-pattern test below needs no more,
// and whether a rook or queen pinning along a line should count as well is
// for the heuristic selection to settle.
bool TChessboard::DoesWhiteLineFigurePinBlackFigure(int square) const {
  const int king = m_BlackKing.Square();
  if (!IsBishopOrQueenOf(WHITE, m_Board[square]) || !ShareDiagonal(square, king) || square == king) return false;
  const TBitboard between = Between(square, king) & m_bbOccupied;
  if (CountSquares(between) != 1) return false;
  const TFigureCode pinned = m_Board[LowestSquare(between)];
  return pinned == BLACK_ROOK || pinned == BLACK_KNIGHT;
}

bool TChessboard::IsWhiteRookFirstRankPattern() {
  const uint8_t* counts = m_aFigureCounts;
  if (m_nRootMoves <= 13 || (counts[FC_WHITE_PAWNS] && CountWhitePawnsFreeToAdvance() != 0)) return false;
  const bool loneRook = counts[FC_WHITE_ROOKS] == 1 && CountOfficers(counts, WHITE) == 1;
  if (!loneRook) {
    if (!counts[FC_WHITE_ROOKS]) return false;
    // Every other line figure must be busy pinning; the one free figure, a
    // rook, must have its way down to the first rank.
    int free = 0;
    TSquare freeFigure = NO_SQUARE;
    for (TBitboard lines = FiguresWithBits(WHITE, BISHOP) | FiguresWithBits(WHITE, ROOK); lines;) {
      const int square = PopLowestSquare(lines);
      if (DoesWhiteLineFigurePinBlackFigure(square)) continue;
      ++free;
      freeFigure = TSquare(square);
    }
    if (free > 1) return false;
    if (free == 1) {
      if (m_Board[freeFigure] != WHITE_ROOK) return false;
      const int below = FileOf(freeFigure);
      if (RankOf(freeFigure) != 0 &&
          (!IsPathEmpty(freeFigure, below) || m_Board[below] != EMPTY || IsSquareAttackedByBlack(FileOf(below), 0)))
        return false;
    }
  }
  if (!counts[FC_BLACK_PAWNS]) return false;
  if (m_BlackKing.m_Rank != 0) {
    const TBitboard rest = RankSquares(0) & ~SquareBit(LowestSquare(WhiteRooks(*this)));
    if (rest & m_bbOccupied) return false;
  }
  return CountBlackFiguresWithSafeMove() < 2;
}

bool TChessboard::IsFirstRankRookPatternAbsent() {
  const TBitboard rooks = WhiteRooks(*this);
  if (!rooks) return false;
  const int rook = LowestSquare(rooks);
  if (RankOf(rook) > 0) return true;
  if (m_BlackKing.m_Rank != 0 || HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank)) return true;
  const TBitboard otherFiles = ~FileSquares(FileOf(rook)) & ~FileSquares(m_BlackKing.m_File);
  return (FiguresWithBits(BLACK, PAWN) & otherFiles) != 0;
}

bool TChessboard::IsBishopsVersusRookFilePawns() const {
  const uint8_t* counts = m_aFigureCounts;
  if (CountOfficers(counts, BLACK) || counts[FC_WHITE_ROOKS] || counts[FC_WHITE_QUEENS] || counts[FC_WHITE_KNIGHTS] ||
      counts[FC_WHITE_PAWNS] || !counts[FC_WHITE_BISHOPS])
    return false;
  // Bishops of both colours cover every square of the pawn's path.
  TBitboard bishops = FiguresWithBits(WHITE, BISHOP);
  if (m_bFigureListsValid) {
    bishops = 0;
    for (int i = 0; i < counts[FC_WHITE_BISHOPS] && i < 2; ++i) bishops |= SquareBit(m_aWhiteBishops[i]);
  }
  bool colours[2] = {};
  while (bishops) colours[SquareColour(PopLowestSquare(bishops))] = true;
  if (colours[0] && colours[1]) return false;
  const TBitboard pawns = FiguresWithBits(BLACK, PAWN);
  if (!pawns) return false;
  return !(pawns & ~FileSquares(0)) || !(pawns & ~FileSquares(7));
}

uint8_t TChessboard::GetBishopsVersusRookFilePawnsLevel() const {
  if (!IsBishopsVersusRookFilePawns()) return 0;
  const int edges = g_abEdgeDistance[m_BlackKing.m_Rank] + g_abEdgeDistance[m_BlackKing.m_File];
  return uint8_t(edges == 3 ? 3 : edges + 1);
}

bool TChessboard::IsBlackKingNearEdgeWithFewFlights() const {
  const uint8_t* counts = m_aFigureCounts;
  return counts[FC_WHITE_QUEENS] && CountOfficers(counts, WHITE) >= 4 && BlackKingEdgeDistance() == 1 &&
         CountBlackKingFlightSquaresFrom(m_BlackKing.m_File, m_BlackKing.m_Rank) <= 2;
}

// These conditions give 1 or 0 only: no position takes the partial form -1
// of SH_REDUCTIONTOGLOBREGPOS, so the selection never marks it.
int8_t TChessboard::GetQueenVersusRookReductionKind() const {
  const uint8_t* counts = m_aFigureCounts;
  if (!counts[FC_BLACK_PAWNS] || counts[FC_WHITE_PAWNS] || counts[FC_WHITE_QUEENS] != 1 ||
      CountOfficers(counts, WHITE) != 1 || !counts[FC_BLACK_ROOKS] || BlackKingEdgeDistance() != 0)
    return 0;
  if (!counts[FC_BLACK_BISHOPS] && (counts[FC_BLACK_KNIGHTS] < 2 || m_nMoves <= 50)) return 0;
  return 1;
}
