// What Black wins: the most valuable white figure Black takes at once (on
// the whole board, near the black king, or wherever a capture is sound),
// the black promotions on the first rank with the exchange there, and the
// white figure a black capture leaves without its only guard.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "chess/material/exchange_rules.h"

using namespace exchange;

namespace {

constexpr TPromotionOutcome NO_PROMOTION{0, 0};
constexpr TPromotionOutcome UNOPPOSED_PROMOTION{1, 8};

bool IsWhiteOfficer(TFigureCode code) { return IsWhite(code) && KindOf(code) >= BISHOP; }

// The black king takes the white figure on the square: next to it, and White
// does not attack the square once the king has left its own.
bool CanBlackKingTake(TChessboard& position, int square) {
  const int king = position.m_BlackKing.Square();
  if (SquareDistance(king, square) != 1) return false;
  TLiftedFigure lifted(position, king);
  return !position.IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
}

// Black's figures other than the king take on the square without White
// taking back: a lone unpinned attacker is lifted to see whether White still
// guards the square (the white king alone does not, unless it stands next to
// a square only one black figure reaches).
bool DoBlackAttackersWin(TChessboard& position, int square) {
  uint8_t attackers[MAX_ATTACKERS];
  const int count = ListAttackers<BLACK, NoKing, MarkPinned, XRay>(position, square, attackers);
  if (count == 0) return false;
  uint8_t guard;
  const int file = FileOf(square), rank = RankOf(square);
  if (CountDirect(attackers, count) == 1) {
    if (count == 1 && SquareDistance(square, position.m_WhiteKing.Square()) <= 1) return false;
    const int taker = EntrySquare(*std::find_if(attackers, attackers + count, IsDirect));
    TLiftedFigure lifted(position, taker);
    return !position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, guard);
  }
  return !position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, guard);
}

// The white pawn on the square has just made its double step, Black to
// move: a black pawn beside it takes it en passant (the left-hand one first)
// and White cannot take back on the square the capturing pawn lands on.
bool CanBlackTakeEnPassantSafely(TChessboard& position, int square) {
  const TMove& last = position.m_LastMove;
  if ((position.m_nMoves & 1) || RankOf(square) != 3 || last.m_To != square || last.m_From != square - 16) return false;
  const int landing = square - 8;
  for (int side : {-1, +1}) {
    if (!IsOnBoard(FileOf(square) + side, 3)) continue;
    const int pawn = square + side;
    if (position.m_Board[pawn] != BLACK_PAWN) continue;
    const TMove capture{static_cast<TSquare>(pawn), static_cast<TSquare>(landing), 0, 0};
    if (!position.IsBlackEnPassantIllegal(capture) &&
        !position.CanWhiteTakeOnSquareWithFigureLifted(FileOf(landing), RankOf(landing), pawn))
      return true;
  }
  return false;
}

// Black wins the white figure on the square: the king takes it unguarded, a
// black pawn takes a figure, the other black figures outnumber its guards,
// or a pawn that has just made its double step falls en passant.
bool CanBlackWinWhiteFigureOn(TChessboard& position, int square) {
  if (CanBlackKingTake(position, square)) return true;
  const bool pawn = position.m_Board[square] == WHITE_PAWN;
  if (!pawn && position.FindFreeBlackPawnCaptureOnto(FileOf(square), RankOf(square)) != NO_SQUARE) return true;
  if (DoBlackAttackersWin(position, square)) return true;
  return pawn && CanBlackTakeEnPassantSafely(position, square);
}

