// King geometry of the node analysis: how many steps the white king needs
// toward the black king over squares it may use, the edge the black king
// stands at, the room the black king has (its region and the passages
// between squares), and the white king's route to the black king.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/results.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"

namespace {

void BarBishopDiagonalsFreeingBlackKing(TChessboard& position, int8_t* pAllowed);

constexpr uint8_t NO_STEPS = 255;

// The colour of squares a one-colour play mode keeps: 1 the light squares,
// 2 the dark ones.
constexpr uint8_t ONE_COLOUR_LIGHT = 1;
constexpr uint8_t ONE_COLOUR_DARK = 2;

// A common neighbour of the two squares the white king may pass: free of
// white figures and not attacked by Black.
bool HasSafeCommonNeighbour(const TChessboard& position, int a, int b) {
  TSquareSet common;
  GetCommonNeighbourSquares(a, b, common);
  for (int i = 0; i < common.m_nCount; ++i) {
    const int square = common.m_aSquares[i];
    if (!IsWhite(position.m_Board[square]) && !position.IsSquareAttackedByBlack(FileOf(square), RankOf(square)))
      return true;
  }
  return false;
}

bool KeepsOneColour(uint8_t mode, int square) {
  return mode == ONE_COLOUR_LIGHT ? SquareColour(square) == 1 : SquareColour(square) == 0;
}

}  // namespace

// The white king's distance map.

uint8_t TChessboard::GetWhiteKingStepsToBlackKing() {
  int8_t distances[64];
  std::fill(std::begin(distances), std::end(distances), int8_t(-1));
  const int blackKing = m_BlackKing.Square();
  distances[blackKing] = 0;
  TSquareList64 frontier;
  frontier.AddUnique(TSquare(blackKing));
  {
    // The king's coordinates stay, so its own attacks count; it only stops blocking lines.
    TEmptiedSquare whiteKing(*this, m_WhiteKing.Square());
    ExpandWhiteKingDistanceMap(distances, frontier);
  }
  const int8_t distance = distances[m_WhiteKing.Square()];
  return distance <= 1 ? NO_STEPS : uint8_t(distance - 2);
}

void TChessboard::ExpandWhiteKingDistanceMap(int8_t* pDistances, TSquareList64& frontier) {
  const int blackKing = m_BlackKing.Square();
  const int whiteKing = m_WhiteKing.Square();
  // Under one-colour play the white king must not free the black king: a
  // square counts only while the black king keeps no flight.
  auto blackKingFlights = [&] {
    TEmptiedSquare king(*this, blackKing);
    return CountBlackKingFlightSquares();
  };
  auto accepts = [&](int square) {
    if (SquareDistance(square, blackKing) <= 1) return true;
    if (m_OneColorPlayMode != ONE_COLOUR_LIGHT && m_OneColorPlayMode != ONE_COLOUR_DARK) return true;
    if (!KeepsOneColour(m_OneColorPlayMode, square)) return false;
    const uint8_t flights = blackKingFlights();
    if (square == whiteKing) {
      if (flights > 0) return false;
    } else if (flights == 0) {
      const TKingSquare saved = m_WhiteKing;
      SetSquare(square, WHITE_KING);
      m_WhiteKing = TKingSquare{int8_t(FileOf(square)), int8_t(RankOf(square))};
      const uint8_t placedFlights = blackKingFlights();
      SetSquare(square, EMPTY);
      m_WhiteKing = saved;
      if (placedFlights > 0) return false;
    }
    return !DoesWhiteKingStepFreeBlackPawn(square);
  };
  while (frontier.m_nCount) {
    TSquareList64 next;
    for (int i = 0; i < frontier.m_nCount; ++i) {
      const int from = frontier.m_aSquares[i];
      ForEachNeighbour(from, [&](int square) {
        if ((IsWhite(m_Board[square]) && m_Board[square] != WHITE_KING) || pDistances[square] >= 0) return;
        if (!accepts(square)) return;
        pDistances[square] = int8_t(pDistances[from] + 1);
        if (!IsSquareAttackedByBlackExceptKing(FileOf(square), RankOf(square))) next.AddUnique(TSquare(square));
      });
    }
    frontier = next;
  }
}

// The black king at the edge.

