// The small board tests of the black-king surround counts: whether a white
// rook or queen cuts a line beside the king, whether a black officer still
// guards the king's zone, whether a heavy figure fences the king in, and the
// room two steps out and from a flight square.

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/geometry.h"

namespace {

// The squares next to a corner along the edge: where a king beside the
// corner is boxed in by one line.
constexpr bool IsNextToCornerOnEdge(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  return (IsEdgeLine(file) && (rank == 1 || rank == 6)) ||
         (IsEdgeLine(rank) && (file == 1 || file == 6));
}

// A white rook or queen is the first figure met from `from` along the line
// (the square itself included): it holds the whole line there.
bool IsLineHeldFrom(const TChessboard &position, int from, TBitboard line) {
  if (IsRookOrQueenOf(WHITE, position.m_Board[from]))
    return true;
  return (RookAttacks(from, position.m_bbOccupied) & line &
          position.FiguresWithBits(WHITE, ROOK)) != 0;
}

// The white rooks, then the white queens: the listed ones while the lists
// are valid, else every one from a1 upwards.
int WhiteHeavyFigureSquares(const TChessboard &position, int *pSquares) {
  int count = 0;
  if (position.m_bFigureListsValid) {
    for (int i = 0;
         i < std::min<int>(position.m_aFigureCounts[FC_WHITE_ROOKS], 2); ++i)
      pSquares[count++] = position.m_aWhiteRooks[i];
    if (position.m_aFigureCounts[FC_WHITE_QUEENS])
      pSquares[count++] = position.m_WhiteQueen;
    return count;
  }
  for (TFigureCode figure : {WHITE_ROOK, WHITE_QUEEN})
    for (int square = 0; square < 64; ++square)
      if (position.m_Board[square] == figure)
        pSquares[count++] = square;
  return count;
}

} // namespace

bool TChessboard::IsCornerFlightPattern(const TSquare *pFlights,
                                        uint8_t count) {
  bool bCorner = false;
  int nextToCorner = 0, lastNextToCorner = -1;
  for (int i = 0; i < count; ++i) {
    const int square = pFlights[i];
    if (!IsEdgeSquare(square))
      continue;
    bCorner |= IsCornerSquare(square);
    if (IsNextToCornerOnEdge(square)) {
      ++nextToCorner;
      lastNextToCorner = square;
    }
  }
  if (!bCorner || nextToCorner == 0)
    return false;
  if (nextToCorner >= 2)
    return true;
  for (int i = 0; i < count; ++i) {
    const int square = pFlights[i];
    if (square != lastNextToCorner && IsEdgeSquare(square) &&
        !IsCornerSquare(square) &&
        SquareDistance(square, lastNextToCorner) == 1)
      return true;
  }
  return false;
}

bool TChessboard::IsFileCutByWhiteHeavyFigure(int file) const {
  if (file < 0 || file > 7)
    return false;
  return IsLineHeldFrom(*this, MakeSquare(file, m_BlackKing.m_Rank),
                        FileSquares(file));
}

bool TChessboard::IsRankCutByWhiteHeavyFigure(int rank) const {
  if (rank < 0 || rank > 7)
    return false;
  return IsLineHeldFrom(*this, MakeSquare(m_BlackKing.m_File, rank),
                        RankSquares(rank));
}

bool TChessboard::IsBlackKingZoneGuardedByBlackOfficer() const {
  TBitboard zone = g_abbKingAttacks[m_BlackKing.Square()] & ~FiguresOf(BLACK);
  for (; zone; zone &= zone - 1) {
    const int square = std::countr_zero(zone);
    uint8_t attackers[32];
    const int count = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(
        FileOf(square), RankOf(square), attackers);
    for (int i = 0; i < count; ++i)
      if (KindOf(m_Board[attackers[i] & 63]) != PAWN)
        return true;
  }
  return false;
}

bool TChessboard::DoesWhiteHeavyFigureFenceBlackKing() {
  const int king = m_BlackKing.Square(), kingFile = m_BlackKing.m_File,
            kingRank = m_BlackKing.m_Rank;
  // Black to move takes a fence beside its king: the king when White does not
  // cover the square (the king lifted), another figure only when no other
  // white figure gives check.
  auto canBlackTake = [&](int square) {
    if (m_nMoves % 2)
      return false;
    {
      TLiftedFigure lifted(*this, static_cast<TSquare>(king));
      if (!IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square)))
        return true;
    }
    if (m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != square)
      return false;
    uint8_t attacker;
    return FindBlackAttackerOfSquare<NoKing, SkipPinned>(
        FileOf(square), RankOf(square), attacker);
  };
  // A figure on the line beside the king fences it when its way along that
  // line is open up to one line beyond the king (the king's own line on the
  // edge); that last square may be occupied.
  auto fencesAlong = [&](int figure, int along, int kingAlong, bool bFile) {
    if (along == kingAlong)
      return false;
    const int end = std::clamp(kingAlong + Sign(kingAlong - along), 0, 7);
    const int target = bFile ? MakeSquare(FileOf(figure), end)
                             : MakeSquare(end, RankOf(figure));
    return IsPathEmpty(figure, target);
  };
  int figures[20];
  const int count = WhiteHeavyFigureSquares(*this, figures);
  for (int i = 0; i < count; ++i) {
    const int figure = figures[i], file = FileOf(figure), rank = RankOf(figure);
    if (SquareDistance(figure, king) == 1 &&
        (file == kingFile || rank == kingRank) && !canBlackTake(figure))
      return true;
    if (LineDistance(file, kingFile) == 1 &&
        fencesAlong(figure, rank, kingRank, true))
      return true;
    if (LineDistance(rank, kingRank) == 1 &&
        fencesAlong(figure, file, kingFile, false))
      return true;
  }
  return false;
}

uint8_t TChessboard::CountFreeSquaresTwoFromBlackKingCapped() const {
  uint8_t count = 0;
  for (int df = -2; df <= 2; ++df)
    for (int dr = -2; dr <= 2; ++dr) {
      const int file = m_BlackKing.m_File + df, rank = m_BlackKing.m_Rank + dr;
      if (std::max(std::abs(df), std::abs(dr)) != 2 || !IsOnBoard(file, rank))
        continue;
      if (IsBlack(m_Board[MakeSquare(file, rank)]) ||
          IsSquareAttackedByWhite(file, rank))
        continue;
      if (++count > 2)
        return 3;
    }
  return count;
}

uint8_t TChessboard::CountBlackKingFlightSquaresFromEdgeHalf(int file,
                                                             int rank) {
  TLiftedFigure king(*this, static_cast<TSquare>(m_BlackKing.Square()));
  int count = 0, edge = 0;
  for (TBitboard near =
           g_abbKingAttacks[MakeSquare(file, rank)] & ~FiguresOf(BLACK);
       near; near &= near - 1) {
    const int square = std::countr_zero(near);
    if (IsSquareAttackedByWhite(FileOf(square), RankOf(square)))
      continue;
    ++count;
    edge += IsEdgeSquare(square);
  }
  return static_cast<uint8_t>(count - edge / 2);
}