// The most valuable white officer that `wins` says Black takes, the lower
// square on equal values; in check, the checker when Black wins it and it is
// worth more than the king's own best capture. bNearOnly looks only at the
// white figures within reach of the black king.
template <class TWins>
TValueAndSquare FindBestWhiteFigureBlackWins(TChessboard& position, bool bNearOnly, TWins wins) {
  auto near = [&](int square) {
    return !bNearOnly || position.IsWhiteFigureInRangeOfBlackKing(FileOf(square), RankOf(square));
  };
  const uint8_t checker = position.m_BlackKingChecker;
  if (!(position.m_nMoves & 1) && checker != CHECKER_NONE) {
    const TValueAndSquare king = position.FindBestBlackKingCapture();
    if (checker == CHECKER_DOUBLE || king.m_nValue >= FigureValue(position.m_Board[checker]) || !near(checker))
      return king;
    return wins(checker) ? TValueAndSquare{FigureValue(position.m_Board[checker]), checker} : king;
  }
  TValueAndSquare best;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = position.m_Board[square];
    if (!IsWhiteOfficer(code) || FigureValue(code) <= best.m_nValue || !near(square)) continue;
    // In check from elsewhere only the king may take.
    const bool won = checker != CHECKER_NONE && checker != square ? CanBlackKingTake(position, square) : wins(square);
    if (won) best = {FigureValue(code), static_cast<TSquare>(square)};
  }
  return best;
}

// A black pawn onto the first rank, the pawn lifted for the test. The strict
// form asks only whether White can take the new queen; the other weighs
// White's single guard (and king) against Black's support of the square.
template <bool bStrict>
TPromotionOutcome EvaluateBlackPromotion(TChessboard& position, int pawn, int target) {
  const uint8_t checker = position.m_BlackKingChecker;
  if ((checker != CHECKER_NONE && checker != target) || position.IsFigurePinnedForMove<BLACK>(pawn, target))
    return NO_PROMOTION;
  const int file = FileOf(target), rank = RankOf(target);
  TLiftedFigure lifted(position, pawn);
  uint8_t guards[MAX_ATTACKERS];
  const int guardCount = ListAttackers<WHITE, NoKing, SkipPinned, NoXRay>(position, target, guards);
  const bool kingGuards = SquareDistance(target, position.m_WhiteKing.Square()) == 1;
  const bool supported = position.IsSquareAttackedByBlack(file, rank);
  if (guardCount == 0 && (!kingGuards || supported)) return UNOPPOSED_PROMOTION;
  if (bStrict || !supported || guardCount != 1) return NO_PROMOTION;
  const int guard = EntryValue(position, guards[0]);
  if (!kingGuards) return {1, static_cast<uint8_t>(guard - 1)};
  uint8_t supporters[MAX_ATTACKERS];
  const int supporterCount = ListAttackers<BLACK, King, SkipPinned, NoXRay>(position, target, supporters);
  const int net = guard - CheapestDirectValue(position, supporters, supporterCount) - 1;
  return net > 0 ? TPromotionOutcome{1, static_cast<uint8_t>(net)} : NO_PROMOTION;
}

// The best promotion gain over the black pawns on the second rank: a capture
// onto a white figure gains the net promotion gain plus that figure, a push
// (tried only while the pawn's gain is below 8) the net gain.
template <bool bStrict>
uint8_t GetBestBlackPromotion(TChessboard& position) {
  int best = 0;
  for (int file = 0; file < 8; ++file) {
    const int pawn = MakeSquare(file, 1);
    if (position.m_Board[pawn] != BLACK_PAWN) continue;
    int gain = 0;
    for (int side : {-1, +1}) {
      const int target = pawn - 8 + side;
      if (!IsOnBoard(file + side, 0) || !IsWhite(position.m_Board[target])) continue;
      const TPromotionOutcome outcome = EvaluateBlackPromotion<bStrict>(position, pawn, target);
      if (outcome.m_bPossible) gain = std::max(gain, outcome.m_nGain + FigureValue(position.m_Board[target]));
    }
    if (gain < 8 && position.m_Board[pawn - 8] == EMPTY) {
      const TPromotionOutcome outcome = EvaluateBlackPromotion<bStrict>(position, pawn, pawn - 8);
      if (outcome.m_bPossible) gain = std::max<int>(gain, outcome.m_nGain);
    }
    best = std::max(best, gain);
  }
  return static_cast<uint8_t>(best);
}

}  // namespace

