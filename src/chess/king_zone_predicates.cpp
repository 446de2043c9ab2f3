/*
 * Answers questions about the squares around the black king and about pawns heading for promotion.
 * Squares run from 0 to 63, eight to a rank, so black pawns move towards lower numbers. The
 * helpers check the board edge before indexing, which lets callers probe neighbouring files
 * freely. DoesWhiteKingStepFreeBlackPawn changes the board for a trial and restores it before
 * returning; the other methods are const.
 */
#include <algorithm>

#include "board/chessboard.h"
#include "board/geometry.h"
#include "search/search_data.h"

namespace {

constexpr int KingDistance(int fileA, int rankA, int fileB, int rankB) {
  return std::max(Distance(fileA - fileB), Distance(rankA - rankB));
}

bool HasFigureAt(const TChessboard& position, int file, int rank, TFigureCode figure) {
  return IsOnBoard(file, rank) && position.m_Board[MakeSquare(file, rank)] == figure;
}

// Calls test(file, rank) for the squares next to the black king.
template <typename Test>
bool AnyBlackKingNeighbour(const TChessboard& position, Test test) {
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int file = position.m_BlackKing.m_File + df, rank = position.m_BlackKing.m_Rank + dr;
      if ((df || dr) && IsOnBoard(file, rank) && test(file, rank)) return true;
    }
  return false;
}

}  // namespace

bool TChessboard::IsWhitePawnNextToBlackKing() const {
  return AnyBlackKingNeighbour(*this, [&](int file, int rank) { return HasFigureAt(*this, file, rank, WHITE_PAWN); });
}

bool TChessboard::IsProtectedWhitePawnNextToBlackKing() const {
  return AnyBlackKingNeighbour(*this, [&](int file, int rank) {
    // A pawn on rank 1 is skipped because no white pawn can stand below it to protect it.
    return rank >= 2 && HasFigureAt(*this, file, rank, WHITE_PAWN) &&
           (HasFigureAt(*this, file - 1, rank - 1, WHITE_PAWN) || HasFigureAt(*this, file + 1, rank - 1, WHITE_PAWN));
  });
}

bool TChessboard::IsBlackFigureNearBlackKing(uint8_t radius) const {
  // Radius 0 already covers the squares touching the king. With radius 1 and the king on file 7,
  // files 5 to 7 are scanned.
  const int reach = radius + 1;
  for (int file = std::max(0, m_BlackKing.m_File - reach); file <= std::min(7, m_BlackKing.m_File + reach); ++file)
    for (int rank = std::max(0, m_BlackKing.m_Rank - reach); rank <= std::min(7, m_BlackKing.m_Rank + reach); ++rank) {
      const TFigureCode figure = m_Board[MakeSquare(file, rank)];
      if (IsBlack(figure) && figure != BLACK_KING) return true;
    }
  return false;
}

bool TChessboard::IsWhiteKingBesideFileOnUpperRanks(int file, int rank) const {
  if (rank <= 4 || Distance(m_WhiteKing.m_File - file) != 1) return false;
  // For e6 the king must stand on d7 or f7; for e7 or e8 either of the top two ranks will do.
  return rank == 5 ? m_WhiteKing.m_Rank == 6 : m_WhiteKing.m_Rank >= 6;
}

bool TChessboard::IsBlackKingNearOwnAdvancedPawn() const {
  if (m_BlackKing.m_Rank >= 4) return false;
  for (int square = 0; square < 24; ++square) {
    if (m_Board[square] != BLACK_PAWN) continue;
    const int file = FileOf(square), rank = RankOf(square);
    const int distance = KingDistance(file, rank, m_BlackKing.m_File, m_BlackKing.m_Rank);
    if (distance == 1) return true;
    // At distance 2 a pawn must be one step from promotion, and either covered by Black or not
    // attacked by White.
    if (distance == 2 && rank == 1 && (IsSquareAttackedByBlack(file, rank) || !IsSquareAttackedByWhite(file, rank)))
      return true;
  }
  return false;
}

uint8_t TChessboard::CountBlackPawnsAheadOfSquare(int file, int rank) const {
  int count = 0;
  for (int ahead = rank + 1; ahead <= 6; ++ahead) {
    count += HasFigureAt(*this, file, ahead, BLACK_PAWN);
    // A black pawn strikes one rank down, so on a side file at rank + 1 it hits only the rank
    // being left. From rank 3, the own file counts on ranks 4 to 6, side files on 5 and 6.
    if (ahead >= rank + 2)
      count += HasFigureAt(*this, file - 1, ahead, BLACK_PAWN) + HasFigureAt(*this, file + 1, ahead, BLACK_PAWN);
  }
  return static_cast<uint8_t>(count);
}

bool TChessboard::IsBlackPawnAheadOnNearFiles(int file, int rank) const {
  for (int ahead = rank + 1; ahead <= 6; ++ahead)
    for (int near = file - 1; near <= file + 1; ++near)
      if (HasFigureAt(*this, near, ahead, BLACK_PAWN)) return true;
  return false;
}

