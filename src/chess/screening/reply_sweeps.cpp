// Reply sweeps: every black reply is played on a ply copy and one question
// is asked of the position it reaches. A reply the move maker judges
// hopeless for White fails the sweep at once, since White cannot win after
// it whatever the question says; no legal reply at all is a win only when
// Black is checkmated.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

bool TChessboard::IsMateInOneAfterEveryBlackMove() {
  return SweepBlackReplies(*this, [](TChessboard& child, const TMove&) { return child.HasWhiteMateInOne(); });
}

bool TChessboard::IsMateInOneAfterEveryBlackMove2() { return IsMateInOneAfterEveryBlackMove(); }

bool TChessboard::HasWhiteMateInTwoByCaptureOn(int square) {
  TMove captures[MAX_SIDE_MOVES];
  const uint8_t count = m_bFigureListsValid ? GenerateWhiteCapturesOnSquare<TCaptureSource::PieceLists>(captures, square)
                                            : GenerateWhiteCapturesOnSquare<TCaptureSource::AttackerList>(captures, square);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(captures[i]) == MM_MADE && child.IsMateInOneAfterEveryBlackMove()) return true;
  }
  return false;
}

bool TChessboard::CanWhitePromoteAfterEveryBlackMove() {
  return SweepBlackReplies(*this, [](TChessboard& child, const TMove&) {
    for (int pawn = 48; pawn < 56; ++pawn)
      if (child.m_Board[pawn] == WHITE_PAWN && child.CanWhitePawnPromoteSafely(pawn)) return true;
    return false;
  });
}

// The promotion square no black figure but the king can take on, and the
// king only where White does not cover the square behind it.
bool TChessboard::IsPromotionSquareSafe(int square) {
  uint8_t taker;
  if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), taker)) return false;
  return !AreAdjacentOrEqual(square, m_BlackKing.Square()) ||
         IsSquareAttackedByWhiteWithSquareEmptied(FileOf(square), RankOf(square), m_BlackKing.Square());
}

bool TChessboard::CanWhitePawnPromoteSafely(int pawn) {
  const int file = FileOf(pawn);
  // The pins are judged with the pawn on its square, the rest with it lifted.
  auto isFree = [&](int to) { return !IsFigurePinnedForMove<WHITE>(pawn, to); };
  const bool pushFree = isFree(pawn + 8);
  const bool leftFree = file > 0 && isFree(pawn + 7), rightFree = file < 7 && isFree(pawn + 9);
  TLiftedFigure lifted(*this, TSquare(pawn));

  if (m_WhiteKingChecker != CHECKER_NONE) {
    // Only the capture of a single checker on the promotion rank.
    for (const auto& [target, bFree] : {std::pair{pawn + 7, leftFree}, std::pair{pawn + 9, rightFree}}) {
      if (!bFree || m_WhiteKingChecker != target) continue;
      uint8_t taker;
      if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(target), RankOf(target), taker)) continue;
      if (!AreAdjacentOrEqual(target, m_BlackKing.Square())) return true;
      TLiftedFigure king(*this, TSquare(m_BlackKing.Square()));
      if (IsSquareAttackedByWhiteByRays(FileOf(target), RankOf(target))) return true;
    }
    return false;
  }

  if (pushFree && m_Board[pawn + 8] == EMPTY && IsPromotionSquareSafe(pawn + 8)) return true;
  for (const auto& [target, bFree, helper] :
       {std::tuple{pawn + 7, leftFree, pawn - 2}, std::tuple{pawn + 9, rightFree, pawn + 2}}) {
    if (!bFree || !IsBlack(m_Board[target])) continue;
    if (IsPromotionSquareSafe(target)) return true;
    // A second pawn covering the square wins it back unless Black has two takers.
    if (!IsSquareAttackedByUnpinnedWhitePawn(FileOf(target), RankOf(target))) continue;
    TLiftedFigure second(*this, TSquare(helper));
    uint8_t attackers[32];
    if (ListBlackAttackersOfSquare<King, SkipPinned, XRay>(FileOf(target), RankOf(target), attackers) < 2) return true;
  }
  return false;
}