TValueAndSquare TChessboard::FindWhiteFigureWonByBlack() {
  return FindBestWhiteFigureBlackWins(*this, false,
                                      [&](int square) { return CanBlackWinWhiteFigureOn(*this, square); });
}

TValueAndSquare TChessboard::FindWhiteFigureWonByBlackAfterMove(const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return FindWhiteFigureWonByBlack();
}

TValueAndSquare TChessboard::FindBestBlackCaptureInPlace() {
  return FindBestWhiteFigureBlackWins(*this, true, [&](int square) { return CanBlackWinWhiteFigureOn(*this, square); });
}

TValueAndSquare TChessboard::FindBestBlackCaptureAfterMove(const TMove& move) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(move);
  return FindBestBlackCaptureInPlace();
}

TValueAndSquare TChessboard::FindBestBlackCapture() {
  return FindBestWhiteFigureBlackWins(*this, false, [&](int square) { return CanBlackTakeOnSquare(square); });
}

TPromotionOutcome TChessboard::EvaluateBlackPromotionSquareStrict(int pawnFile, int pawnRank, int toFile, int toRank) {
  return EvaluateBlackPromotion<true>(*this, MakeSquare(pawnFile, pawnRank), MakeSquare(toFile, toRank));
}

TPromotionOutcome TChessboard::EvaluateBlackPromotionSquare(int pawnFile, int pawnRank, int toFile, int toRank) {
  return EvaluateBlackPromotion<false>(*this, MakeSquare(pawnFile, pawnRank), MakeSquare(toFile, toRank));
}

uint8_t TChessboard::GetBestBlackPromotionGain() { return GetBestBlackPromotion<false>(*this); }

uint8_t TChessboard::GetBestSafeBlackPromotionGain() { return GetBestBlackPromotion<true>(*this); }

// The white figure that loses its only guard by a black capture.

TSquare TChessboard::GetSquareGuardedOnlyByCapturedFigure() const {
  if (!m_pParent) return NO_SQUARE;
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  // En passant: the guard lost is the white pawn beside the capturing one.
  const bool enPassant = m_Board[to] == BLACK_PAWN && FileOf(from) != FileOf(to) && m_pParent->m_Board[to] == EMPTY;
  return m_pParent->FindSquareGuardedOnlyByFigureOn(enPassant ? to + 8 : to);
}

TSquare TChessboard::FindSquareGuardedOnlyByFigureOn(int square) const {
  uint8_t reached[MAX_ATTACKERS];
  const int count = ListWhiteFiguresReachedBy(square, reached);
  for (int i = 0; i < count; ++i) {
    const int guarded = EntrySquare(reached[i]);
    uint8_t black[MAX_ATTACKERS], white[MAX_ATTACKERS];
    const int blackDirect = CountDirect(black, ListAttackers<BLACK, NoKing, MarkPinned, XRay>(*this, guarded, black));
    if (blackDirect == 0 && SquareDistance(guarded, m_BlackKing.Square()) != 1) continue;
    const int whiteCount = ListAttackers<WHITE, NoKing, MarkPinned, XRay>(*this, guarded, white);
    int guards = blackDirect == 0 ? whiteCount : CountDirect(white, whiteCount);
    guards += SquareDistance(guarded, m_WhiteKing.Square()) == 1;
    if (guards == 1) return static_cast<TSquare>(guarded);
  }
  return NO_SQUARE;
}

bool TChessboard::IsCaptureOfPinnedWhiteFigureUnanswered() const {
  if (m_pSearchData && m_pSearchData->m_bPromotedMoveStrict) return true;
  const int target = m_LastMove.m_To;
  const int file = FileOf(target), rank = RankOf(target);
  if (!m_pParent || !m_pParent->IsWhiteFigurePinned(file, rank)) return true;
  uint8_t takers[MAX_ATTACKERS];
  const int count = ListAttackers<WHITE, King, MarkPinned, XRay>(*this, target, takers);
  if (count != 1) return count == 0;
  return EntrySquare(takers[0]) == m_WhiteKing.Square() && IsSquareAttackedByBlack(file, rank);
}
