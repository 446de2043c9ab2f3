// Line tests of White's heavy figures toward a square: which of them bears
// on it along an open line, and whether White's only queen can check the
// black king from a square that also hits it, so that she wins what stands
// there or guards it with the next move.

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"

namespace {

enum class TQueenTargetRule : uint8_t { Open, Undefended };

bool CanSoleWhiteQueenCheckAndHitSquare(TChessboard& position, int file, int rank, TQueenTargetRule rule);

}  // namespace

uint8_t TChessboard::CanWhiteHeavyFigureReachSquareLine(int square) {
  const TBitboard queens = FiguresWithBits(WHITE, QUEEN);
  const TBitboard rooks = FiguresWithBits(WHITE, ROOK) & ~queens;
  // A pinned figure still bears along its pin line.
  const auto bears = [&](int figure) {
    return figure != square && IsPathEmpty(figure, square) && !IsFigurePinnedForMove<WHITE>(figure, square);
  };
  for (TBitboard rest = queens; rest;) {
    const int queen = PopLowestSquare(rest);
    if (ShareLine(queen, square) && bears(queen)) return 2;
  }
  for (TBitboard rest = rooks; rest;) {
    const int rook = PopLowestSquare(rest);
    if (ShareRankOrFile(rook, square) && bears(rook)) return 1;
  }
  return 0;
}

bool TChessboard::CanSoleWhiteQueenAttackKingLineAndSquare(int file, int rank) {
  return CanSoleWhiteQueenCheckAndHitSquare(*this, file, rank, TQueenTargetRule::Open);
}

bool TChessboard::CanWhiteQueenWinFigureByCheck(int file, int rank) {
  return CanSoleWhiteQueenCheckAndHitSquare(*this, file, rank, TQueenTargetRule::Undefended);
}

namespace {

bool CanSoleWhiteQueenCheckAndHitSquare(TChessboard& position, int file, int rank, TQueenTargetRule rule) {
  if (position.m_aFigureCounts[FC_WHITE_QUEENS] != 1) return false;
  const int queen = LowestSquare(position.FiguresWithBits(WHITE, QUEEN));
  const int target = MakeSquare(file, rank), king = position.m_BlackKing.Square();
  // The queen on the square is safe there: no black figure but the king
  // takes her, and the king only where White does not cover the square.
  const auto isSafeOn = [&](TChessboard& child, int square) {
    uint8_t attacker = 0;
    if (child.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), attacker)) return false;
    return SquareDistance(square, king) != 1 ||
           child.FindWhiteAttackerOfSquare<King, MarkPinned>(FileOf(square), RankOf(square), attacker);
  };
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = position.FilterLegalWhiteMoves(checks, position.GenerateWhiteCheckingMoves(checks));
  for (uint8_t i = 0; i < count; ++i) {
    TMove& check = checks[i];
    if (check.m_From != queen) continue;
    const int to = check.m_To;
    if (to == target) {
      TChessboard& child = CopyToChildSlot(position);
      return child.MakeWhiteMove(check) == MM_MADE && isSafeOn(child, target);
    }
    // She must check from the square and still see the target there (her
    // own square is empty once she has moved).
    const TBitboard occupied = position.m_bbOccupied & ~SquareBit(queen);
    if (!ShareLine(to, king) || (Between(to, king) & occupied) || !ShareLine(to, target) ||
        (Between(to, target) & occupied))
      continue;
    TChessboard& child = CopyToChildSlot(position);
    if (child.MakeWhiteMove(check) != MM_MADE || !isSafeOn(child, to)) continue;
    if (rule == TQueenTargetRule::Undefended && child.IsSquareAttackedByBlack(file, rank)) continue;
    // The king must not step over to guard the target himself.
    const int distance = SquareDistance(target, king);
    if (distance > 2 ||
        (distance == 2 && child.AreCommonNeighboursAttackedByWhite(file, rank, FileOf(king), RankOf(king))))
      return true;
  }
  return false;
}

}  // namespace
