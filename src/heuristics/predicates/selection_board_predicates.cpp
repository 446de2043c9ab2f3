// Small board predicates and counters that only the automatic choice of the
// special heuristics asks: the wrong-bishop ending, the men on the board, a
// black king walled in by its own blocked figures, the black figures offered
// to the SH_DONTLETFIGUREUNBLOCK list, a few pawn patterns, white figures
// reaching the black king's zone along a line and the far-square test of the
// white king.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"

namespace {

bool IsBlockedListed(const TSearchData& data, int square) {
  const TSquare* begin = data.m_aBlockedBlackOfficers;
  const TSquare* end = begin + std::min<int>(data.m_nBlockedBlackOfficers, std::size(data.m_aBlockedBlackOfficers));
  return std::find(begin, end, TSquare(square)) != end;
}

// Offers every black figure the predicate accepts to the blocked-figure
// list, in square order; the number of offers taken.
template <typename Accept>
uint8_t OfferBlackFiguresToDLFUList(TChessboard& position, Accept accept) {
  uint8_t added = 0;
  for (int square = 0; square < 64; ++square)
    if (accept(position.m_Board[square]) && position.AddDLFUSquare(uint8_t(square)) != NO_SQUARE) ++added;
  return added;
}

}  // namespace

void TChessboard::UpdateWrongBishopFlag() {
  m_wFlags2 &= ~F2_WRONG_BISHOP_ENDING;
  const uint8_t* counts = m_aFigureCounts;
  if (counts[FC_WHITE_QUEENS] || counts[FC_WHITE_ROOKS] || counts[FC_WHITE_KNIGHTS] || !counts[FC_WHITE_PAWNS] ||
      !counts[FC_WHITE_BISHOPS])
    return;
  int bishop = -1, pawnFile = -1;
  for (int square = 0; square < 64; ++square) {
    if (m_Board[square] == WHITE_BISHOP) {
      // Bishops of both colours cover every promotion square.
      if (bishop >= 0 && SquareColour(square) != SquareColour(bishop)) return;
      if (bishop < 0) bishop = square;
    } else if (m_Board[square] == WHITE_PAWN) {
      if (pawnFile < 0) pawnFile = FileOf(square);
      if (!IsEdgeLine(pawnFile) || FileOf(square) != pawnFile) return;
    }
  }
  if (SquareColour(MakeSquare(pawnFile, 7)) != SquareColour(bishop)) m_wFlags2 |= F2_WRONG_BISHOP_ENDING;
}

void TChessboard::CountFiguresAndPawns(uint8_t& men, uint8_t& pawns, uint8_t& whiteMen, uint8_t& whitePawns) const {
  men = pawns = whiteMen = whitePawns = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[square];
    if (code == EMPTY) continue;
    const bool bPawn = KindOf(code) == PAWN;
    ++(bPawn ? pawns : men);
    if (IsWhite(code)) ++(bPawn ? whitePawns : whiteMen);
  }
}

bool TChessboard::IsBlackFigureBlockedTowardKing(int square) const {
  for (; square >= 0 && IsBlack(m_Board[square]); square -= 8) {
    if (IsBlockedListed(*m_pSearchData, square)) return true;
    switch (m_Board[square]) {
      case BLACK_PAWN: {
        // A pawn that can take a white figure is not blocked.
        const int file = FileOf(square);
        if (square >= 8 && file > 0 && IsWhite(m_Board[square - 9])) return false;
        if (square >= 8 && file < 7 && IsWhite(m_Board[square - 7])) return false;
        break;
      }
      case BLACK_KING:
        return true;
      default:
        return false;
    }
  }
  return false;
}

bool TChessboard::IsBlackKingWalledByBlockedFigures() const {
  const int file = m_BlackKing.m_File, rank = m_BlackKing.m_Rank;
  if (IsEdgeLine(file) || IsEdgeLine(rank)) return false;
  int blocked[3][3] = {};
  int count = 0;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      blocked[dx + 1][dy + 1] = IsBlackFigureBlockedTowardKing(MakeSquare(file + dx, rank + dy));
      count += blocked[dx + 1][dy + 1];
    }
  if (count < 5) return false;
  // A side of the box holding as many blocked figures as the box has
  // unblocked neighbours: with five blocked, a whole side is a wall.
  const int open = 8 - count;
  const auto column = [&](int x) { return blocked[x][0] + blocked[x][1] + blocked[x][2]; };
  const auto row = [&](int y) { return blocked[0][y] + blocked[1][y] + blocked[2][y]; };
  return column(0) == open || column(2) == open || row(2) == open || row(0) == open;
}

uint8_t TChessboard::AddBlackOfficersToDLFUList() {
  return OfferBlackFiguresToDLFUList(*this, [](TFigureCode code) { return IsBlack(code) && KindOf(code) > PAWN; });
}

uint8_t TChessboard::AddBlackPawnsToDLFUList() {
  return OfferBlackFiguresToDLFUList(*this, [](TFigureCode code) { return code == BLACK_PAWN; });
}

bool TChessboard::HasBlockedBlackPawnBackedByHeavyFigure() const {
  for (int file = 0; file < 8; ++file) {
    if (m_Board[MakeSquare(file, 1)] != BLACK_PAWN) continue;
    const TFigureCode below = m_Board[MakeSquare(file, 0)];
    if (below != WHITE_BISHOP && below != WHITE_KNIGHT) continue;
    if (file > 0 && m_Board[MakeSquare(file - 1, 1)] == BLACK_PAWN) continue;
    if (file < 7 && m_Board[MakeSquare(file + 1, 1)] == BLACK_PAWN) continue;
    for (int rank = 2; rank < 8; ++rank) {
      const TFigureCode code = m_Board[MakeSquare(file, rank)];
      if (code == EMPTY) continue;
      if (code == BLACK_ROOK || code == BLACK_QUEEN) return true;
      break;
    }
  }
  return false;
}

