// Batteries: a white rook, bishop or queen behind a single white figure on a
// line to a target square, where the front figure can step off the line and
// open the rear figure's attack. With White in check, a battery is a way of
// parrying the check (the king stepping off, or a figure taking the checker)
// that opens such a line. The safe form also wants the rear figure to survive
// Black's next move.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

template <bool bSafe>
bool HasBatteryParryingCheck(TChessboard& position, int target);

// The kind bits by which a line figure on `square` aims at `target`: ROOK on a
// rank or file, BISHOP on a diagonal, 0 off every line (or on the target).
uint8_t LineKind(int square, int target) {
  if (square == target || !ShareLine(square, target)) return 0;
  return ShareRankOrFile(square, target) ? ROOK : BISHOP;
}

// Steps of the battery tests.
bool CanBlackTakeRearFigure(TChessboard& position, int rear) {
  const int file = FileOf(rear), rank = RankOf(rear), king = position.m_BlackKing.Square();
  auto kingTakes = [&] {
    if (SquareDistance(rear, king) != 1) return false;
    TEmptiedSquare lifted(position, king);
    return !position.IsSquareAttackedByWhiteByRays(file, rank);
  };
  if (position.m_BlackKingChecker != CHECKER_NONE && position.m_BlackKingChecker != rear) return kingTakes();
  uint8_t attacker;
  return kingTakes() || position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
}

template <bool bSafe>
bool IsBatteryBehind(TChessboard& position, int front, int target, int rear, bool bMayParry) {
  const int fileStep = Sign(FileOf(front) - FileOf(target)), rankStep = Sign(RankOf(front) - RankOf(target));
  if (!position.CanWhiteFigureMoveOffLine(FileOf(front), RankOf(front), fileStep, rankStep)) return false;
  if constexpr (!bSafe) return true;
  if (!CanBlackTakeRearFigure(position, rear)) return true;
  return bMayParry && position.CanWhiteFigureParrySingleAttackerOfSquare(front, rear);
}

template <bool bSafe>
bool HasBatteryWithFrontFigure(TChessboard& position, int rear, int target) {
  const TBitboard between = Between(rear, target) & position.m_bbOccupied;
  if (CountSquares(between) != 1) return false;
  const int front = LowestSquare(between);
  return IsWhite(position.m_Board[front]) && IsBatteryBehind<bSafe>(position, front, target, rear, true);
}

template <bool bSafe>
bool HasWhiteBatteryAgainstSquareOf(TChessboard& position, int target) {
  if (position.m_WhiteKingChecker != CHECKER_NONE) return HasBatteryParryingCheck<bSafe>(position, target);
  auto tryRear = [&](int rear, uint8_t kinds) {
    const uint8_t line = LineKind(rear, target);
    return (line & kinds) && HasBatteryWithFrontFigure<bSafe>(position, rear, target);
  };
  if (position.m_bFigureListsValid) {
    if (!position.m_aFigureCounts[FC_WHITE_ROOKS] && !position.m_aFigureCounts[FC_WHITE_BISHOPS] &&
        !position.m_aFigureCounts[FC_WHITE_QUEENS])
      return false;
    for (int i = 0; i < position.m_aFigureCounts[FC_WHITE_BISHOPS]; ++i)
      if (tryRear(position.m_aWhiteBishops[i], BISHOP)) return true;
    for (int i = 0; i < position.m_aFigureCounts[FC_WHITE_ROOKS]; ++i)
      if (tryRear(position.m_aWhiteRooks[i], ROOK)) return true;
    return position.m_aFigureCounts[FC_WHITE_QUEENS] == 1 && tryRear(position.m_WhiteQueen, BISHOP | ROOK);
  }
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = position.m_Board[square];
    if (IsWhite(figure) && (KindOf(figure) & (BISHOP | ROOK)) && tryRear(square, KindOf(figure))) return true;
  }
  return false;
}

template <bool bSafe>
bool HasBatteryParryingCheck(TChessboard& position, int target) {
  const int king = position.m_WhiteKing.Square();
  // The king in front: it steps out of the check and off the line together.
  const uint8_t kingLine = LineKind(king, target);
  if (kingLine && position.IsPathEmpty(king, target)) {
    const int fileStep = Sign(FileOf(king) - FileOf(target)), rankStep = Sign(RankOf(king) - RankOf(target));
    const TSquare rear = kingLine == ROOK
                             ? position.FindWhiteRookOrQueenOnRay(FileOf(king), RankOf(king), fileStep, rankStep)
                             : position.FindWhiteBishopOrQueenOnRay(FileOf(king), RankOf(king), fileStep, rankStep);
    if (rear != NO_SQUARE && IsBatteryBehind<bSafe>(position, king, target, rear, false)) return true;
  }
  if (position.m_WhiteKingChecker == CHECKER_DOUBLE) return false;

  // The figures that take the checker and so leave their line to the target.
  const int checker = position.m_WhiteKingChecker, checkerFile = FileOf(checker), checkerRank = RankOf(checker);
  uint8_t takers[MAX_SAFE_CAPTURERS + 3];
  uint8_t count = position.ListWhiteAttackersOfSquare<NoKing, SkipPinned, NoXRay>(checkerFile, checkerRank, takers);
  if (SquareDistance(king, checker) == 1) {
    TEmptiedSquare lifted(position, king);
    if (!position.IsSquareAttackedByBlack(checkerFile, checkerRank)) takers[count++] = static_cast<uint8_t>(king);
  }
  const bool doubleStepPawn = position.m_Board[checker] == BLACK_PAWN && checkerRank == 4 && (position.m_nMoves & 1) &&
                              position.m_pParent && position.m_LastMove.m_To == checker &&
                              position.m_LastMove.m_From == checker + 16;
  for (int side : {-1, +1}) {
    if (!doubleStepPawn || checkerFile + side < 0 || checkerFile + side > 7) continue;
    const TMove capture{static_cast<TSquare>(checker + side), static_cast<TSquare>(checker + 8), 0, 0};
    if (position.m_Board[checker + side] == WHITE_PAWN && !position.IsWhiteEnPassantIllegal(capture))
      takers[count++] = static_cast<uint8_t>(checker + side);
  }
  for (int i = 0; i < count; ++i) {
    const int taker = takers[i];
    const uint8_t line = LineKind(taker, target);
    if (!line || !position.IsPathEmpty(taker, target)) continue;
    const int fileStep = Sign(FileOf(taker) - FileOf(target)), rankStep = Sign(RankOf(taker) - RankOf(target));
    const TSquare rear = line == ROOK
                             ? position.FindWhiteRookOrQueenOnRay(FileOf(taker), RankOf(taker), fileStep, rankStep)
                             : position.FindWhiteBishopOrQueenOnRay(FileOf(taker), RankOf(taker), fileStep, rankStep);
    if (rear != NO_SQUARE) return true;
  }
  return false;
}

}  // namespace

bool TChessboard::HasWhiteBatteryAgainstSquare(int square) {
  return HasWhiteBatteryAgainstSquareOf<false>(*this, square);
}
bool TChessboard::HasWhiteSafeBatteryAgainstSquare(int square) {
  return HasWhiteBatteryAgainstSquareOf<true>(*this, square);
}
