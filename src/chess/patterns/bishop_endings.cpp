// The bishop tests of endings with a white queen and one bishop: whether the
// bishop is shut in by closed diagonals, whether it can get near the black
// king, and whether it has a useful first step. A shut-in bishop adds nothing
// to the attack, so the cheap orderings that ignore it stay good.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "chess/lines/bishop_lines.h"

namespace {

bool TestLinesAroundSquareFrom(TChessboard& position, int square, bool bMayTryNeighbour);

}  // namespace

bool TChessboard::IsSquareClosedForBishop(int file, int rank) const {
  const int square = MakeSquare(file, rank);
  const TFigureCode figure = m_Board[square];
  if (IsBlack(figure) && IsOfficerKind(KindOf(figure))) return false;
  const auto isBlackAt = [&](int f, int r) { return IsOnBoard(f, r) && IsBlack(m_Board[MakeSquare(f, r)]); };
  // A white pawn that can neither push nor take stays where it is.
  if (figure == WHITE_PAWN && isBlackAt(file, rank + 1) && !isBlackAt(file - 1, rank + 1) &&
      !isBlackAt(file + 1, rank + 1))
    return true;
  if (rank >= 6 || m_aFigureCounts[FC_BLACK_PAWNS] == 0) return false;
  for (int fileStep : {-1, 1}) {
    const int f = file + fileStep;
    if (!IsOnBoard(f, rank + 1)) continue;
    const int pawn = MakeSquare(f, rank + 1);
    if (m_Board[pawn] == BLACK_PAWN && !IsBlackFigurePinnedForMove(pawn, square)) return true;
  }
  return false;
}

bool TChessboard::TestLinesAroundSquare(int square) { return TestLinesAroundSquareFrom(*this, square, true); }

namespace {

// The shut-in test; a test from a square the bishop was tried on does not
// try it further, so two edge squares never hand the test to each other.
bool TestLinesAroundSquareFrom(TChessboard& position, int square, bool bMayTryNeighbour) {
  for (int fileStep : {-1, 1}) {
    for (int rankStep : {-1, 1}) {
      const int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep;
      if (!IsOnBoard(file, rank)) continue;
      const int neighbour = MakeSquare(file, rank);
      if (position.IsSquareClosedForBishop(file, rank)) {
        if (position.m_Board[neighbour] != EMPTY) continue;
        // Past a closed empty square the line must stay closed, or be
        // blocked by a white figure that cannot make way.
        for (int f = file + fileStep, r = rank + rankStep; IsOnBoard(f, r); f += fileStep, r += rankStep) {
          const int next = MakeSquare(f, r);
          const TFigureCode figure = position.m_Board[next];
          if (!position.IsSquareClosedForBishop(f, r) && !(IsWhite(figure) && !position.HasWhiteFigureLegalMove(next)))
            return false;
          if (figure != EMPTY) break;
        }
        continue;
      }
      const int edges = IsEdgeLine(file) + IsEdgeLine(rank);
      if (edges == 0) return false;  // an open square in the middle of the board
      if (edges == 2) continue;      // a corner leads nowhere
      // On an edge the bishop can only go on along it: the next square of the
      // same edge decides, or, when open, whether the bishop is shut in there.
      const int nextFile = IsEdgeLine(file) ? file : file + fileStep;
      const int nextRank = IsEdgeLine(file) ? rank + rankStep : rank;
      if (position.IsSquareClosedForBishop(nextFile, nextRank)) continue;
      if (!bMayTryNeighbour) return false;
      TTrialMove trial(position, TSquare(square), TSquare(neighbour), 0);
      if (!TestLinesAroundSquareFrom(position, neighbour, false)) return false;
    }
  }
  return true;
}

}  // namespace

bool TChessboard::CanWhiteBishopReachBlackKingZone(int bishop, int blackKing) const {
  const int fileLow = std::max(0, FileOf(blackKing) - 3), fileHigh = std::min(7, FileOf(blackKing) + 3);
  const int rankLow = std::max(0, RankOf(blackKing) - 3), rankHigh = std::min(7, RankOf(blackKing) + 3);
  const int file = FileOf(bishop), rank = RankOf(bishop);
  // Signed side of the box on each axis: -1 below it, 0 within, +1 above.
  const int fileSide = file < fileLow ? -1 : file > fileHigh ? 1 : 0;
  const int rankSide = rank < rankLow ? -1 : rank > rankHigh ? 1 : 0;
  const int fileGap = fileSide < 0 ? fileLow - file : fileSide > 0 ? file - fileHigh : 0;
  const int rankGap = rankSide < 0 ? rankLow - rank : rankSide > 0 ? rank - rankHigh : 0;
  const int gap = std::max(fileGap, rankGap);
  if (gap <= 1) return true;
  // A diagonal into the box shortens both gaps; one far longer than the
  // other leaves the bishop beside the box when the shorter one is closed.
  if (std::abs(fileGap - rankGap) > 3) return false;
  for (int fileStep : {-1, 1}) {
    for (int rankStep : {-1, 1}) {
      if (fileStep == fileSide || rankStep == rankSide) continue;  // away from the box
      if (IsDiagonalFree(m_Board, file, rank, fileStep, rankStep, gap - 1)) return true;
    }
  }
  return false;
}

bool TChessboard::HasWhiteBishopApproachToBlackKing(int bishop) {
  const int king = m_BlackKing.Square();
  const int whiteKing = m_WhiteKing.Square();
  for (int fileStep : {-1, 1}) {
    for (int rankStep : {-1, 1}) {
      const int file = FileOf(bishop) + fileStep, rank = RankOf(bishop) + rankStep;
      if (!IsOnBoard(file, rank)) continue;
      const int step = MakeSquare(file, rank);
      if (SquareDistance(step, king) == 1) return true;
      if (EdgeDistance(step) < 2 || IsWhite(m_Board[step])) continue;
      const bool bAlongKingLine = ShareDiagonal(whiteKing, bishop) && ShareDiagonal(whiteKing, step);
      if (bAlongKingLine || !WouldVacatingSquareExposeWhiteKing(FileOf(bishop), RankOf(bishop))) return true;
    }
  }
  return false;
}
