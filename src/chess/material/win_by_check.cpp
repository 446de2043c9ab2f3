// Winning a black figure by a check: White either pins it against its king
// or gives a check after which every black evasion still leaves the figure
// lost, by recapture, by the exchange on its square, or by the king taking
// it; and whether a move threatens at least what it captures.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/results.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

using namespace exchange;

namespace {

// The exchange on the target's square after Black's evasion, White to move:
// White's cheapest direct taker decides. A king taker needs the square free
// of every black guard, pinned guards included (a pinned figure still bars
// the king); any other taker goes through the screening's exchange test.
bool DoesExchangeWinTarget(TChessboard& position, int target) {
  const int file = FileOf(target), rank = RankOf(target);
  uint8_t attackers[MAX_ATTACKERS];
  uint8_t count = position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  if (position.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) position.KeepWhiteRookSquares(attackers, count);
  if (count == 0) return false;
  const TSquare taker = position.PickLeastValuableFigure(count, attackers);
  if (taker == NO_SQUARE) return false;
  if (FigureValue(position.m_Board[target]) > FigureValue(position.m_Board[taker])) return true;
  const int whiteKing = position.m_WhiteKing.Square();
  if (taker != whiteKing) return position.CanWhiteWinFigureOnSquare(target) != NO_SQUARE;
  uint8_t guard;
  return SquareDistance(target, position.m_BlackKing.Square()) > 1 &&
         !position.FindBlackAttackerOfSquareWithSquareEmptied<NoKing, MarkPinned>(file, rank, guard, whiteKing);
}

// Black's evasion of the check is answered when White still wins the target
// (or what replaced it) afterwards. gained: the value the checking move took.
bool IsEvasionAnswered(TChessboard& afterCheck, TMove evasion, int target, int targetValue, int gained) {
  const int lost = FigureValue(afterCheck.m_Board[evasion.m_To]);
  TChessboard& position = afterCheck.CopyToNextPly();
  const uint8_t made = position.MakeBlackMove(evasion, false);
  if (made == MM_NOTMADE) return true;
  if (made == MM_DEFENDS) return false;
  const int balance = int16_t(gained - lost);
  // Black took back more than half the target's worth: the check costs too much.
  if (balance < 0 && -balance >= targetValue / 2) return false;
  const int square = evasion.m_From == target ? evasion.m_To : target;
  const int file = FileOf(square), rank = RankOf(square);
  if (balance < -1) return position.CanWhiteCaptureOnSquareSafely(file, rank);
  const uint8_t checker = position.m_WhiteKingChecker;
  if (checker != CHECKER_NONE && checker != square) {
    // Black checks back from elsewhere: only the king can still take.
    if (SquareDistance(position.m_WhiteKing.Square(), square) > 1) return false;
    TLiftedFigure king(position, TSquare(position.m_WhiteKing.Square()));
    return !position.IsSquareAttackedByBlack(file, rank);
  }
  return DoesExchangeWinTarget(position, square);
}

}  // namespace

bool TChessboard::CanWhiteWinFigureOnSquareByCheck(int square, uint8_t) {
  if (CanWhiteWinFigureByPin(square)) return true;
  TMove checks[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteCheckingMoves(checks);
  const int targetValue = FigureValue(m_Board[square]);
  const int blackKing = m_BlackKing.Square();
  for (int i = 0; i < count; ++i) {
    TMove check = checks[i];
    const int gained = FigureValue(m_Board[check.m_To]);
    TChessboard& afterCheck = CopyToNextPly();
    if (afterCheck.MakeWhiteMove(check) == MM_NOTMADE || afterCheck.m_BlackKingChecker == CHECKER_NONE) continue;
    if (check.m_To == square) {
      if (!afterCheck.CanBlackTakeOnSquare(square)) return true;
      continue;
    }
    // A check elsewhere is worth pursuing only when it bears on the target
    // behind the king or leaves the king no flight.
    const bool bearsOnTarget = afterCheck.CanWhiteTakeOnSquareWithFigureLifted(FileOf(square), RankOf(square), blackKing);
    if (!bearsOnTarget && afterCheck.HasBlackKingFlightSquareFrom(FileOf(blackKing), RankOf(blackKing))) continue;
    TMove evasions[MAX_SIDE_MOVES];
    const uint8_t evasionCount = afterCheck.GenerateBlackCheckEvasions(evasions);
    bool allAnswered = true;
    for (int j = 0; j < evasionCount && allAnswered; ++j)
      allAnswered = IsEvasionAnswered(afterCheck, evasions[j], square, targetValue, gained);
    if (allAnswered) return true;
  }
  return false;
}

bool TChessboard::IsMoveTestValueAtLeastFigureValue(const TMove& move) {
  const TValueAndSquare won = FindWhiteFigureWonByBlackAfterMove(move);
  return won.m_nValue != 0 && won.m_nValue >= FigureValue(m_Board[move.m_To]);
}
