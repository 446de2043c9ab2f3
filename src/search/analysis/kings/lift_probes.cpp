// Questions the node analysis asks about the board as it would be without
// one figure: would the white king walk through this square, would a white
// pawn run, how far is a black bishop from its king's zone. Each probe lifts
// the figure with a guard that puts it back exactly, counts and white figure
// lists included, on every path out; and the bishop's own distance measure.

#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

constexpr uint8_t ZONE_UNREACHED = 255;

bool IsSameColourSquare(int a, int b) { return (FileOf(a) + RankOf(a)) % 2 == (FileOf(b) + RankOf(b)) % 2; }

}  // namespace

bool TChessboard::DoesFigureBlockWhiteKingPath(int p) {
  TLiftedFigure lifted(*this, TSquare(p));
  return FindWhiteKingPathStepTowardBlackKing() == p;
}

bool TChessboard::CanWhiteKingRouteWithFigureLifted(int square) {
  TLiftedFigure lifted(*this, TSquare(square));
  return FindWhiteKingPathStepTowardBlackKing() != NO_SQUARE;
}

bool TChessboard::HasWhitePawnPromotingWithFigureLifted(int p) {
  TLiftedFigure lifted(*this, TSquare(p));
  return HasWhitePawnPromotingWithinMoves();
}

uint8_t TChessboard::GetBishopDistanceToBlackKingZoneWithFigureLifted(int s, int p) {
  TLiftedFigure lifted(*this, TSquare(p));
  return GetBishopDistanceToBlackKingZone(s);
}

uint8_t TChessboard::GetBishopDistanceToBlackKingZone(int s) {
  // The zone squares the bishop can stand on: beside its king, of its
  // colour, not taken by another black figure (its own square is free to it).
  TSquareList64 zone;
  bool bOneMove = false;
  const int file = m_BlackKing.m_File, rank = m_BlackKing.m_Rank;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if ((!fileStep && !rankStep) || !IsOnBoard(file + fileStep, rank + rankStep)) continue;
      const int square = MakeSquare(file + fileStep, rank + rankStep);
      if (square == s) return 0;
      if (!IsSameColourSquare(square, s) || IsBlack(m_Board[square])) continue;
      bOneMove = bOneMove || (ShareDiagonal(square, s) && IsPathEmpty(square, s));
      zone.AddUnique(TSquare(square));
    }
  if (bOneMove) return 1;
  uint8_t nearest = ZONE_UNREACHED;
  for (int i = 0; i < zone.m_nCount; ++i) {
    int8_t distances[64];
    std::fill(std::begin(distances), std::end(distances), int8_t(-1));
    TSquareList64 frontier;
    distances[zone.m_aSquares[i]] = 0;
    frontier.AddUnique(zone.m_aSquares[i]);
    FillBlackBishopDistanceMap(distances, frontier, s);
    if (distances[s] >= 0) nearest = std::min<uint8_t>(nearest, uint8_t(distances[s]));
  }
  return nearest;
}
