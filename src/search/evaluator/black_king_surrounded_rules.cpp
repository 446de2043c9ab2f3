// The rule block of the black-king-surrounded heuristic: a mate is looked
// for only while the black king stays hemmed in. A king with more free
// squares around it than the position allows is doubtful unless White still
// has a resource that breaks through: a capture that wins material back, a
// promotion, a double check, a discovering king step, a queen capture near
// the king, and the others of the general form below. Figures lifted for a
// test are always put back.

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool HasWhiteTacticalResourceNearBlackKing(TChessboard& position);
bool CanWhiteTakeLoneCheckingOfficer(TChessboard& position);
bool HasBlackTakenCheckingKnightBesideKing(const TChessboard& position);

int8_t MateTestVerdict(bool bMate) { return bMate ? PATTERN_DROP : PATTERN_DOUBTFUL; }

bool IsHeavyKind(TFigureCode code) { return KindOf(code) == QUEEN || KindOf(code) == ROOK; }

// The figure White's move before its last one took, EMPTY for none or when
// the line is too short to tell.
TFigureCode FigureTakenByWhitesPreviousMove(const TChessboard& position) {
  const TChessboard* p2 = position.m_pParent ? position.m_pParent->m_pParent : nullptr;
  const TChessboard* p3 = p2 ? p2->m_pParent : nullptr;
  const TChessboard* p4 = p3 ? p3->m_pParent : nullptr;
  if (!p4 || p3->m_LastMove.IsPass()) return EMPTY;
  const TFigureCode taken = p4->m_Board[p3->m_LastMove.m_To];
  return IsBlack(taken) ? taken : EMPTY;
}

}  // namespace

int8_t TChessboard::ApplyBlackKingSurroundedRules(TPatternCall&) {
  const TSearchData& data = *m_pSearchData;
  if ((m_SpecialHeuristics & SH_FINDFORCEDMATE) && data.m_bFFMCycleTwice) return PATTERN_GO_ON;
  if (data.m_bAssertBKSStrict) {
    uint8_t flights;
    {
      TLiftedFigure king(*this, TSquare(m_BlackKing.Square()));
      flights = CountBlackKingFlightSquares();
    }
    return flights >= 3 && !HasWhiteMateInOne() ? PATTERN_DOUBTFUL : PATTERN_GO_ON;
  }
  if (m_wFlags & F_QUICK_SEARCH_DEEPER) {
    // The light endings chosen by their material class.
    if (m_wFlags & F_BLACK_BARE_KING) return PATTERN_GO_ON;
    const bool bHeavy = m_aFigureCounts[FC_WHITE_QUEENS] || m_aFigureCounts[FC_WHITE_ROOKS];
    const int8_t mode = bHeavy && CountWhiteOfficers(*this) >= 3 ? 1 : 0;
    if (CountBlackKingSurroundFlightSquares(3, mode) >= 4 && !IsHeavyKind(FigureTakenByWhitesLastMove()) &&
        !HasWhiteDoubleCheckLeavingFewFlights())
      return PATTERN_DOUBTFUL;
    return PATTERN_GO_ON;
  }
  if (!IsBlackKingFreerThanAllowed() || HasWhiteMaterialResourceNearBlackKing() ||
      HasWhiteTacticalResourceNearBlackKing(*this))
    return PATTERN_GO_ON;
  return JudgeFreeBlackKingByMaterial();
}

bool TChessboard::IsBlackKingFreerThanAllowed() {
  const int whiteOfficers = CountWhiteOfficers(*this);
  uint8_t limit = 3;
  if (CountBlackOfficers(*this) == 0 && whiteOfficers >= 3) {
    limit = FigureTakenByWhitesLastMove() != EMPTY ? 5 : 4;
    if (KingDistance(*this) <= 3) ++limit;
  }
  if (m_aFigureCounts[FC_WHITE_QUEENS] <= 2) return CountBlackKingSurroundFlightSquares(limit, -1) > limit;
  // Three queens and more: the king's edge squares count for half.
  if (whiteOfficers < 5) ++limit;
  return CountBlackKingSurroundFlightSquaresEdgeHalf(limit) > limit;
}

