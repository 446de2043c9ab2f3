// The small board tests of the black-king surround counts: whether a white
// rook or queen cuts a line beside the king, whether a black officer still
// guards the king's zone, whether a heavy figure fences the king in, and the
// room two steps out and from a flight square.

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

// The squares next to a corner along the edge: where a king beside the
// corner is boxed in by one line.
constexpr bool IsNextToCornerOnEdge(int square) {
  const int file = FileOf(square), rank = RankOf(square);
  return (IsEdgeLine(file) && (rank == 1 || rank == 6)) || (IsEdgeLine(rank) && (file == 1 || file == 6));
}

// A white rook or queen is the first figure met from `from` along the line
// (the square itself included): it holds the whole line there.
bool IsLineHeldFrom(const TChessboard& position, int from, TBitboard line) {
  if (IsRookOrQueenOf(WHITE, position.m_Board[from])) return true;
  return (RookAttacks(from, position.m_bbOccupied) & line & position.FiguresWithBits(WHITE, ROOK)) != 0;
}

// The white rooks, then the white queens: the listed ones while the lists
// are valid, else every one from a1 upwards.
int WhiteHeavyFigureSquares(const TChessboard& position, int* pSquares) {
  int count = 0;
  if (position.m_bFigureListsValid) {
    for (int i = 0; i < std::min<int>(position.m_aFigureCounts[FC_WHITE_ROOKS], 2); ++i)
      pSquares[count++] = position.m_aWhiteRooks[i];
    if (position.m_aFigureCounts[FC_WHITE_QUEENS]) pSquares[count++] = position.m_WhiteQueen;
    return count;
  }
  for (TFigureCode figure : {WHITE_ROOK, WHITE_QUEEN})
    for (int square = 0; square < 64; ++square)
      if (position.m_Board[square] == figure) pSquares[count++] = square;
  return count;
}

}  // namespace

bool TChessboard::IsCornerFlightPattern(const TSquare* pFlights, uint8_t count) {
  bool bCorner = false;
  int nextToCorner = 0, lastNextToCorner = -1;
  for (int i = 0; i < count; ++i) {
    const int square = pFlights[i];
    if (!IsEdgeSquare(square)) continue;
    bCorner |= IsCornerSquare(square);
    if (IsNextToCornerOnEdge(square)) {
      ++nextToCorner;
      lastNextToCorner = square;
    }
  }
  if (!bCorner || nextToCorner == 0) return false;
  if (nextToCorner >= 2) return true;
  for (int i = 0; i < count; ++i) {
    const int square = pFlights[i];
    if (square != lastNextToCorner && IsEdgeSquare(square) && !IsCornerSquare(square) &&
        SquareDistance(square, lastNextToCorner) == 1)
      return true;
  }
  return false;
}

bool TChessboard::IsFileCutByWhiteHeavyFigure(int file) const {
  if (file < 0 || file > 7) return false;
  return IsLineHeldFrom(*this, MakeSquare(file, m_BlackKing.m_Rank), FileSquares(file));
}

bool TChessboard::IsRankCutByWhiteHeavyFigure(int rank) const {
  if (rank < 0 || rank > 7) return false;
  return IsLineHeldFrom(*this, MakeSquare(m_BlackKing.m_File, rank), RankSquares(rank));
}

bool TChessboard::IsBlackKingZoneGuardedByBlackOfficer() const {
  TBitboard zone = g_abbKingAttacks[m_BlackKing.Square()] & ~FiguresOf(BLACK);
  for (; zone; zone &= zone - 1) {
    const int square = std::countr_zero(zone);
    uint8_t attackers[32];
    const int count = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(square), RankOf(square), attackers);
    for (int i = 0; i < count; ++i)
      if (KindOf(m_Board[attackers[i] & 63]) != PAWN) return true;
  }
  return false;
}

bool TChessboard::DoesWhiteHeavyFigureFenceBlackKing() {
  const int king = m_BlackKing.Square(), kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  // Black to move takes a fence beside its king: the king when White does not
  // cover the square (the king lifted), another figure only when no other
  // white figure gives check.
  auto canBlackTake = [&](int square) {
    if (m_nMoves % 2) return false;
    {
      TLiftedFigure lifted(*this, static_cast<TSquare>(king));
      if (!IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square))) return true;
    }
    if (m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != square) return false;
    uint8_t attacker;
    return FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), attacker);
  };
  // A figure on the line beside the king fences it when its way along that
  // line is open up to one line beyond the king (the king's own line on the
  // edge); that last square may be occupied.
  auto fencesAlong = [&](int figure, int along, int kingAlong, bool bFile) {
    if (along == kingAlong) return false;
    const int end = std::clamp(kingAlong + Sign(kingAlong - along), 0, 7);
    const int target = bFile ? MakeSquare(FileOf(figure), end) : MakeSquare(end, RankOf(figure));
    return IsPathEmpty(figure, target);
  };
  int figures[20];
  const int count = WhiteHeavyFigureSquares(*this, figures);
  for (int i = 0; i < count; ++i) {
    const int figure = figures[i], file = FileOf(figure), rank = RankOf(figure);
    if (SquareDistance(figure, king) == 1 && (file == kingFile || rank == kingRank) && !canBlackTake(figure))
      return true;
    if (LineDistance(file, kingFile) == 1 && fencesAlong(figure, rank, kingRank, true)) return true;
    if (LineDistance(rank, kingRank) == 1 && fencesAlong(figure, file, kingFile, false)) return true;
  }
  return false;
}

