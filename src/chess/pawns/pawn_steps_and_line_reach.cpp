// What a black pawn's step is worth, how hard a line is to clear, whether a
// white rook or queen reaches a square in two moves, and whether a white
// figure alone keeps the black king from a flight square. The pattern
// evaluator and the shallow tests weigh pawn races and king hunts with them.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

bool IsWhitePawnStuck(const TChessboard& position, int square);
template <bool bViaFile>
bool CanWhiteFigureReachSquareInTwoMoves(TChessboard& position, int target, int figureSquare);
bool CanWhiteFigureClearOwnLine(TChessboard& position, int target, int figureSquare);

constexpr TChessboard::TBlackPawnStep NO_STEP{false, 0};
// A step White cannot answer by a capture: a queen for a pawn.
constexpr TChessboard::TBlackPawnStep FREE_PROMOTION{true, 8};

// Squares of a rank or file picture in which the two-move reach is told once:
// (x, y) is (file, rank) for the reach along a file, (rank, file) along a rank.
template <bool bViaFile>
constexpr int LineSquare(int x, int y) {
  return bViaFile ? MakeSquare(x, y) : MakeSquare(y, x);
}

}  // namespace

TChessboard::TBlackPawnStep TChessboard::EvaluateBlackPawnStep(int pawnFile, int pawnRank, int targetFile, int targetRank) {
  const int pawn = MakeSquare(pawnFile, pawnRank), target = MakeSquare(targetFile, targetRank);
  // In check only the step that takes the checker counts.
  if (m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != target) return NO_STEP;
  if (IsFigurePinnedForMove<BLACK>(pawn, target)) return NO_STEP;
  TEmptiedSquare lifted(*this, pawn);
  uint8_t whiteTaker = 0;
  const bool byFigure = FindWhiteAttackerOfSquare<NoKing, SkipPinned>(targetFile, targetRank, whiteTaker);
  const bool byKing = SquareDistance(m_WhiteKing.Square(), target) == 1;
  if (!byFigure && (!byKing || IsSquareAttackedByBlack(targetFile, targetRank))) return FREE_PROMOTION;
  uint8_t defenders[32];
  const uint8_t defenderCount = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(targetFile, targetRank, defenders);
  const bool blackKingDefends = SquareDistance(m_BlackKing.Square(), target) == 1;
  if (byFigure + byKing == 1) {
    if (!defenderCount && !blackKingDefends) return NO_STEP;
    if (byKing) return FREE_PROMOTION;
    return {true, uint8_t(FigureValue(m_Board[whiteTaker]) - 1)};
  }
  // Two white takers: the exchange pays only when White's first taker is
  // worth more than Black's cheapest recapturer.
  if (!defenderCount) return NO_STEP;
  const int whiteValue = FigureValue(m_Board[whiteTaker]);
  const int blackValue = FigureValue(m_Board[PickLeastValuableFigure(defenderCount, defenders)]);
  if (whiteValue <= blackValue) return NO_STEP;
  return {true, uint8_t(whiteValue - blackValue - 1)};
}

// A blocker Black holds, or a white pawn that cannot get out of the way,
// costs a whole manoeuvre; any other figure a single move.
uint8_t TChessboard::CountLineObstructionCost(int fromFile, int fromRank, int toFile, int toRank) const {
  constexpr uint8_t STUCK = 8, LOOSE = 1;
  uint8_t cost = 0;
  int file = fromFile, rank = fromRank;
  for (;;) {
    file += Sign(toFile - file);
    rank += Sign(toRank - rank);
    if (file == toFile && rank == toRank) return cost;
    const int square = MakeSquare(file, rank);
    const TFigureCode figure = m_Board[square];
    if (figure == EMPTY) continue;
    if (IsBlack(figure)) cost += IsSquareAttackedByBlack(file, rank) ? STUCK : LOOSE;
    else cost += figure == WHITE_PAWN && IsWhitePawnStuck(*this, square) ? STUCK : LOOSE;
  }
}

