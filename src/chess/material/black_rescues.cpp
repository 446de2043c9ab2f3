// What Black can do for its figure on a square or against a white figure on
// one: rescue the figure by moving it or guarding it where White cannot take
// at once, win a white officer with a black figure, take on a square with a
// queen or rook that White cannot take back.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

// White cannot take the figure on its landing square at once: no white figure
// but the king attacks the square once the mover has left its own, and the
// white king beside it only while Black defends it.
bool TChessboard::IsSafeBlackLanding(const TMove& move) {
  const int to = move.m_To;
  TLiftedFigure lifted(*this, move.m_From);
  uint8_t attacker;
  if (FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(to), RankOf(to), attacker)) return false;
  return SquareDistance(m_WhiteKing.Square(), to) != 1 || IsSquareAttackedByBlack(FileOf(to), RankOf(to));
}

// The figure on the square steps away, or another one guards it; a pawn on
// the square is never moved. In square order of the moving figure.
template <bool bList>
uint8_t TChessboard::CollectBlackRescueMoves(int file, int rank, TMove* pMoves) {
  const int target = MakeSquare(file, rank);
  uint8_t count = 0;
  for (TBitboard figures = FiguresOf(BLACK); figures;) {
    const int square = PopLowestSquare(figures);
    TMove moves[MAX_FIGURE_GUARD_MOVES];
    uint8_t found = 0;
    if (square == target) {
      if (m_Board[square] != BLACK_PAWN) found = FilterLegalBlackMoves(moves, GenerateBlackFigureMoves(square, moves));
    } else if (MayFigureGuardDespitePin<BLACK>(square)) {
      found = GenerateBlackFigureMovesGuardingSquare(square, target, moves);
    }
    for (int i = 0; i < found; ++i) {
      if (!IsSafeBlackLanding(moves[i])) continue;
      if constexpr (!bList) return 1;
      if (count < MAX_SIDE_GUARD_MOVES) pMoves[count++] = moves[i];
    }
  }
  return count;
}

bool TChessboard::CanBlackRescueFigureOnSquare(int file, int rank) {
  return CollectBlackRescueMoves<false>(file, rank, nullptr) != 0;
}

uint8_t TChessboard::ListBlackRescueMoves(int file, int rank, TMove* pMoves) {
  return CollectBlackRescueMoves<true>(file, rank, pMoves);
}

bool TChessboard::DoesBlackFigureWinWhiteOfficer(int square) {
  const TFigureCode attacker = m_Board[square];
  if (!IsBlack(attacker) || attacker == BLACK_KING || attacker == BLACK_PAWN) return false;
  TBitboard targets;
  switch (KindOf(attacker)) {
    case KNIGHT: targets = g_abbKnightAttacks[square]; break;
    case BISHOP: targets = BishopAttacks(square, m_bbOccupied); break;
    case ROOK: targets = RookAttacks(square, m_bbOccupied); break;
    default: targets = QueenAttacks(square, m_bbOccupied);
  }
  targets &= FiguresOf(WHITE) & ~FiguresWithBits(WHITE, PAWN) & ~SquareBit(m_WhiteKing.Square());
  for (; targets;) {
    const int target = PopLowestSquare(targets);
    if (IsFigurePinnedForMove<BLACK>(square, target)) continue;
    // A dearer figure is won whatever White retakes with; any other one only
    // when White cannot take back.
    if (FigureValue(m_Board[target]) > FigureValue(attacker) ||
        !CanWhiteTakeOnSquareWithFigureLifted(FileOf(target), RankOf(target), square))
      return true;
  }
  return false;
}

bool TChessboard::DoesBlackFigureWinWhiteOfficerAfterMove(int square, const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return DoesBlackFigureWinWhiteOfficer(square);
}

namespace {

template <bool bRooksToo>
bool CanBlackHeavyFigureTakeOnSquareSafely(TChessboard& position, int target) {
  if (position.m_BlackKingChecker != CHECKER_NONE && position.m_BlackKingChecker != target) return false;
  const auto takesSafely = [&](TBitboard attackers) {
    for (; attackers;) {
      const int square = PopLowestSquare(attackers);
      if (position.IsPathEmpty(square, target) && !position.IsFigurePinnedForMove<BLACK>(square, target) &&
          !position.CanWhiteTakeOnSquareWithFigureLifted(FileOf(target), RankOf(target), square))
        return true;
    }
    return false;
  };
  const TBitboard queens = position.FiguresWithBits(BLACK, QUEEN) & (BishopLines(target) | RookLines(target));
  if (position.m_aFigureCounts[FC_BLACK_QUEENS] && takesSafely(queens)) return true;
  if constexpr (!bRooksToo) return false;
  const TBitboard rooks =
      position.FiguresWithBits(BLACK, ROOK) & ~position.FiguresWithBits(BLACK, BISHOP) & RookLines(target);
  return position.m_aFigureCounts[FC_BLACK_ROOKS] && takesSafely(rooks);
}

}  // namespace

bool TChessboard::CanBlackQueenOrRookTakeOnSquareSafely(int square) {
  return CanBlackHeavyFigureTakeOnSquareSafely<true>(*this, square);
}

bool TChessboard::CanBlackQueenTakeOnSquareSafely(int square) {
  return CanBlackHeavyFigureTakeOnSquareSafely<false>(*this, square);
}