bool TChessboard::HasWhiteMaterialResourceNearBlackKing() {
  if (CanSideToMoveWinLastMovedFigure()) return true;
  const int whiteOfficers = CountWhiteOfficers(*this);
  const bool bLoneQueen = m_aFigureCounts[FC_WHITE_QUEENS] == 1 && whiteOfficers == 1;
  if (!(m_wFlags & F_DEEP_POSITION) && CountBlackOfficers(*this) <= 3 && !bLoneQueen) {
    const TFigureCode taken = FigureTakenByWhitesLastMove();
    if (IsHeavyKind(taken)) return true;
    if (taken != EMPTY && KindOf(taken) != PAWN && IsOfficerKind(KindOf(FigureTakenByWhitesPreviousMove(*this))))
      return true;
    if (HasWhitePromotedOrCanPromoteSafely()) return true;
  }
  const bool bBlackCaptured = m_pParent && !m_LastMove.IsPass() && IsWhite(m_pParent->m_Board[m_LastMove.m_To]);
  if (bBlackCaptured && CanWhiteRecaptureInKind()) return true;
  if (CountBlackOfficers(*this) == 0 && m_aFigureCounts[FC_BLACK_PAWNS] == 0 &&
      CountFreeSquaresTwoFromBlackKingKingLifted() <= 3)
    return true;
  return HasWhiteDoubleCheckLeavingFewFlights() || HasUsefulWhitePromotionNearBlackKing();
}

namespace {

bool HasWhiteTacticalResourceNearBlackKing(TChessboard& position) {
  const int king = position.m_BlackKing.Square();
  const int distance = KingDistance(position);
  if (distance <= 3) {
    TSquare steps[8];
    const uint8_t count = position.ListWhiteKingStepsUncoveringDiagonalCheck(steps);
    for (uint8_t i = 0; i < count; ++i)
      if (SquareDistance(steps[i], king) == 2) return true;
  }
  if (CanWhiteTakeLoneCheckingOfficer(position) &&
      position.CanWhitePromoteAfterCapturingChecker(position.m_WhiteKingChecker))
    return true;
  if (!(position.m_SpecialHeuristics & SH_SEASNAKE) && distance == 3 &&
      position.CanWhiteKingStepLeaveBlackWithoutMoves())
    return true;
  const int whiteOfficers = CountWhiteOfficers(position);
  const bool bQueen = position.m_aFigureCounts[FC_WHITE_QUEENS] > 0;
  if (whiteOfficers >= 2) {
    const TBitboard queens = position.m_bFigureListsValid && bQueen ? SquareBit(position.m_WhiteQueen)
                                                                    : position.FiguresWithBits(WHITE, QUEEN);
    for (TBitboard rest = queens; rest;)
      if (position.TestBlackKingSquaresBehindFigure(PopLowestSquare(rest))) return true;
    if (bQueen && position.CountBlackOfficerGuardsNextToBlackKing() == 0 &&
        position.FindSafeQueenCaptureNearBlackKing() != -1)
      return true;
  }
  if (bQueen && whiteOfficers >= 4 && position.HasWhiteQueenSafeMove()) return true;
  return HasBlackTakenCheckingKnightBesideKing(position);
}

bool CanWhiteTakeLoneCheckingOfficer(TChessboard& position) {
  const uint8_t checker = position.m_WhiteKingChecker;
  if (CountBlackOfficers(position) != 1 || checker == CHECKER_NONE || checker == CHECKER_DOUBLE) return false;
  if (!IsOfficerKind(KindOf(position.m_Board[checker]))) return false;
  const int king = position.m_WhiteKing.Square();
  if (SquareDistance(king, checker) == 1 &&
      !position.IsSquareAttackedByBlackWithSquareEmptied(FileOf(checker), RankOf(checker), king))
    return true;
  uint8_t attacker = 0;
  return position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(checker), RankOf(checker), attacker);
}

