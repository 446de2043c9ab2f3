// What White's figures can still do around the black king or a promotion
// square: whether a figure alone guards a square next to the black king,
// whether a figure moving like a queen reaches the black queen or a square
// Black cannot take it on, and whether White still guards Black's promotion
// square once a figure is gone.

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/geometry.h"
#include "platform/scoped_value.h"

bool TChessboard::IsWhiteFigureSoleGuardNextToBlackKing(int file, int rank) {
  TSquareSet guarded;
  return CollectBlackKingZoneSquaresGuardedOnlyBy(MakeSquare(file, rank), guarded) > 0;
}

// Black cannot take the figure from `from` on the square: no black figure
// but the king takes it, and the king is out of reach or the square has a
// second white guard (an x-ray behind the figure included).
bool TChessboard::IsSafeQueenLanding(int from, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  {
    TEmptiedSquare lifted(*this, from);
    uint8_t taker;
    if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker)) return false;
  }
  if (SquareDistance(m_BlackKing.Square(), square) >= 2) return true;
  uint8_t guards[32];
  return ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, guards) > 1;
}

bool TChessboard::HasWhiteQueenSafeMoveFromSquare(int square) {
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (!fileStep && !rankStep) continue;
      int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep;
      if (!IsOnBoard(file, rank) || IsFigurePinnedForMove<WHITE>(square, MakeSquare(file, rank))) continue;
      for (; IsOnBoard(file, rank); file += fileStep, rank += rankStep) {
        const int target = MakeSquare(file, rank);
        const TFigureCode code = m_Board[target];
        if (code == BLACK_QUEEN) return true;
        if (IsWhite(code)) break;
        if (IsSafeQueenLanding(square, target)) return true;
        if (code != EMPTY) break;
      }
    }
  return false;
}

bool TChessboard::DoesWhiteGuardPromotionSquareWithoutFigure(int file, int figureSquare) {
  TLiftedFigure lifted(*this, TSquare(figureSquare));
  // The guard is asked of the position as it stands, not of a check it may be in.
  TScopedValue<uint8_t, uint8_t> noCheck(m_WhiteKingChecker, CHECKER_NONE);
  const int promotion = MakeSquare(file, 0);
  if (SquareDistance(m_WhiteKing.Square(), promotion) <= 1) {
    TLiftedFigure king(*this, m_WhiteKing.Square());
    if (!IsSquareAttackedByBlack(file, 0)) return true;
  }
  uint8_t guard;
  return FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, 0, guard);
}
