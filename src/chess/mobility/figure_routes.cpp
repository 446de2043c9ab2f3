// Routes of single figures over several moves: how many diagonal moves a
// black figure needs to reach each square over squares White cannot take
// it on, whether a black knight catches a running white pawn, the inner
// squares of the board that figures of one kind stand on, and the length of
// a king's shortest walk over a set of allowed squares.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

uint8_t TChessboard::FillSafeDiagonalDistanceMap(uint8_t* pDistances, TSquareList64& frontier, int target) {
  constexpr int8_t steps[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
  const int whiteKing = m_WhiteKing.Square();
  // A square beside the white king is safe only while Black defends it.
  const auto isSafe = [&](int square) {
    if (CanWhiteTakeOnSquare(square)) return false;
    if (SquareDistance(whiteKing, square) != 1) return true;
    TEmptiedSquare lifted(*this, target);
    return IsSquareAttackedByBlack(FileOf(square), RankOf(square));
  };
  while (frontier.m_nCount) {
    TSquareList64 next;
    for (int i = 0; i < frontier.m_nCount; ++i) {
      const int from = frontier.m_aSquares[i];
      for (const auto& step : steps)
        for (int file = FileOf(from) + step[0], rank = RankOf(from) + step[1]; IsOnBoard(file, rank);
             file += step[0], rank += step[1]) {
          const int square = MakeSquare(file, rank);
          const TFigureCode code = m_Board[square];
          if (IsBlack(code) && square != target) break;
          if (pDistances[square] == 255) {
            pDistances[square] = pDistances[from] + 1;
            if (square == target || isSafe(square)) next.AddUnique(TSquare(square));
          }
          if (code != EMPTY && code != WHITE_KING) break;
        }
    }
    frontier = next;
  }
  return 0;
}

namespace {

// The knight on `square` stands in the pawn's way: by its file distance to
// the pawn and its rank against the pawn's.
bool DoesKnightSquareStopPawn(int square, int pawnFile, int pawnRank) {
  const int rank = RankOf(square);
  switch (LineDistance(FileOf(square), pawnFile)) {
    case 0: return rank >= pawnRank;
    case 1:
      switch (pawnRank) {
        case 4: return rank == 3 || rank == 4 || rank == 7;
        case 5: return rank == 4 || rank == 5;
        case 6: return rank == 5;
        default: return rank >= pawnRank - 1 && rank != pawnRank + 1;
      }
    case 2: return pawnRank == 6 ? rank == 6 : rank >= pawnRank;
    default: return false;
  }
}

}  // namespace

bool TChessboard::CanBlackKnightCatchWhitePawn(int knight, int pawnFile, int pawnRank) {
  return knight != MakeSquare(pawnFile, pawnRank) && CanBlackKnightCatchWhitePawnFrom(knight, pawnFile, pawnRank, NO_SQUARE);
}

// Each jump goes no farther from the pawn and lands where White cannot take
// the knight for nothing; the pawn runs one rank per jump.
bool TChessboard::CanBlackKnightCatchWhitePawnFrom(int knight, int pawnFile, int pawnRank, int previous) {
  const int pawn = MakeSquare(pawnFile, pawnRank);
  for (TBitboard jumps = g_abbKnightAttacks[knight] & ~FiguresOf(BLACK); jumps;) {
    const int landing = PopLowestSquare(jumps);
    if (landing == previous || SquareDistance(landing, pawn) > SquareDistance(knight, pawn)) continue;
    if (IsSquareAttackedByWhite(FileOf(landing), RankOf(landing))) {
      TEmptiedSquare lifted(*this, knight);
      if (!IsSquareAttackedByBlack(FileOf(landing), RankOf(landing))) continue;
    }
    if (DoesKnightSquareStopPawn(landing, pawnFile, pawnRank)) return true;
    if (pawnRank < 7 && CanBlackKnightCatchWhitePawnFrom(landing, pawnFile, pawnRank + 1, knight)) return true;
  }
  return false;
}

void TChessboard::CollectInnerSquaresOfFigure(TSquareList64& squares, TFigureCode figure) const {
  constexpr TBitboard inner = 0x007E7E7E7E7E7E00ULL;  // b2 to g7
  for (int square = 0; square < 64; ++square)
    if (HasSquare(inner, square) && m_Board[square] == figure) squares.AddUnique(TSquare(square));
}

uint8_t TChessboard::FindKingRouteLength(int fromFile, int fromRank, int toFile, int toRank, TBitboard allowed) const {
  const int target = MakeSquare(toFile, toRank);
  TBitboard reached = SquareBit(MakeSquare(fromFile, fromRank));
  if (reached & SquareBit(target)) return 0;
  TBitboard frontier = reached;
  for (uint8_t steps = 1; frontier; ++steps) {
    TBitboard next = 0;
    for (TBitboard remaining = frontier; remaining;) next |= g_abbKingAttacks[PopLowestSquare(remaining)];
    frontier = next & allowed & ~reached;
    if (frontier & SquareBit(target)) return steps;
    reached |= frontier;
  }
  return KING_ROUTE_NONE;
}
