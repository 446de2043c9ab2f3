// Line and figure geometry: pins and batteries on the black king's lines, a
// black figure hemmed in by its own figures, the squares a figure covers, and
// whether a white figure reaches the black king's zone.

#include <initializer_list>

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace {

// The squares of the ray from the square (excluded) in the direction up to
// and including its first occupied square.
TBitboard ReachOnRay(const TChessboard& position, int square, int fileStep, int rankStep) {
  const TBitboard ray = RayMask(square, fileStep, rankStep);
  const TSquare blocker = position.FirstFigureOnRay(FileOf(square), RankOf(square), fileStep, rankStep);
  return blocker == NO_SQUARE ? ray : ray & ~RayMask(blocker, fileStep, rankStep);
}

// Adds the squares of the ray, nearest first.
void AddRayNearestFirst(TSquareList64& squares, TBitboard ray, int fileStep, int rankStep) {
  const bool upwards = fileStep + 8 * rankStep > 0;
  while (ray) {
    const int square = upwards ? LowestSquare(ray) : HighestSquare(ray);
    ray &= ~SquareBit(square);
    squares.AddUnique(static_cast<TSquare>(square));
  }
}

}  // namespace

bool TChessboard::IsWhiteSliderBehindOneFigureOnBlackKingLine(int square) const {
  const int king = m_BlackKing.Square();
  if (square == king || !ShareLine(square, king)) return false;
  const uint8_t kindBit = FileOf(square) == FileOf(king) || RankOf(square) == RankOf(king) ? ROOK : BISHOP;
  if (!HasAllBits(m_Board[square], WHITE | kindBit)) return false;
  const TSquare first = FirstFigureOnRay(FileOf(square), RankOf(square), Sign(FileOf(king) - FileOf(square)),
                                         Sign(RankOf(king) - RankOf(square)));
  // A black figure that moves along the line would simply take the slider.
  if (first == king || HasAllBits(m_Board[first], BLACK | kindBit)) return false;
  return IsPathEmpty(first, king);
}

bool TChessboard::IsBlackFigureHemmedIn(int file, int rank) const {
  const int square = MakeSquare(file, rank);
  const TFigureCode figure = m_Board[square];
  const TBitboard notBlack = ~FiguresOf(BLACK);
  if (figure == BLACK_KNIGHT) return !(g_abbKnightAttacks[square] & notBlack);
  if (figure == BLACK_PAWN) {
    if (m_Board[square - 8] == EMPTY) return false;
    return !(g_abbPawnAttacks[ColourIndex(BLACK)][square] & FiguresOf(WHITE));
  }
  if ((figure & ROOK) && (g_abbKingAttacks[square] & RookLines(square) & notBlack)) return false;
  if (figure & BISHOP) return !(g_abbKingAttacks[square] & BishopLines(square) & notBlack);
  return true;
}

