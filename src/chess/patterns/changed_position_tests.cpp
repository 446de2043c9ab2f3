// Questions about a position one move or one figure shift away from the
// present one: is a black bishop boxed in after a move, does White mate
// quickly once a figure stands elsewhere, and can a black figure go to a
// square without being won there. The record is saved whole and copied back
// on every path.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// Pawns on the first or eighth rank: no position a game can reach.
bool HasPawnOnBackRank(const TChessboard& position) {
  const TBitboard pawns = position.FiguresWithBits(WHITE, PAWN) | position.FiguresWithBits(BLACK, PAWN);
  return (pawns & (RankSquares(0) | RankSquares(7))) != 0;
}

}  // namespace

bool TChessboard::IsBlackBishopBoxedInAfterMove(TMove move, int file, int rank, uint8_t& counter, TSquareSet& guards) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return IsBlackBishopBoxedIn(file, rank, counter, guards,
                              {.kingCounts = true, .confinement = true, .pawnRuleOff = false, .officerFlag = 1});
}

bool TChessboard::HasQuickWhiteMateAfterShiftingFigure(int fromFile, int fromRank, int toFile, int toRank) {
  TChessboardRestorer restorer(this);
  const TSquare from = TSquare(MakeSquare(fromFile, fromRank)), to = TSquare(MakeSquare(toFile, toRank));
  if (from != to) {
    const TFigureCode figure = m_Board[from];
    TakeFigureOff(from);
    TakeFigureOff(to);
    PutFigureOn(figure, to);
    // A shift that leaves no position of a game, or Black in check, proves nothing.
    if (HasPawnOnBackRank(*this) || !TryRecalculateFromSquaresInChain(false) || m_BlackKingChecker != CHECKER_NONE)
      return false;
    m_HeurParams = ComputeHeurParams();
  }
  const bool bWhiteToMove = m_nMoves & 1;
  if (m_WhiteKingChecker == to && CanWhiteCaptureOnSquareSafely(toFile, toRank))
    return bWhiteToMove ? FindMateWithShortcutBelow5Plies()
                        : PlayBlackPassOnNextPly().FindMateWithShortcutBelow5Plies();
  if (bWhiteToMove) return HasMateWithinThreePliesCapped();
  if (m_BlackKingChecker != CHECKER_NONE) return false;
  return PlayBlackPassOnNextPly().HasMateWithinThreePliesCapped();
}

bool TChessboard::IsBlackFigureMoveToSquareSafe(int figure, int target) {
  const int fileStep = FileOf(target) - FileOf(figure), rankStep = RankOf(target) - RankOf(figure);
  if (IsBlackFigurePinnedForStep(FileOf(figure), RankOf(figure), fileStep, rankStep)) return false;
  uint8_t attackers[MAX_FIGURES_OF_A_SIDE];
  const int white = ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(target), RankOf(target), attackers) +
                    (SquareDistance(target, m_WhiteKing.Square()) == 1);
  if (white == 0) return true;
  const uint8_t blackCount =
      ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(target), RankOf(target), attackers);
  int defenders = blackCount;
  for (uint8_t i = 0; i < blackCount; ++i) defenders -= attackers[i] == figure;
  // The black king defends the square from beside it.
  return defenders + (SquareDistance(target, m_BlackKing.Square()) == 1) > 0;
}