bool TChessboard::DoesWhiteKingStepFreeBlackPawn(int square) {
  const int king = m_WhiteKing.Square();
  auto isOpen = [&](int below) { return m_Board[below] == EMPTY || below == king; };
  // Squares 8 to 23 are ranks 1 and 2. From rank 1 twoBelow is negative, and the thirdRank tests
  // keep it from being used as an index.
  for (int pawn = 8; pawn < 24; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN) continue;
    const int below = pawn - 8, twoBelow = pawn - 16;
    const bool thirdRank = RankOf(pawn) == 2;
    if (!isOpen(below) || (thirdRank && !isOpen(twoBelow))) continue;
    bool held;
    // With the king already on the square no step is tried. He is lifted for one look along the
    // rays, and the later test with him in place shows whether he shuts the line that would hold
    // the pawn.
    if (square == king) {
      // Lines through the king's own square count.
      const TFigureCode saved = m_Board[square];
      m_Board[square] = EMPTY;
      held = IsSquareAttackedByWhiteByRays(FileOf(below), RankOf(below));
      m_Board[square] = saved;
    } else {
      held = IsSquareAttackedByWhite(FileOf(below), RankOf(below));
    }
    if (!held) continue;

    // The king's place is kept on the board and in m_WhiteKing, so both change together. The
    // checker belongs to his old square and is cleared for the trial.
    const TKingSquare kingSquare = m_WhiteKing;
    const TFigureCode onTarget = m_Board[square];
    const uint8_t checker = m_WhiteKingChecker;
    if (square != king) {
      m_Board[king] = EMPTY;
      m_Board[square] = WHITE_KING;
      m_WhiteKing = {static_cast<int8_t>(FileOf(square)), static_cast<int8_t>(RankOf(square))};
      m_WhiteKingChecker = CHECKER_NONE;
    }
    const bool freed = !IsSquareAttackedByWhite(FileOf(below), RankOf(below)) &&
                       (!thirdRank || (!IsSquareAttackedByWhite(FileOf(twoBelow), RankOf(twoBelow)) &&
                                       !CanWhiteGuardSquareInOneMove2(FileOf(twoBelow), RankOf(twoBelow), 0)));
    if (square != king) {
      m_Board[square] = onTarget;
      m_Board[king] = WHITE_KING;
      m_WhiteKing = kingSquare;
      m_WhiteKingChecker = checker;
    }
    if (freed) return true;
  }
  return false;
}

bool TChessboard::HasTrackedPawnFreePathToEighthRank(int square) const {
  if (!m_pSearchData) return false;
  const TSquareSet& tracked = m_pSearchData->m_SeaSnakeSquares;
  for (int i = 0; i < tracked.m_nCount; ++i) {
    const TSquare now = TraceFigureFromRoot(tracked.m_aSquares[i]);
    if (now == NO_SQUARE || Distance(FileOf(now) - FileOf(square)) > 1) continue;
    const int file = FileOf(now);
    bool free = true;
    // From rank 4 the way is ranks 5 to 7. A figure already on rank 7 has nothing left to test and
    // counts as free.
    for (int rank = RankOf(now) + 1; rank <= 7 && free; ++rank) {
      const TFigureCode figure = m_Board[MakeSquare(file, rank)];
      free = figure == EMPTY || figure == WHITE_KING;
      // Beside the first square of the way a black pawn does not stop it.
      if (free && rank > RankOf(now) + 1)
        free = !HasFigureAt(*this, file - 1, rank, BLACK_PAWN) && !HasFigureAt(*this, file + 1, rank, BLACK_PAWN);
    }
    if (free) return true;
  }
  return false;
}

bool TChessboard::IsLastMovedBlackFigurePromoted() const {
  const int from = m_LastMove.m_From;
  if (from >= 8) return false;
  // Going back two plies at a time stays with the same side's moves. The latest arrival on the
  // square decides, and the board before it shows whether a pawn made that move.
  for (const TChessboard* position = m_pParent ? m_pParent->m_pParent : nullptr; position && position->m_pParent;
       position = position->m_pParent->m_pParent) {
    if (position->m_LastMove.m_To == from) return position->m_pParent->m_Board[position->m_LastMove.m_From] == BLACK_PAWN;
  }
  return false;
}

TSquare TChessboard::FindFirstBlackFigureOnLongDiagonal(int square) const {
  const bool mainDiagonal = FileOf(square) == RankOf(square);
  for (int index = 0; index < 8; ++index) {
    // Index 3 gives 27 (d4) or 28 (e4). A square off the a1-h8 diagonal selects h1-a8, so callers
    // must pass one on a long diagonal.
    const int diagonalSquare = mainDiagonal ? 9 * index : 7 + 7 * index;
    if (IsBlack(m_Board[diagonalSquare])) return static_cast<TSquare>(diagonalSquare);
  }
  return NO_SQUARE;
}
