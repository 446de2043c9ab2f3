// Small pawn and square predicates of the node analysis: black pawns and
// Black's attacks above a rank, White's pawns below one, the first square
// near two squares that Black leaves alone, the diagonal room of a square
// and the black king's unattacked neighbours away from the edge.

#include <algorithm>

#include "board/chessboard.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"

namespace {

// The black pawn scans end at the seventh rank: a pawn never stands on the eighth.
constexpr int LAST_BLACK_PAWN_RANK = 6;

}  // namespace

bool IsWhitePawnOnFileBelowRank(const TFigureCode* pSquares, int file, int rank) {
  for (int r = 0; r < rank; ++r)
    if (pSquares[MakeSquare(file, r)] == WHITE_PAWN) return true;
  return false;
}

bool HasBlackPawnInFileBand(const TFigureCode* pSquares, int firstFile, int firstRank, int lastFile) {
  for (int file = firstFile; file <= lastFile; ++file)
    for (int rank = firstRank; rank <= LAST_BLACK_PAWN_RANK; ++rank)
      if (pSquares[MakeSquare(file, rank)] == BLACK_PAWN) return true;
  return false;
}

uint8_t CountDiagonalMobility(const TFigureCode* pSquares, int square) {
  uint8_t count = 0;
  for (const auto& [fileStep, rankStep] : g_abDiagonalSteps) {
    int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep;
    for (; IsOnBoard(file, rank); file += fileStep, rank += rankStep) {
      const TFigureCode code = pSquares[MakeSquare(file, rank)];
      if (code == EMPTY) {
        ++count;
        continue;
      }
      count += IsBlack(code);
      break;
    }
  }
  return count;
}

namespace {

// Both lines of the black king's neighbour within firstLine..lastLine.
bool HasUnattackedBlackKingNeighbourWithin(const TChessboard& position, int firstLine, int lastLine) {
  for (const auto& [fileStep, rankStep] : g_abKingSteps) {
    const int file = position.m_BlackKing.m_File + fileStep, rank = position.m_BlackKing.m_Rank + rankStep;
    const bool bInside = file >= firstLine && file <= lastLine && rank >= firstLine && rank <= lastLine;
    if (bInside && !position.IsSquareAttackedByWhite(file, rank)) return true;
  }
  return false;
}

}  // namespace

bool TChessboard::HasUnattackedBlackKingNeighbourOffEdge() const {
  return HasUnattackedBlackKingNeighbourWithin(*this, 1, 6);
}

bool TChessboard::HasUnattackedBlackKingNeighbourInCentre() const {
  return HasUnattackedBlackKingNeighbourWithin(*this, 2, 5);
}

bool TChessboard::IsFileAttackedByBlackAboveRank(int file, int rank) const {
  for (int r = LAST_BLACK_PAWN_RANK; r > rank; --r)
    if (IsSquareAttackedByBlack(file, r)) return true;
  return false;
}

bool TChessboard::IsBlackPawnNearFileAboveRank(int file, int rank) const {
  for (int f = std::max(0, file - 1); f <= std::min(7, file + 1); ++f)
    for (int r = rank + 1; r <= LAST_BLACK_PAWN_RANK; ++r)
      if (m_Board[MakeSquare(f, r)] == BLACK_PAWN) return true;
  return false;
}

TSquare TChessboard::FindUnattackedSquareNear(int a, int b) const {
  // Two squares on one line span no box: the lines beside it are taken in,
  // on the board's edge only the one inward.
  auto span = [](int lineA, int lineB, int onEdgeOf) {
    if (lineA != lineB) return std::pair{std::min(lineA, lineB), std::max(lineA, lineB)};
    if (onEdgeOf == 0) return std::pair{0, 1};
    if (onEdgeOf == 7) return std::pair{6, 7};
    return std::pair{lineA - 1, lineA + 1};
  };
  const auto [firstFile, lastFile] = span(FileOf(a), FileOf(b), FileOf(a));
  const auto [firstRank, lastRank] = span(RankOf(a), RankOf(b), RankOf(a));
  for (int file = firstFile; file <= lastFile; ++file)
    for (int rank = firstRank; rank <= lastRank; ++rank) {
      const int square = MakeSquare(file, rank);
      if (square != a && square != b && !IsSquareAttackedByBlack(file, rank)) return TSquare(square);
    }
  return NO_SQUARE;
}