namespace {

// The squares two steps from the black king that hold no black figure and
// that White does not attack, counted up to the limit.
uint8_t CountFreeSquaresTwoFromBlackKingUpTo(const TChessboard& position, int file, int rank, uint8_t limit) {
  uint8_t count = 0;
  for (int df = -2; df <= 2; ++df)
    for (int dr = -2; dr <= 2; ++dr) {
      const int f = file + df, r = rank + dr;
      if (SquareDistance(f, r, file, rank) != 2 || !IsOnBoard(f, r)) continue;
      if (IsBlack(position.m_Board[MakeSquare(f, r)]) || position.IsSquareAttackedByWhite(f, r)) continue;
      if (++count == limit) return count;
    }
  return count;
}

}  // namespace

uint8_t TChessboard::CountFreeSquaresTwoFromBlackKingCapped() const {
  return CountFreeSquaresTwoFromBlackKingUpTo(*this, m_BlackKing.m_File, m_BlackKing.m_Rank, 3);
}

uint8_t TChessboard::CountFreeSquaresTwoFromBlackKing() const {
  return CountFreeSquaresTwoFromBlackKingUpTo(*this, m_BlackKing.m_File, m_BlackKing.m_Rank, 16);
}

uint8_t TChessboard::CountFreeSquaresTwoFromBlackKingKingLifted() {
  // Lifted, the king no longer shades the squares behind it from White's lines.
  const int file = m_BlackKing.m_File, rank = m_BlackKing.m_Rank;
  TLiftedFigure king(*this, TSquare(MakeSquare(file, rank)));
  return CountFreeSquaresTwoFromBlackKingUpTo(*this, file, rank, 16);
}

uint8_t TChessboard::CountBlackKingFlightSquaresFromEdgeHalf(int file, int rank) {
  TLiftedFigure king(*this, static_cast<TSquare>(m_BlackKing.Square()));
  int count = 0, edge = 0;
  for (TBitboard near = g_abbKingAttacks[MakeSquare(file, rank)] & ~FiguresOf(BLACK); near; near &= near - 1) {
    const int square = std::countr_zero(near);
    if (IsSquareAttackedByWhite(FileOf(square), RankOf(square))) continue;
    ++count;
    edge += IsEdgeSquare(square);
  }
  return static_cast<uint8_t>(count - edge / 2);
}

namespace {

// The white figure on `figure` comes in one move to see M = (file, rank)
// along the line (a file with bFile, else a rank): through the one figure
// between, white or an undefended black one it may take, or by moving along
// its other line, and for a queen along a diagonal, onto a point of the line
// that holds no white figure and that no black figure but the king attacks,
// with the way from there to M open. The king is left out as the attacker: M
// is next to it and the question is whether the line can be held at all.
template <bool bFile>
bool CanWhiteFigureTakeOverLineNextToBlackKing(const TChessboard& position, int file, int rank, int figure) {
  const int target = MakeSquare(file, rank);
  const int line = bFile ? file : rank;
  const int onFigure = bFile ? FileOf(figure) : RankOf(figure);
  uint8_t attacker;
  if (onFigure == line) {
    const TBitboard between = Between(figure, target) & position.m_bbOccupied;
    if (std::popcount(between) != 1) return false;
    const int blocker = std::countr_zero(between);
    if (IsWhite(position.m_Board[blocker])) return true;
    return !position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(blocker), RankOf(blocker), attacker) &&
           !position.IsFigurePinnedForMove<WHITE>(figure, blocker);
  }
  // The points where the figure's other line, and a queen's diagonals, meet the
  // line.
  const int across = bFile ? RankOf(figure) : FileOf(figure);
  const int distance = LineDistance(onFigure, line);
  int points[3], count = 0;
  points[count++] = across;
  if (KindOf(position.m_Board[figure]) == QUEEN)
    for (int offset : {-distance, distance})
      if (across + offset >= 0 && across + offset <= 7) points[count++] = across + offset;
  for (int i = 0; i < count; ++i) {
    const int point = bFile ? MakeSquare(line, points[i]) : MakeSquare(points[i], line);
    if (!position.IsPathEmpty(figure, point) || IsWhite(position.m_Board[point]) ||
        !position.IsPathEmpty(point, target) || position.IsFigurePinnedForMove<WHITE>(figure, point) ||
        position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(point), RankOf(point), attacker))
      continue;
    return true;
  }
  return false;
}

}  // namespace

bool TChessboard::CanWhiteFigureTakeOverFileNextToBlackKing(int file, int rank, int figure) const {
  return CanWhiteFigureTakeOverLineNextToBlackKing<true>(*this, file, rank, figure);
}

bool TChessboard::CanWhiteFigureTakeOverRankNextToBlackKing(int file, int rank, int figure) const {
  return CanWhiteFigureTakeOverLineNextToBlackKing<false>(*this, file, rank, figure);
}
