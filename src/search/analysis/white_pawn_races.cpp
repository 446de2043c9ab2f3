// White pawn promotion races: whether a white pawn runs through to promote
// past the black king (the rule of the square), a lone black bishop, black
// knights, blockers and black pawns that could take it; and the pawn tests
// of the node analysis built on that.

#include <algorithm>

#include "board/chessboard.h"
#include "board/geometry.h"
#include "board/material.h"
#include "search/analysis/analysis_utilities.h"

namespace {

constexpr int PROMOTION_RANK = 7;

bool IsBlackToMove(const TChessboard& position) { return !(position.m_nMoves & 1); }

TSquare FindFirstOf(const TChessboard& position, TFigureCode code) {
  for (int square = 0; square < 64; ++square)
    if (position.m_Board[square] == code) return TSquare(square);
  return NO_SQUARE;
}

// The way from the rank above the pawn to the eighth: no black figure or
// white pawn on the file, no black pawn beside it on the ranks passed.
bool IsWhitePawnPathFree(const TChessboard& position, int file, int rank) {
  for (int r = rank + 1; r <= PROMOTION_RANK; ++r) {
    const TFigureCode code = position.m_Board[MakeSquare(file, r)];
    if (IsBlack(code) || code == WHITE_PAWN) return false;
    for (int f : {file - 1, file + 1})
      if (IsOnBoard(f, r) && position.m_Board[MakeSquare(f, r)] == BLACK_PAWN) return false;
  }
  return true;
}

// The black king's distance to the promotion square of the file.
int BlackKingDistanceToPromotion(const TChessboard& position, int file) {
  return std::max(LineDistance(position.m_BlackKing.m_File, file), PROMOTION_RANK - position.m_BlackKing.m_Rank);
}

}  // namespace

bool TChessboard::IsWhitePawnFreeToPromote(int file, int rank) {
  if (CountBlackOfficers(*this) > 0) {
    if (CountBlackOfficers(*this) != 1 || !m_aFigureCounts[FC_BLACK_BISHOPS]) return false;
    if (CanBlackBishopStopWhitePawn(FindFirstOf(*this, BLACK_BISHOP), file, rank)) return false;
  }
  if (BlackKingDistanceToPromotion(*this, file) <= PROMOTION_RANK - rank) {
    if (LineDistance(m_BlackKing.m_File, file) <= 1) return false;
    TSquareList64 region;
    CollectBlackKingRegion(region);
    for (int i = 0; i < region.m_nCount; ++i)
      if (FileOf(region.m_aSquares[i]) == file) return false;
  }
  return IsWhitePawnPathFree(*this, file, rank);
}

bool TChessboard::CanBlackBishopStopWhitePawn(int bishop, int file, int rank) {
  const int pawn = MakeSquare(file, rank);
  const int promotion = MakeSquare(file, PROMOTION_RANK);
  if (!IsBlackToMove(*this)) {
    // The pawn escapes the bishop by taking what Black leaves unguarded in front of it.
    for (int f : {file - 1, file + 1}) {
      if (!IsOnBoard(f, rank + 1)) continue;
      const int capture = MakeSquare(f, rank + 1);
      if (IsBlack(m_Board[capture]) && !IsFigurePinnedForMove<WHITE>(pawn, capture) &&
          !IsSquareAttackedByBlack(f, rank + 1))
        return false;
    }
    if (rank == 6) {
      if (m_Board[promotion] != EMPTY || IsSquareAttackedByBlack(file, PROMOTION_RANK)) return true;
      if (!ShareDiagonal(bishop, promotion) || (Between(bishop, promotion) & m_bbOccupied)) return false;
      return !IsFigurePinnedForMove<BLACK>(bishop, promotion);
    }
    if (rank == 5) {
      if (m_Board[promotion] != EMPTY || m_Board[promotion - 8] != EMPTY) return true;
      if (IsSquareAttackedByBlackExceptKing(file, PROMOTION_RANK)) return true;
      if (SquareDistance(m_BlackKing.Square(), promotion) == 1 && !IsSquareAttackedByWhite(file, PROMOTION_RANK))
        return true;
      return CanAnyBlackFigureGuardSquare(file, PROMOTION_RANK);
    }
  }
  if (FileOf(bishop) == file && RankOf(bishop) > rank) return true;
  // The bishop heads for the promotion square when it has the bishop's
  // colour, else for the square in front of it on the seventh rank.
  const int target = SquareColour(promotion) == SquareColour(bishop) ? promotion : promotion - 8;
  int moves = 0;
  if (target != bishop) {
    int8_t distances[64];
    std::fill(std::begin(distances), std::end(distances), int8_t(-1));
    distances[target] = 0;
    TSquareList64 frontier;
    frontier.AddUnique(TSquare(target));
    BuildBishopDistanceMap(distances, frontier, bishop);
    moves = distances[bishop] < 0 ? 255 : distances[bishop];
  }
  return moves <= RankOf(target) - rank + (IsBlackToMove(*this) ? 1 : 0);
}

void TChessboard::BuildBishopDistanceMap(int8_t* pDistances, TSquareList64& frontier, int bishop) const {
  while (frontier.m_nCount && pDistances[bishop] < 0) {
    TSquareList64 next;
    for (int i = 0; i < frontier.m_nCount; ++i) {
      const int from = frontier.m_aSquares[i];
      for (int fileStep : {-1, 1})
        for (int rankStep : {-1, 1})
          for (int file = FileOf(from) + fileStep, rank = RankOf(from) + rankStep; IsOnBoard(file, rank);
               file += fileStep, rank += rankStep) {
            const int square = MakeSquare(file, rank);
            // The bishop's own square ends the walk; it is reached, not passed.
            if (square != bishop && m_Board[square] != EMPTY) break;
            if (pDistances[square] < 0) {
              pDistances[square] = int8_t(pDistances[from] + 1);
              if (square != bishop) next.AddUnique(TSquare(square));
            }
            if (square == bishop) break;
          }
    }
    frontier = next;
  }
}