uint8_t TChessboard::GetBlackKingEdgeCode() const {
  const int file = m_BlackKing.m_File, rank = m_BlackKing.m_Rank;
  switch (BlackKingEdgeDistance()) {
    case 0:
      if (IsEdgeLine(file) && IsEdgeLine(rank)) return NO_EDGE;
      return file == 0 ? 1 : file == 7 ? 3 : rank == 0 ? 0 : 2;
    case 1:
      if ((file == 1 || file == 6) && (rank == 1 || rank == 6)) return NO_EDGE;
      return file == 1 ? 1 : file == 6 ? 3 : rank == 1 ? 0 : 2;
    default: return NO_EDGE;
  }
}

// Passages of the white king.

bool TChessboard::IsSquareWithinSafeWhiteKingStepOfList(const TSquare* pSquares, uint8_t count, int square) const {
  for (int i = 0; i < count; ++i) {
    const int distance = SquareDistance(pSquares[i], square);
    if (distance <= 1) return true;
    if (i + 1 < count && distance == 2 && HasSafeCommonNeighbour(*this, pSquares[i], square)) return true;
  }
  return false;
}

void TChessboard::CountWhiteKingPassagesBetween(uint8_t& counter, int fileA, int rankA, int fileB, int rankB) const {
  if (HasSafeCommonNeighbour(*this, MakeSquare(fileA, rankA), MakeSquare(fileB, rankB))) ++counter;
}

bool TChessboard::AreTwoWhiteLinePiecesOnBlackKingRay(int fileStep, int rankStep) const {
  const uint8_t bits = fileStep && rankStep ? WHITE | BISHOP : WHITE | ROOK;
  int count = 0;
  for (int file = m_BlackKing.m_File + fileStep, rank = m_BlackKing.m_Rank + rankStep; IsOnBoard(file, rank);
       file += fileStep, rank += rankStep)
    count += HasAllBits(m_Board[MakeSquare(file, rank)], bits) ? 1 : 0;
  return count > 1;
}

// The black king's room.

uint8_t TChessboard::CanBlackKingReachSquareInTwoSteps(int square) {
  const int king = m_BlackKing.Square();
  const int distance = SquareDistance(king, square);
  if (distance <= 1) return 1;
  if (distance > 2) return 0;
  TSquareSet common;
  GetCommonNeighbourSquares(king, square, common);
  TEmptiedSquare lifted(*this, king);
  for (int i = 0; i < common.m_nCount; ++i)
    if (!IsSquareAttackedByWhiteByRays(FileOf(common.m_aSquares[i]), RankOf(common.m_aSquares[i]))) return 1;
  return 0;
}

uint8_t TChessboard::CanBlackKingStepOffEdgeOrCapture() {
  const int king = m_BlackKing.Square();
  const int edgeDistance = BlackKingEdgeDistance();
  TEmptiedSquare lifted(*this, king);
  bool found = false;
  ForEachNeighbour(king, [&](int square) {
    if (found || IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square))) return;
    const TFigureCode code = m_Board[square];
    found = (code == EMPTY && EdgeDistance(square) > edgeDistance) || IsWhite(code);
  });
  return found ? 1 : 0;
}

void TChessboard::CollectBlackKingRegion(TSquareList64& region) {
  region.Clear();
  // In check the king's own square is attacked once it is lifted, so the
  // walk leaves it out by itself; out of check it belongs to the region
  // even when no neighbour is free.
  if (m_BlackKingChecker == CHECKER_NONE) region.AddUnique(TSquare(m_BlackKing.Square()));
  CollectBlackKingRegion(m_BlackKing.Square(), region);
}

uint8_t TChessboard::GetBlackKingRegionWidth() {
  TSquareList64 region;
  CollectBlackKingRegion(region);
  uint8_t files = 0, ranks = 0;
  for (int i = 0; i < region.m_nCount; ++i) {
    files |= uint8_t(1 << FileOf(region.m_aSquares[i]));
    ranks |= uint8_t(1 << RankOf(region.m_aSquares[i]));
  }
  return uint8_t(std::min(std::popcount(files), std::popcount(ranks)));
}