void TChessboard::CollectSquaresCoveredByFigure(int square, TSquareList64& squares) const {
  squares.Clear();
  const TFigureCode figure = m_Board[square];
  const bool white = IsWhite(figure);
  const int file = FileOf(square), rank = RankOf(square);
  const int king = white ? m_WhiteKing.Square() : m_BlackKing.Square();
  // Pinned to its own king for every move off the line through the king.
  auto pinnedOff = [&](int fileStep, int rankStep) {
    if (square == king || !ShareLine(square, king) || IsAlongLine(king, square, fileStep, rankStep)) return false;
    return white ? WouldVacatingSquareExposeWhiteKing(file, rank) : WouldVacatingSquareExposeBlackKing(file, rank);
  };
  auto addLine = [&](int fileStep, int rankStep) {
    if (pinnedOff(fileStep, rankStep)) return;
    for (int sign : {-1, +1})
      AddRayNearestFirst(squares, ReachOnRay(*this, square, sign * fileStep, sign * rankStep), sign * fileStep,
                         sign * rankStep);
  };
  if (figure & ROOK) addLine(1, 0), addLine(0, 1);
  if (figure & BISHOP) {
    for (int fileStep : {-1, +1})
      for (int rankStep : {-1, +1})
        if (!pinnedOff(fileStep, rankStep))
          AddRayNearestFirst(squares, ReachOnRay(*this, square, fileStep, rankStep), fileStep, rankStep);
  }
  if (figure & (ROOK | BISHOP)) return;
  switch (KindOf(figure)) {
    case PAWN: {
      const int rankStep = white ? +1 : -1;
      for (int fileStep : {-1, +1})
        if (IsOnBoard(file + fileStep, rank + rankStep) && !pinnedOff(fileStep, rankStep))
          squares.AddUnique(static_cast<TSquare>(MakeSquare(file + fileStep, rank + rankStep)));
      return;
    }
    case KNIGHT: {
      if (white ? IsWhiteFigurePinned(file, rank) : IsBlackFigurePinned(file, rank)) return;
      const int jumpClass = g_abKnightSquareClass[square];
      for (int i = 0; i < g_abKnightJumpCount[jumpClass]; ++i)
        squares.AddUnique(static_cast<TSquare>(square + g_anKnightJumpOffsets[jumpClass][i]));
      return;
    }
    default:
      for (int fileStep = -1; fileStep <= 1; ++fileStep)
        for (int rankStep = -1; rankStep <= 1; ++rankStep)
          if ((fileStep || rankStep) && IsOnBoard(file + fileStep, rank + rankStep))
            squares.AddUnique(static_cast<TSquare>(MakeSquare(file + fileStep, rank + rankStep)));
  }
}

namespace {

// The white figure on (file, rank) bears on the black king's zone: a knight
// close enough, a line reaching a square next to the king before a figure
// stops it. bThroughBatteries: a white figure moving the same way does not
// stop the line.
template <bool bThroughBatteries>
bool DoesWhiteFigureBearOnBlackKingZone(const TChessboard& position, int file, int rank) {
  const TFigureCode figure = position.m_Board[MakeSquare(file, rank)];
  const int kingFile = position.m_BlackKing.m_File, kingRank = position.m_BlackKing.m_Rank;
  const int files = LineDistance(file, kingFile), ranks = LineDistance(rank, kingRank);
  if (figure == WHITE_KNIGHT) return files <= 3 && ranks <= 3 && files + ranks <= 5;
  if (!IsWhite(figure)) return false;
  // Walks from the figure towards the king: true on reaching the zone, false
  // at a figure that stops the line, or at the edge.
  auto walk = [&](int fileStep, int rankStep, uint8_t kindBit) {
    for (int f = file + fileStep, r = rank + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
      if (SquareDistance(f, r, kingFile, kingRank) <= 1) return true;
      const TFigureCode there = position.m_Board[MakeSquare(f, r)];
      if (there != EMPTY && !(bThroughBatteries && HasAllBits(there, WHITE | kindBit))) return false;
    }
    return false;
  };
  if (figure & ROOK) {
    if (files <= 1 && ranks <= 1) return true;
    if (ranks <= 1 && walk(Sign(kingFile - file), 0, ROOK)) return true;
    if (files <= 1 && walk(0, Sign(kingRank - rank), ROOK)) return true;
  }
  if (!(figure & BISHOP)) return false;
  if (files == 0 || ranks == 0) return files + ranks <= 2;
  if (LineDistance(files, ranks) > 2) return false;
  if (files <= 2 && ranks <= 2) return true;
  return walk(Sign(kingFile - file), Sign(kingRank - rank), BISHOP);
}

}  // namespace

bool TChessboard::DoesWhiteFigureReachBlackKingZone2(int file, int rank) const {
  return DoesWhiteFigureBearOnBlackKingZone<true>(*this, file, rank);
}

bool TChessboard::DoesWhiteFigureReachBlackKingZone(int square) const {
  return DoesWhiteFigureBearOnBlackKingZone<false>(*this, FileOf(square), RankOf(square));
}
