// The rule blocks of the promoted-queen and promoted-figure heuristics.
// Under them White is expected to keep a figure Black got by promotion from
// moving freely: once such a figure has moved, White must either win it back
// at once, mate quickly, or hold the black king so tight that a short probe
// finds the mate. A line in which the promoted figure roams and none of this
// holds is doubtful.

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"

namespace {

bool IsPromotedQueenOutOfWhitesReach(TChessboard& position);
bool HasBlackKingRoomBesidePromotedQueen(TChessboard& position);
bool CanFreshWhiteQueenStillMateOnEdge(TChessboard& position);

bool IsPromotedFigureRuleStrict(const TSearchData& data) {
  return data.m_bPromotedMoveStrict || (data.m_nHeuristicsOfPass & SH_SWEEPINGWHITEROOK);
}

// Black has promoted at least once along the line.
bool HasBlackPromotedOnLine(const TChessboard& position) {
  return (position.m_wFlags2 & F2_PROMOTED_BLACK_FIGURES) != 0;
}

// The moved figure stands off its own king, or White is too thin to be
// bothered by it standing beside the king.
bool IsMovedFigureWorthJudging(const TChessboard& position) {
  return SquareDistance(position.m_LastMove.m_To, position.m_BlackKing.Square()) >= 2 ||
         CountWhiteOfficers(position) <= 1;
}

}  // namespace

int8_t TChessboard::ApplyPromotedQueenRules(TPatternCall& call) {
  if (!m_pParent || !HasBlackPromotedOnLine(*this)) return PATTERN_GO_ON;
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  // The promotion itself is not judged, only the new queen's next move.
  if (m_Board[to] != BLACK_QUEEN || m_pParent->m_Board[from] == BLACK_PAWN) return PATTERN_GO_ON;
  const bool bQueenAtStart = m_pProblem && m_pProblem->m_aMaterial[PROBLEM_MATERIAL_BLACK_QUEENS] != 0;
  if (bQueenAtStart && !IsFigureFromBlackPawnMoveNotAfterQueenLoss(to)) return PATTERN_GO_ON;
  if (!IsMovedFigureWorthJudging(*this)) return PATTERN_GO_ON;
  return JudgeMovedPromotedQueen(call);
}

int8_t TChessboard::ApplyPromotedFigureRules(TPatternCall& call) {
  if (!m_pParent || !HasBlackPromotedOnLine(*this)) return PATTERN_GO_ON;
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  const TFigureCode mover = m_pParent->m_Board[from];
  if (mover == BLACK_KING || mover == BLACK_PAWN) return PATTERN_GO_ON;
  if (!IsFigureFromBlackPawnMove(to) || !IsMovedFigureWorthJudging(*this)) return PATTERN_GO_ON;
  if (m_Board[to] == BLACK_QUEEN) return JudgeMovedPromotedQueen(call);
  // A lesser promoted figure that went where White attacks it, without
  // taking an officer, is White's to win.
  if (IsSquareAttackedByWhite(FileOf(to), RankOf(to)) && KindOf(m_pParent->m_Board[to]) < BISHOP) {
    if (IsPromotedFigureRuleStrict(*m_pSearchData)) call.Mark(PROMOTION_MARK_REPLY);
    return PATTERN_GO_ON;
  }
  if (m_pSearchData->m_bRootPositionFlag || !HasDecisiveWhitePromotionOrPromotedQueen())
    return HasWhiteMateInOne() ? PATTERN_DROP : PATTERN_DOUBTFUL;
  return PATTERN_GO_ON;
}

int8_t TChessboard::JudgeMovedPromotedQueen(TPatternCall& call) {
  const TSearchData& data = *m_pSearchData;
  const bool bCornered = IsCornerSquare(m_BlackKing.Square());
  if (IsPromotedFigureRuleStrict(data)) {
    if (!IsPromotedQueenOutOfWhitesReach(*this)) {
      call.Mark(PROMOTION_MARK_REPLY);
      return PATTERN_GO_ON;
    }
    if (HasWhiteMateInOne()) return PATTERN_GO_ON;
    if (!bCornered && HasBlackKingRoomBesidePromotedQueen(*this)) return PATTERN_DOUBTFUL;
    return ProbeMateWithinFivePlies() ? PATTERN_GO_ON : PATTERN_DOUBTFUL;
  }
  // With the root's black officers still active, a lone officer left is no
  // sign that the promotion decided anything.
  if (CountBlackOfficers(*this) <= 1 && data.m_nMobileBlackOfficers >= 2) return PATTERN_GO_ON;
  if (!IsPromotedQueenOutOfWhitesReach(*this)) return PATTERN_GO_ON;
  // White's own promotion is on its way and the black queen cannot stop it alone.
  if (CountWhiteOfficers(*this) < 3 && !data.m_bRootPositionFlag && HasDecisiveWhitePromotionOrPromotedQueen() &&
      TestBlackKingMobilityInQueenEnding())
    return PATTERN_GO_ON;
  if (HasWhiteMateInOne()) return PATTERN_GO_ON;
  const bool bKingHasRoom = !bCornered && HasBlackKingRoomBesidePromotedQueen(*this);
  if (!bKingHasRoom && ProbeMateWithinFivePlies()) return PATTERN_GO_ON;
  if (CanFreshWhiteQueenStillMateOnEdge(*this)) return PATTERN_GO_ON;
  return HasWhiteMateByChecksWithSingleReplies() ? PATTERN_GO_ON : PATTERN_DOUBTFUL;
}

namespace {

bool IsPromotedQueenOutOfWhitesReach(TChessboard& position) {
  const int to = position.m_LastMove.m_To;
  if (!position.IsSquareAttackedByWhite(FileOf(to), RankOf(to))) return true;
  // Taking a white rook or queen out of check pays even where White attacks,
  // unless it was a pinned figure White can simply take back.
  const TFigureCode taken = position.m_pParent->m_Board[to];
  return IsRookOrQueenOf(WHITE, taken) && position.m_pParent->m_BlackKingChecker == CHECKER_NONE &&
         position.IsCaptureOfPinnedWhiteFigureUnanswered();
}

bool HasBlackKingRoomBesidePromotedQueen(TChessboard& position) {
  // White's queen promotion of the last move is allowed to need time.
  if (position.m_pParent->m_LastMove.PromotedKind() == QUEEN) return false;
  uint8_t flights;
  {
    TLiftedFigure king(position, TSquare(position.m_BlackKing.Square()));
    flights = position.ListBlackKingFlightSquares();
  }
  if (flights >= 2) return true;
  return flights == 1 && !position.HasWhiteBatteryAgainstSquare(position.m_pSearchData->m_aBlackKingFlights[0]);
}

bool CanFreshWhiteQueenStillMateOnEdge(TChessboard& position) {
  if (position.m_WhiteKingChecker != CHECKER_NONE || position.BlackKingEdgeDistance() != 0 ||
      !position.HasWhitePromotedToQueenRecently())
    return false;
  const int officers = CountWhiteOfficers(position);
  const bool bLightForce =
      (officers >= 1 && officers <= 3) || (officers == 4 && CountHeavyFigures(position.m_aFigureCounts, WHITE) == 1);
  if (!bLightForce || !position.HasWhiteQueenSafeMove()) return false;
  return position.m_pSearchData->m_nQuickDeepeningNesting != 0 || position.FindMateByIterativeDeepeningUpTo11Plies();
}

}  // namespace