namespace {

// Steps of the black pawn tests and the two-move reach.
// A black figure in front of the pawn and nothing black to take.
bool IsWhitePawnStuck(const TChessboard& position, int square) {
  return RankOf(square) < 7 && IsBlack(position.m_Board[square + 8]) &&
         !(g_abbPawnAttacks[ColourIndex(WHITE)][square] & position.FiguresOf(BLACK));
}

}  // namespace

bool TChessboard::CanWhiteFigureReachSquareViaFile(int targetFile, int targetRank, int figureSquare) {
  return CanWhiteFigureReachSquareInTwoMoves<true>(*this, MakeSquare(targetFile, targetRank), figureSquare);
}

bool TChessboard::CanWhiteFigureReachSquareViaRank(int targetFile, int targetRank, int figureSquare) {
  return CanWhiteFigureReachSquareInTwoMoves<false>(*this, MakeSquare(targetFile, targetRank), figureSquare);
}

namespace {

// The last move runs along the target's line (its file, or its rank); only a
// rook or queen makes it, and only a queen comes to that line diagonally.
template <bool bViaFile>
bool CanWhiteFigureReachSquareInTwoMoves(TChessboard& position, int target, int figureSquare) {
  const TFigureCode figure = position.m_Board[figureSquare];
  if (!IsRookOrQueenOf(WHITE, figure)) return false;
  const int line = bViaFile ? FileOf(target) : RankOf(target);
  const int figureX = bViaFile ? FileOf(figureSquare) : RankOf(figureSquare);
  const int figureY = bViaFile ? RankOf(figureSquare) : FileOf(figureSquare);
  if (figureX == line) return CanWhiteFigureClearOwnLine(position, target, figureSquare);
  // A corner on the target's line: the first move goes there, the second on to the target.
  auto viaCorner = [&](int corner, bool bKingGuards) {
    if (IsWhite(position.m_Board[corner]) || !position.IsPathEmpty(figureSquare, corner) ||
        !position.IsPathEmpty(corner, target))
      return false;
    if (position.IsFigurePinnedForMove<WHITE>(figureSquare, corner)) return false;
    uint8_t guard;
    return bKingGuards ? !position.FindBlackAttackerOfSquare<King, SkipPinned>(FileOf(corner), RankOf(corner), guard)
                       : !position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(corner), RankOf(corner), guard);
  };
  if (viaCorner(LineSquare<bViaFile>(line, figureY), false)) return true;
  if (!IsBishopOrQueenOf(WHITE, figure)) return false;
  const int u = std::abs(figureX - line);
  if (figureY + u < 8 && viaCorner(LineSquare<bViaFile>(line, figureY + u), true)) return true;
  return figureY - u >= 0 && viaCorner(LineSquare<bViaFile>(line, figureY - u), true);
}

// The figure already stands on the target's line with exactly one figure in
// between: one of White's own steps aside, a black one is taken when it is
// not defended and the figure may leave for it.
bool CanWhiteFigureClearOwnLine(TChessboard& position, int target, int figureSquare) {
  const TBitboard between = Between(target, figureSquare) & position.m_bbOccupied;
  if (CountSquares(between) != 1) return false;
  const int blocker = LowestSquare(between);
  if (IsWhite(position.m_Board[blocker])) return true;
  if (position.IsFigurePinnedForMove<WHITE>(figureSquare, target)) return false;
  uint8_t defender;
  return !position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(blocker), RankOf(blocker), defender);
}

}  // namespace

uint8_t TChessboard::FindBlackKingFlightGuardedOnlyBy(int figureSquare, TSquareSet& found) {
  TSquareSet guardedOnlyBy;
  CollectBlackKingZoneSquaresGuardedOnlyBy(figureSquare, guardedOnlyBy);
  found.Clear();
  for (int i = 0; i < guardedOnlyBy.m_nCount; ++i)
    if (!IsBlack(m_Board[guardedOnlyBy.m_aSquares[i]])) {
      found.AddUnique(guardedOnlyBy.m_aSquares[i]);
      return 1;
    }
  return 0;
}

bool TChessboard::IsSoleWhiteGuardOfBlackKingFlight(int file, int rank) {
  TSquareSet found;
  return FindBlackKingFlightGuardedOnlyBy(MakeSquare(file, rank), found) == 1;
}