uint8_t TChessboard::GetBlackKingRegionWidthAfterMove(int from, int to) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(TMove{TSquare(from), TSquare(to), 0, 0});
  return GetBlackKingRegionWidth();
}

// The two names the king chase asks the same measure by.
uint8_t TChessboard::CountLinesOfListedSquares() { return GetBlackKingRegionWidth(); }
uint8_t TChessboard::CountLinesOfListedSquaresAfterMove(const TMove& move) {
  return GetBlackKingRegionWidthAfterMove(move.m_From, move.m_To);
}

// The white king's route.

TChessboard::TKingRoute TChessboard::FindWhiteKingRouteToBlackKing() {
  const int blackKing = m_BlackKing.Square();
  int8_t allowed[64];
  {
    TEmptiedSquare whiteKing(*this, m_WhiteKing.Square());
    for (int square = 0; square < 64; ++square) {
      const bool free = !IsWhite(m_Board[square]);
      const bool safe = square == blackKing || !IsSquareAttackedByBlackExceptKing(FileOf(square), RankOf(square));
      const bool holdsPawns = SquareDistance(square, blackKing) <= 1 || !DoesWhiteKingStepFreeBlackPawn(square);
      allowed[square] = free && safe && holdsPawns ? 1 : KING_ROUTE_BARRED;
    }
  }
  if ((m_SpecialHeuristics & SH_ONECOLORPLAYPOSSIBLE) && m_OneColorPlayMode != 0) {
    if (m_OneColorPlayMode != 3)
      for (int square = 0; square < 64; ++square)
        if (!KeepsOneColour(m_OneColorPlayMode, square)) allowed[square] = KING_ROUTE_BARRED;
    if (m_aFigureCounts[FC_WHITE_BISHOPS] && (m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) &&
        m_pSearchData->m_bKeepKingStrict)
      BarBishopDiagonalsFreeingBlackKing(*this, allowed);
  }
  TSquare path[64];
  const uint8_t length = FindKingRoute(m_WhiteKing.m_File, m_WhiteKing.m_Rank, m_BlackKing.m_File,
                                       m_BlackKing.m_Rank, allowed, path, 0, nullptr, KING_ROUTE_NONE);
  if (length < 1 || length == KING_ROUTE_NONE) return {};
  return {path[1], uint8_t(length - 1)};
}

namespace {

// Step of the white king's route under one-colour play: the squares on the
// diagonals of the bishop that keeps the black king in, from which the white
// king would give the black king a flight, are barred.
void BarBishopDiagonalsFreeingBlackKing(TChessboard& position, int8_t* pAllowed) {
  // The bishop of the colour the one-colour play keeps: light for modes 1
  // and 3, dark for mode 2. Only the first such bishop is looked at.
  const int colour = position.m_OneColorPlayMode & 1;
  int bishop = -1;
  for (int square = 0; square < 64 && bishop < 0; ++square)
    if (position.m_Board[square] == WHITE_BISHOP && SquareColour(square) == colour) bishop = square;
  if (bishop < 0 || !position.DoesWhiteFigureReachBlackKingZone(bishop)) return;
  // The king must not stand on the bishop's diagonals where it would free
  // the black king.
  const TKingSquare saved = position.m_WhiteKing;
  TEmptiedSquare whiteKing(position, saved.Square());
  for (int fileStep : {-1, 1})
    for (int rankStep : {-1, 1})
      for (int file = FileOf(bishop) + fileStep, rank = RankOf(bishop) + rankStep; IsOnBoard(file, rank);
           file += fileStep, rank += rankStep) {
        const int square = MakeSquare(file, rank);
        if (position.m_Board[square] != EMPTY || pAllowed[square] == KING_ROUTE_BARRED) continue;
        position.SetSquare(square, WHITE_KING);
        position.m_WhiteKing = TKingSquare{int8_t(file), int8_t(rank)};
        if (position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank))
          pAllowed[square] = KING_ROUTE_BARRED;
        position.SetSquare(square, EMPTY);
        position.m_WhiteKing = saved;
      }
}

}  // namespace

uint8_t TChessboard::GetWhiteKingRouteLength() {
  const uint8_t length = FindWhiteKingRouteToBlackKing().m_nLength;
  return length == 0 ? NO_STEPS : length;
}
