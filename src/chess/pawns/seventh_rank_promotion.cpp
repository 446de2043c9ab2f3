// The white 7th-rank promotion test: a white pawn on the 7th rank that can
// promote at once, legally as far as pins and a single check go, without
// simply being taken. The screening asks it of the screened node and of the
// positions after Black's replies. Figures are lifted and put back; the
// position is unchanged on return.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"

namespace {

constexpr int SEVENTH_RANK_FIRST = 48;
constexpr int SEVENTH_RANK_END = 56;
constexpr int EIGHTH_RANK = 7;

}  // namespace

// Rule R: Black can take on the square (the pawn already lifted). Black in
// check from a figure elsewhere may only answer with the king.
bool TChessboard::CanBlackTakeOnPromotionSquare(int target) {
  const int blackKing = m_BlackKing.Square();
  if (SquareDistance(blackKing, target) == 1 &&
      !IsSquareAttackedByWhiteWithSquareEmptied(FileOf(target), RankOf(target), blackKing))
    return true;
  if (m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != target) return false;
  uint8_t attacker = 0;
  return FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(target), RankOf(target), attacker);
}

namespace {

// Steps of the 7th-rank promotion test: a
// capture is covered by a second pawn; the pawn promotes by taking the
// checker, or out of check.
// A capture Black can answer still passes when a second white pawn covers
// the target and Black has at most one attacker there once that pawn is
// lifted too (x-rays through it counted).
bool IsPromotionCaptureCovered(TChessboard& position, int pawn, int target) {
  if (!position.IsSquareAttackedByUnpinnedWhitePawn(FileOf(target), RankOf(target))) return false;
  const int cover = target < pawn + 8 ? pawn - 2 : pawn + 2;
  TLiftedFigure lifted(position, TSquare(cover));
  uint8_t attackers[16];
  return position.ListBlackAttackersOfSquare<King, SkipPinned, XRay>(FileOf(target), RankOf(target), attackers) <= 1;
}

bool CanPawnPromoteByCheckCapture(TChessboard& position, int pawn) {
  const int checker = position.m_WhiteKingChecker;
  if (checker == CHECKER_DOUBLE || RankOf(checker) != EIGHTH_RANK) return false;
  const int file = FileOf(pawn);
  const bool bTakes = (file > 0 && checker == pawn + 7) || (file < 7 && checker == pawn + 9);
  if (!bTakes) return false;
  TLiftedFigure lifted(position, TSquare(pawn));
  return !position.CanBlackTakeOnPromotionSquare(checker) && position.IsPawnMoveFreeOfPin(pawn, checker);
}

}  // namespace

bool TChessboard::CanPawnPromoteFreely(int pawn, TPromotionForm form) {
  const int file = FileOf(pawn);
  TLiftedFigure lifted(*this, TSquare(pawn));
  const int blackKing = m_BlackKing.Square();
  const auto checksFrom = [&](int target) {
    return form != TPromotionForm::WITH_CHECK ||
           (ShareLine(target, blackKing) && !(Between(target, blackKing) & m_bbOccupied));
  };
  const int push = pawn + 8;
  if (m_Board[push] == EMPTY && checksFrom(push) && !CanBlackTakeOnPromotionSquare(push) &&
      IsPawnMoveFreeOfPin(pawn, push))
    return true;
  for (const int target : {pawn + 7, pawn + 9}) {
    if ((target == pawn + 7 && file == 0) || (target == pawn + 9 && file == 7)) continue;
    if (!IsBlack(m_Board[target]) || !checksFrom(target)) continue;
    if (!CanBlackTakeOnPromotionSquare(target)) {
      if (IsPawnMoveFreeOfPin(pawn, target)) return true;
    } else if (form == TPromotionForm::ANY && IsPromotionCaptureCovered(*this, pawn, target)) {
      return true;
    }
  }
  return false;
}

TSquare TChessboard::CanWhitePromoteSeventhRankPawnWithCheck() {
  const bool bInCheck = m_WhiteKingChecker != CHECKER_NONE;
  const int blackKing = m_BlackKing.Square();
  for (int pawn = SEVENTH_RANK_FIRST; pawn < SEVENTH_RANK_END; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN) continue;
    if (bInCheck) {
      const int checker = m_WhiteKingChecker;
      const bool bChecks = checker != CHECKER_DOUBLE && ShareLine(checker, blackKing) &&
                           !((Between(checker, blackKing) & m_bbOccupied) & ~SquareBit(pawn));
      if (bChecks && CanPawnPromoteByCheckCapture(*this, pawn)) return TSquare(pawn);
    } else if (CanPawnPromoteFreely(pawn, TPromotionForm::WITH_CHECK)) {
      return TSquare(pawn);
    }
  }
  return 0;
}

bool TChessboard::CanWhitePawnPromoteFromSeventhRank(int pawn) { return CanPawnPromoteFreely(pawn); }

TSquare TChessboard::CanWhitePromoteSeventhRankPawn(TPromotionForm form) {
  const bool bInCheck = m_WhiteKingChecker != CHECKER_NONE;
  for (int pawn = SEVENTH_RANK_FIRST; pawn < SEVENTH_RANK_END; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN) continue;
    if (bInCheck ? CanPawnPromoteByCheckCapture(*this, pawn) : CanPawnPromoteFreely(pawn, form)) return TSquare(pawn);
  }
  return 0;
}

TSquare TChessboard::CanWhitePromoteSeventhRankPawnAfterCheck() {
  const int blackKing = m_BlackKing.Square();
  for (int pawn = SEVENTH_RANK_FIRST; pawn < SEVENTH_RANK_END; ++pawn) {
    if (m_Board[pawn] != WHITE_PAWN) continue;
    // A check from afar leaves the push free; the capture of the checker is
    // needed only with the black king near the promotion square.
    const bool bCheckCounts =
        m_WhiteKingChecker != CHECKER_NONE && FileDistance(blackKing, pawn) <= 2 && RankOf(blackKing) >= 5 &&
        !IsSquareAttackedByWhiteWithSquareEmptied(FileOf(pawn + 8), RankOf(pawn + 8), pawn);
    if (bCheckCounts ? CanPawnPromoteByCheckCapture(*this, pawn) : CanPawnPromoteFreely(pawn)) return TSquare(pawn);
  }
  return 0;
}