bool TChessboard::CanFirstBlackPawnPromoteInTime() const {
  for (int square = 0; square < 64; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    const int rank = RankOf(square);
    const int needed = rank == 6 ? 5 : rank;  // the double step from the seventh rank saves one
    return m_nMoves / 2 >= needed + 1;
  }
  return false;
}

bool TChessboard::CanFigureReachBlackKingZoneAlongLine(int square) const {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  const int file = FileOf(square), rank = RankOf(square);
  const int df = LineDistance(file, kingFile), dr = LineDistance(rank, kingRank);
  if (df <= 1 && dr <= 1) return true;
  if (df > 1 && dr > 1) return false;
  // Along the figure's rank to the file next to the king's, or along its
  // file to the rank next to the king's, on the figure's side.
  const int target = dr < df ? MakeSquare(kingFile + Sign(file - kingFile), rank)
                             : MakeSquare(file, kingRank + Sign(rank - kingRank));
  if (m_Board[square] != WHITE_ROOK && (Between(square, target) & (FiguresOf(WHITE) | FiguresOf(BLACK)))) return false;
  return m_Board[target] != WHITE_PAWN;
}

void TChessboard::FilterSquaresReachingBlackKingZone(TSquareSet& out, const TSquareSet& in) const {
  out.Clear();
  for (int i = 0; i < in.m_nCount; ++i)
    if (CanFigureReachBlackKingZoneAlongLine(in.m_aSquares[i])) out.AddUnique(in.m_aSquares[i]);
}

void TChessboard::FilterSquaresOfRooksAndQueens(TSquareSet& out, const TSquareSet& in) const {
  out.Clear();
  for (int i = 0; i < in.m_nCount; ++i)
    if (m_Board[in.m_aSquares[i]] & ROOK) out.AddUnique(in.m_aSquares[i]);
}

bool TChessboard::IsQueenKnightAgainstLooseBlackKing() const {
  const uint8_t* counts = m_aFigureCounts;
  if (counts[FC_WHITE_PAWNS] || counts[FC_WHITE_BISHOPS] || counts[FC_WHITE_ROOKS] || counts[FC_WHITE_QUEENS] != 1 ||
      counts[FC_WHITE_KNIGHTS] != 1)
    return false;
  return CountSquares(g_abbKingAttacks[m_BlackKing.Square()] & FiguresOf(BLACK)) < 3;
}

bool TChessboard::IsAnySquareFarFromWhiteKing(uint32_t packed) const {
  if (packed == 255) return false;
  for (int i = 0; i < 4; ++i, packed >>= 8) {
    const int square = packed & 0xFF;
    if (square == 255) return false;
    if (SquareDistance(square, m_WhiteKing.Square()) > 2) return true;
  }
  return false;
}

// Small board questions of the confinement rules.

bool TChessboard::HasBlackSecondRankPawnWithLegalMove() {
  for (TBitboard pawns = FiguresWithBits(BLACK, PAWN) & RankSquares(1); pawns;) {
    TMove moves[MAX_FIGURE_MOVES];
    const uint8_t count = GenerateBlackFigureMoves(PopLowestSquare(pawns), moves);
    if (FilterLegalBlackMoves(moves, count) > 0) return true;
  }
  return false;
}

bool TChessboard::HasProtectedWhitePawnNextToBlackKing() const {
  const TBitboard pawns = FiguresWithBits(WHITE, PAWN);
  for (TBitboard beside = pawns & g_abbKingAttacks[m_BlackKing.Square()] & ~RankSquares(0) & ~RankSquares(1); beside;) {
    const int pawn = PopLowestSquare(beside);
    // A white pawn protects from one rank below on a neighbouring file.
    if (pawns & g_abbPawnAttacks[ColourIndex(BLACK)][pawn]) return true;
  }
  return false;
}

bool TChessboard::IsExtendedEdgeStrict() {
  return m_aFigureCounts[FC_BLACK_QUEENS] > 0 && CountWhiteOfficers(*this) >= 4 && BlackKingEdgeDistance() == 1 &&
         CountFlightsWithKingLifted(*this) < 3;
}

bool TChessboard::IsBlackKingWalledIn() {
  const TBitboard around = g_abbKingAttacks[m_BlackKing.Square()];
  return (around & FiguresOf(BLACK)) == around;
}

bool TChessboard::IsLoneMobileBlackHeavyFigure() {
  TChessboard& black = (m_nMoves & 1) ? PlayWhitePassOnNextPly() : *this;
  TSquare mobile = NO_SQUARE;
  for (int square = 0; square < 64; ++square) {
    if (!IsBlack(black.m_Board[square])) continue;
    TMove moves[MAX_SIDE_MOVES];
    const uint8_t count = black.GenerateBlackFigureMoves(square, moves);
    if (black.FilterLegalBlackMoves(moves, count) == 0) continue;
    if (mobile != NO_SQUARE) return false;
    mobile = TSquare(square);
  }
  return mobile != NO_SQUARE && (KindOf(m_Board[mobile]) & ROOK) && black.CountBlackKingFlightSquares() == 0;
}
