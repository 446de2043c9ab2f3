// The black figure that holds up an advanced white pawn: it covers the square
// the pawn needs while every other way forward is closed. The screening and
// the pattern evaluator try to deflect such a guard.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "board/types.h"

namespace {

bool IsBlackFigureGuardingPawn(TChessboard& position, int guard, int pawn);

// The figure on the guard square attacks the target with the pawn lifted.
bool DoesGuardCoverWithPawnLifted(TChessboard& position, int guard, int target, int pawn) {
  TLiftedFigure lifted(position, static_cast<TSquare>(pawn));
  return position.IsSquareAttackedByFigureAt(target, guard);
}

bool IsBlackFigureOn(const TChessboard& position, int file, int rank) {
  return IsOnBoard(file, rank) && IsBlack(position.m_Board[MakeSquare(file, rank)]);
}

}  // namespace

bool TChessboard::IsBlackFigureGuardingWhitePawnPath(int guard) {
  if (m_aFigureCounts[FC_WHITE_PAWNS] == 0) return false;
  for (int pawn = 40; pawn < 56; ++pawn)
    if (m_Board[pawn] == WHITE_PAWN && IsBlackFigureGuardingPawn(*this, guard, pawn)) return true;
  return false;
}

namespace {

// The guard test for one white pawn.
bool IsBlackFigureGuardingPawn(TChessboard& position, int guard, int pawn) {
  const int file = FileOf(pawn), ahead = RankOf(pawn) + 1, push = pawn + 8;
  auto canCapture = [&](int side) {
    return IsBlackFigureOn(position, file + side, ahead) && !position.IsFigurePinnedForMove<WHITE>(pawn, push + side);
  };
  if (!canCapture(-1) && !canCapture(+1)) {
    // The pawn can only go straight on: the guard covers its next square, or
    // from the sixth rank the one after it.
    if (position.m_Board[push] != EMPTY) return false;
    if (DoesGuardCoverWithPawnLifted(position, guard, push, pawn)) return true;
    return pawn < 48 && position.m_Board[push + 8] == EMPTY &&
           DoesGuardCoverWithPawnLifted(position, guard, push + 8, pawn);
  }
  // Capture mode: the guard covers one capture square while Black takes back
  // on the other and on the push square (or the push is blocked).
  auto closed = [&](int target, bool bOnBoard) {
    return !bOnBoard || !IsBlack(position.m_Board[target]) ||
           position.CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(target), RankOf(target), pawn);
  };
  const bool pushClosed =
      position.m_Board[push] != EMPTY || position.CanBlackCaptureOnSquareAfterLiftingFigure(file, ahead, pawn);
  for (int side : {-1, +1}) {
    const int target = push + side;
    if (!IsBlackFigureOn(position, file + side, ahead) || guard == target) continue;
    if (!DoesGuardCoverWithPawnLifted(position, guard, target, pawn)) continue;
    const int other = push - side;
    if (closed(other, IsOnBoard(file - side, ahead)) && pushClosed) return true;
  }
  return false;
}

}  // namespace

TSquare TChessboard::FindBlackGuardOfWhitePawnPath() {
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    if (!IsBlack(figure) || (figure & (BISHOP | ROOK | KNIGHT)) == 0) continue;
    if (IsBlackFigureGuardingWhitePawnPath(square)) return static_cast<TSquare>(square);
  }
  return NO_SQUARE;
}

bool TChessboard::HasPawnOrWhiteKingInFileBandAboveRank(int file, int rank) const {
  for (int band = file - 1; band <= file + 1; ++band) {
    if (!IsOnBoard(band, 0)) continue;
    for (int above = rank + 1; above <= 6; ++above) {
      const TFigureCode figure = m_Board[MakeSquare(band, above)];
      if (figure == WHITE_KING || figure == WHITE_PAWN || figure == BLACK_PAWN) return true;
    }
  }
  return false;
}
