// White's resources that can still break through to a hemmed-in black
// king: a fresh or imminent queen, a recapture in kind of a figure Black has
// just taken near its king, a white king step that uncovers a diagonal check,
// and a safe queen capture on the black king's lines. Figures lifted for a
// question are put back; the position is unchanged on return.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"

namespace {

// The kinds that take back a captured white figure "in kind": a line figure
// by a figure moving along the same lines, a pawn also by a bishop or queen.
bool RecapturesInKind(uint8_t captured, uint8_t taker) {
  switch (captured) {
    case PAWN: return taker == PAWN || taker == BISHOP || taker == QUEEN;
    case BISHOP: return taker == BISHOP || taker == QUEEN;
    case ROOK: return taker == ROOK || taker == QUEEN;
    default: return taker == captured;
  }
}

}  // namespace

bool TChessboard::HasWhitePromotedOrCanPromoteSafely() {
  if (m_aFigureCounts[FC_WHITE_QUEENS] && m_pParent && m_pParent->m_LastMove.PromotedKind() == QUEEN) return true;
  return CanWhitePromoteSeventhRankPawn() != 0;
}

bool TChessboard::CanWhiteRecaptureInKind() {
  if (m_WhiteKingChecker != CHECKER_NONE || !m_pParent || m_LastMove.IsPass()) return false;
  const int square = m_LastMove.m_To;
  const TFigureCode captured = m_pParent->m_Board[square];
  if (!IsWhite(captured)) return false;
  // Only a figure that took part in the fight near the black king matters.
  const TChessboard& before = *m_pParent;
  const bool bNearKing = KindOf(captured) == PAWN
                             ? RankDistance(square, before.m_BlackKing.Square()) <= 2
                             : before.IsFigureNearBlackKingZone(square);
  if (!bNearKing) return false;
  uint8_t takers[16];
  const uint8_t count = ListWhiteSafeCapturersOfSquare(FileOf(square), RankOf(square), takers);
  for (uint8_t i = 0; i < count; ++i) {
    const int taker = takers[i];
    const uint8_t kind = KindOf(m_Board[taker]);
    if (RecapturesInKind(KindOf(captured), kind) || (kind == PAWN && RankOf(taker) == 6)) return true;
  }
  return false;
}

uint8_t TChessboard::ListWhiteKingStepsUncoveringDiagonalCheck(TSquare* pSquares) {
  const int king = m_WhiteKing.Square(), blackKing = m_BlackKing.Square();
  if (!ShareDiagonal(king, blackKing) || !IsPathEmpty(king, blackKing)) return 0;
  const int fileStep = Sign(FileOf(king) - FileOf(blackKing)), rankStep = Sign(RankOf(king) - RankOf(blackKing));
  const TSquare behind = FirstFigureOnRay(FileOf(king), RankOf(king), fileStep, rankStep);
  if (behind == NO_SQUARE || !IsBishopOrQueenOf(WHITE, m_Board[behind])) return 0;
  uint8_t count = 0;
  TEmptiedSquare lifted(*this, king);
  for (TBitboard steps = g_abbKingAttacks[king]; steps;) {
    const int square = PopLowestSquare(steps);
    // The two steps along the diagonal keep the line shut.
    const int df = FileOf(square) - FileOf(king), dr = RankOf(square) - RankOf(king);
    if (df * rankStep == dr * fileStep) continue;
    if (IsWhite(m_Board[square]) || IsSquareAttackedByBlack(FileOf(square), RankOf(square))) continue;
    pSquares[count++] = TSquare(square);
  }
  return count;
}

int TChessboard::FindSafeQueenCaptureNearBlackKing() {
  if (!m_aFigureCounts[FC_WHITE_QUEENS] || m_WhiteKingChecker == CHECKER_DOUBLE) return -1;
  const TBitboard queens = m_bFigureListsValid ? SquareBit(m_WhiteQueen) : FiguresWithBits(WHITE, QUEEN);
  const auto isSafeCapture = [&](int target) {
    for (TBitboard rest = queens; rest;) {
      const int queen = PopLowestSquare(rest);
      if (ShareLine(queen, target) && IsPathEmpty(queen, target) && !IsFigurePinnedForMove<WHITE>(queen, target) &&
          !CanBlackCaptureOnSquareAfterLiftingFigure(FileOf(target), RankOf(target), queen))
        return true;
    }
    return false;
  };
  if (m_WhiteKingChecker != CHECKER_NONE) return isSafeCapture(m_WhiteKingChecker) ? m_WhiteKingChecker : -1;
  const int king = m_BlackKing.Square();
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      if (!fileStep && !rankStep) continue;
      const TSquare first = FirstFigureOnRay(FileOf(king), RankOf(king), fileStep, rankStep);
      if (first != NO_SQUARE && IsBlack(m_Board[first]) && isSafeCapture(first)) return first;
    }
  return -1;
}