bool HasBlackTakenCheckingKnightBesideKing(const TChessboard& position) {
  const TChessboard* p1 = position.m_pParent;
  const TChessboard* p2 = p1 ? p1->m_pParent : nullptr;
  const int to = position.m_LastMove.m_To;
  if (!p2 || position.m_LastMove.IsPass() || p1->m_Board[to] != WHITE_KNIGHT) return false;
  if (p1->m_BlackKingChecker != to && p1->m_BlackKingChecker != CHECKER_DOUBLE) return false;
  // The knight's square before its check: beside the king and unguarded, the
  // king may have come from there.
  const int from = p1->m_LastMove.m_From;
  return SquareDistance(from, position.m_BlackKing.Square()) == 1 &&
         !p2->IsSquareAttackedByWhite(FileOf(from), RankOf(from));
}

}  // namespace

int8_t TChessboard::JudgeFreeBlackKingByMaterial() {
  const uint8_t* counts = m_aFigureCounts;
  if (CountHeavyFigures(counts, WHITE) >= 3) return MateTestVerdict(ProbeMateByChecksInThree());
  if (counts[FC_WHITE_QUEENS] == 0 || counts[FC_BLACK_QUEENS] > 0) return PATTERN_DOUBTFUL;
  if (KindOf(FigureTakenByWhitesLastMove()) == QUEEN) return PATTERN_GO_ON;
  // A white queen that has just won Black's queen back after a check is
  // given a move.
  const TChessboard* p2 = m_pParent ? m_pParent->m_pParent : nullptr;
  const TChessboard* p3 = p2 ? p2->m_pParent : nullptr;
  if (!p2 || p2->m_WhiteKingChecker == CHECKER_NONE || !p3 || !p3->m_pParent) return PATTERN_DOUBTFUL;
  return KindOf(FigureTakenByWhitesPreviousMove(*this)) == QUEEN ? PATTERN_GO_ON : PATTERN_DOUBTFUL;
}

// The promotion resource: a seventh-rank pawn whose new queen reaches the
// black king's zone on a square Black cannot take, the move not pinned.

bool TChessboard::HasUsefulWhitePromotionNearBlackKing() {
  const uint8_t checker = m_WhiteKingChecker;
  for (TBitboard pawns = FiguresWithBits(WHITE, PAWN) & RankSquares(6); pawns;) {
    const int pawn = PopLowestSquare(pawns);
    const int file = FileOf(pawn);
    if (checker != CHECKER_NONE) {
      if (checker == CHECKER_DOUBLE || RankOf(checker) != 7) continue;
      const bool bTakes = (file > 0 && checker == pawn + 7) || (file < 7 && checker == pawn + 9);
      if (bTakes && IsPromotionSquareUseful(pawn, checker) && IsPawnMoveFreeOfPin(pawn, checker)) return true;
      continue;
    }
    if (m_Board[pawn + 8] == EMPTY && IsPromotionSquareUseful(pawn, pawn + 8) && IsPawnMoveFreeOfPin(pawn, pawn + 8))
      return true;
    for (const int target : {pawn + 7, pawn + 9}) {
      if ((target == pawn + 7 && file == 0) || (target == pawn + 9 && file == 7) || !IsBlack(m_Board[target])) continue;
      if (IsPromotionSquareUseful(pawn, target) && IsPawnMoveFreeOfPin(pawn, target)) return true;
    }
  }
  return false;
}

bool TChessboard::IsPromotionSquareUseful(int pawn, int target) {
  TLiftedFigure lifted(*this, TSquare(pawn));
  const int king = m_BlackKing.Square();
  const bool bReaches = (ShareLine(target, king) && IsPathEmpty(target, king)) || DoesQueenReachKingZone(target, king);
  return bReaches && !CanBlackTakeOnPromotionSquare(target);
}
