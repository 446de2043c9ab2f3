// The rule blocks of the king-near-corner and king-on-the-edge heuristics.
// Both assume the mate comes with the black king held at the rim. The corner
// rule refutes a king that has left its corner zone. The edge rule, in its
// relaxed form, judges a king that has left the edge: it lets the line go on
// when White's material has grown enough (the dynamic relaxations), when
// the king stands just off a corner with White's heavy figures around it, or
// when a quick mate is at hand; otherwise the line is doubtful, or, with a
// deferred check, marked so that the line is judged some moves later. In its
// strict form every black king move is judged, and with "ALMOST_STRICT" the
// king may use one step of its own once.

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"

namespace {

bool IsBlackKingOutsideCornerZone(const TChessboard& position);
bool IsKingOnEdgeRuleStrict(const TChessboard& position);
bool IsInnerBoxClosedAroundKing(TChessboard& position);
bool HasBlackKingInnerStep(const TChessboard& position);
bool IsJustOffCornerKingHeld(TChessboard& position);
bool IsViolationUnlessQueenFalls(const TChessboard& position);
bool IsKingStepOffCoveredPromotionSquare(TChessboard& position);
bool HasBlackLostHeavyFiguresSinceRoot(const TChessboard& position);
bool IsPromotionSquareDefenceRemovable(TChessboard& position, int king);

bool IsJustOffCorner(int square) {
  return g_abEdgeDistance[FileOf(square)] == 1 && g_abEdgeDistance[RankOf(square)] == 1;
}

// The king stands on an edge line of the square: its file when that is the
// a- or h-file, its rank when that is the first or eighth rank.
bool IsOnEdgeLineOf(int king, int square) {
  return (IsEdgeLine(FileOf(square)) && FileOf(king) == FileOf(square)) ||
         (IsEdgeLine(RankOf(square)) && RankOf(king) == RankOf(square));
}

// The start position's officer balance: White's figures less Black's (the
// kings cancel out).
int StartOfficerBalance(const TProblem& problem) {
  return problem.m_aMaterial[PROBLEM_MATERIAL_WHITE_FIGURES] - problem.m_aMaterial[PROBLEM_MATERIAL_BLACK_FIGURES];
}

int StartPawnBalance(const TProblem& problem) {
  return problem.m_aMaterial[PROBLEM_MATERIAL_WHITE_PAWNS] - problem.m_aMaterial[PROBLEM_MATERIAL_BLACK_PAWNS];
}

}  // namespace

int8_t TChessboard::ApplyKingNearCornerAndEdgeRules(TPatternCall& call) {
  if ((m_SpecialHeuristics & SH_KEEPKINGNEARCORNER) && IsBlackKingOutsideCornerZone(*this) && !HasWhiteMateInOne())
    return PATTERN_DOUBTFUL;
  if (!(m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE)) return PATTERN_GO_ON;
  // From here on the edge rule decides, also when the corner rule is in force.
  call.nReason = int32_t(SH_KEEPKINGONTHEEDGE);
  return IsKingOnEdgeRuleStrict(*this) ? ApplyStrictEdgeRule(call) : ApplyRelaxedEdgeRule(call);
}

namespace {

// Steps of the king-near-corner and king-on-the-edge rules. The corner
// bound: a positive one on the sum of the king's file and rank distances to
// the edge, any other on the larger of them. The edge rule is strict under
// "STRICT", unless the second flag word forces the relaxed form or the
// custom forced-mate cycle runs. The figure White's last move took (EMPTY
// for none or a white one).
bool IsBlackKingOutsideCornerZone(const TChessboard& position) {
  const int corner = position.m_pSearchData->m_chKingNearCorner;
  const int file = g_abEdgeDistance[position.m_BlackKing.m_File], rank = g_abEdgeDistance[position.m_BlackKing.m_Rank];
  // A positive bound counts squares from the corner, the others king steps.
  return corner > 0 ? file + rank > corner : std::max(file, rank) > -corner;
}

bool IsKingOnEdgeRuleStrict(const TChessboard& position) {
  const TSearchData& data = *position.m_pSearchData;
  const bool bCustomForcedMate = (position.m_SpecialHeuristics & SH_FINDFORCEDMATE) && data.m_bFFMCycleTwice;
  return data.m_bKeepKingStrict && !(position.m_wFlags2 & F2_CANDIDATE_MARK) && !bCustomForcedMate;
}

}  // namespace

TFigureCode TChessboard::FigureTakenByWhitesLastMove() const {
  if (!m_pParent || !m_pParent->m_pParent || m_pParent->m_LastMove.IsPass()) return EMPTY;
  const TFigureCode taken = m_pParent->m_pParent->m_Board[m_pParent->m_LastMove.m_To];
  return IsBlack(taken) ? taken : EMPTY;
}

// The relaxed form.

int8_t TChessboard::ApplyRelaxedEdgeRule(TPatternCall& call) {
  const TSearchData& data = *m_pSearchData;
  const bool bSweepingRook = m_SpecialHeuristics & SH_SWEEPINGWHITEROOK;
  if (BlackKingEdgeDistance() == 0 && !bSweepingRook && !data.m_bKeyWhiteFigureIsRook) return PATTERN_GO_ON;
  if (bSweepingRook && !HasBlackOfficerBesidesFreshPromotion() && CountWhiteOfficers(*this) > 0) return PATTERN_GO_ON;
  if (IsEdgeRuleRelaxedByMaterial() || IsInnerBoxClosedAroundKing(*this)) return PATTERN_GO_ON;
  bool bJustOffCorner = false;
  if (!IsEdgeKingViolation(bJustOffCorner)) return PATTERN_GO_ON;
  const uint16_t plies = m_nMoves;
  if (m_wFlags2 & F2_EDGE_KING_STEP) return plies < data.m_nDeferCheckUntil ? PATTERN_DOUBTFUL : PATTERN_GO_ON;
  if (data.m_nDeferCheckMoves == 0 || data.m_nRelaxOnCaptures == 0 || data.m_bRelaxExtEdgeOnly)
    return JudgeEdgeKingViolation(bJustOffCorner);
  return DeferEdgeKingCheck(call, TDeferLimit::WithReplyOnly);
}

int8_t TChessboard::DeferEdgeKingCheck(TPatternCall& call, TDeferLimit limit) {
  const TSearchData& data = *m_pSearchData;
  // A line without material left to change the balance is judged now, any
  // other is marked and judged D moves later.
  if (data.m_bSkipDeferIfNoBalanceChange && CountBlackOfficers(*this) == 0 &&
      (!data.m_bRelaxOnCapturesInclPawns || m_aFigureCounts[FC_BLACK_PAWNS] == 0)) {
    const TSquare pawn = FindLastWhitePawnSquare();
    if (pawn == NO_SQUARE || RankOf(pawn) < 7 - data.m_nDeferCheckMoves) return PATTERN_DOUBTFUL;
  }
  call.Mark(PROMOTION_MARK_EVALUATED);
  if (call.pReply || limit == TDeferLimit::Always)
    m_pSearchData->m_nDeferCheckUntil = static_cast<uint16_t>(std::max(1, m_nMoves - 2 * data.m_nDeferCheckMoves));
  return PATTERN_GO_ON;
}

int TChessboard::CountMaterialGainSinceStart(bool bWithPawns) const {
  int gain = CountWhiteOfficers(*this) - CountBlackOfficers(*this) - StartOfficerBalance(*m_pProblem);
  if (bWithPawns)
    gain += m_aFigureCounts[FC_WHITE_PAWNS] - m_aFigureCounts[FC_BLACK_PAWNS] - StartPawnBalance(*m_pProblem);
  return gain;
}

bool TChessboard::IsEdgeRuleRelaxedByMaterial() {
  const TSearchData& data = *m_pSearchData;
  if (data.m_bRelaxExtEdgeOnly || !m_pProblem) return false;
  if (data.m_nRelaxOnCaptures > 0) {
    int blackOfficers = CountBlackOfficers(*this);
    // A fresh black promotion White wins at once does not count.
    const int to = m_LastMove.m_To;
    if (m_LastMove.PromotedKind() && IsSquareAttackedByWhite(FileOf(to), RankOf(to)) &&
        !IsSquareAttackedByBlack(FileOf(to), RankOf(to)))
      --blackOfficers;
    const int gain = CountMaterialGainSinceStart(data.m_bRelaxOnCapturesInclPawns) +
                     (CountBlackOfficers(*this) - blackOfficers);
    if (gain >= data.m_nRelaxOnCaptures) return true;
  }
  return data.m_bRelaxOnAdvancedPawn && IsWhitePawnPromotionUnstoppable();
}

namespace {

bool IsInnerBoxClosedAroundKing(TChessboard& position) {
  const int officers = CountWhiteOfficers(position);
  if (CountBlackOfficers(position) != 0 || officers == 0 || position.BlackKingEdgeDistance() != 1) return false;
  if (!position.m_pProblem || officers - StartOfficerBalance(*position.m_pProblem) < 1) return false;
  if (!HasBlackKingInnerStep(position)) return true;
  return position.m_nMoves >= 7 && officers >= 2 && position.HasWhiteMoveLeavingNoInnerFlightSquare();
}

bool HasBlackKingInnerStep(const TChessboard& position) {
  for (TBitboard steps = g_abbKingAttacks[position.m_BlackKing.Square()]; steps;) {
    const int square = PopLowestSquare(steps);
    if (IsEdgeSquare(square) || IsBlack(position.m_Board[square])) continue;
    if (!position.IsSquareAttackedByWhite(FileOf(square), RankOf(square))) return true;
  }
  return false;
}

}  // namespace

bool TChessboard::IsEdgeKingViolation(bool& bJustOffCorner) {
  const TSearchData& data = *m_pSearchData;
  const int king = m_BlackKing.Square();
  const bool bOnEdge = BlackKingEdgeDistance() == 0;
  const TFigureCode taken = FigureTakenByWhitesLastMove();
  bool bViolation = false;
  if (!bOnEdge && (taken == EMPTY || taken == BLACK_PAWN)) {
    // A small material-class root wants the king on the edge itself.
    if (!data.m_bEdgeInclCorner && (m_wFlags & F_QUICK_SEARCH_DEEPER)) {
      bViolation = true;
    } else {
      bJustOffCorner = IsJustOffCorner(king);
      bViolation = !bJustOffCorner || (!data.m_bEdgeInclCorner && !IsJustOffCornerKingHeld(*this));
    }
    if (bViolation) return IsViolationUnlessQueenFalls(*this);
  }
  const TChessboard* owner = data.m_pOwnerChessboard;
  if (owner && (owner->m_SpecialHeuristics & SH_KEYWHITEFIGURE) && data.m_bKeyWhiteFigureIsRook &&
      m_nMoves > m_nRootMoves / 2) {
    // The king has to stay on the key rook's edge line.
    const int key = data.m_sqKeyWhiteFigure;
    TMove check;
    if (!IsOnEdgeLineOf(king, key) && taken == EMPTY && (!IsEdgeSquare(king) || !FindWhiteCheckForcingRetreatWithoutRepetition(&check)))
      bViolation = true;
  }
  if (!bViolation && (m_SpecialHeuristics & SH_SWEEPINGWHITEROOK)) {
    // The sweeping rook keeps the king on its own edge file.
    const int rootKing = HeuristicsRoot(*this).m_BlackKing.Square();
    const int file = FileOf(king), rank = RankOf(king);
    const bool bOtherEdgeLine = IsEdgeLine(rank) || (IsEdgeLine(file) && file != FileOf(rootKing));
    if (IsEdgeSquare(rootKing) && bOtherEdgeLine) {
      if (rank == RankOf(rootKing) && IsEdgeLine(rank)) return false;
      if (taken == EMPTY) bViolation = true;
    }
  }
  return bViolation && IsViolationUnlessQueenFalls(*this);
}

namespace {

bool IsJustOffCornerKingHeld(TChessboard& position) {
  if (position.m_aFigureCounts[FC_WHITE_QUEENS] == 0) {
    // Without a queen the king may come off the edge one step only.
    const TChessboard* before = position.m_pParent ? position.m_pParent->m_pParent : nullptr;
    return before && before->BlackKingEdgeDistance() == 0;
  }
  if (CountHeavyFigures(position.m_aFigureCounts, WHITE) < 3) return false;
  const int heavy = position.CountWhiteHeavyFiguresNearBlackKing();
  return heavy >= 3 || (heavy == 2 && position.CountWhiteMinorFiguresNearBlackKing() >= 2);
}

bool IsViolationUnlessQueenFalls(const TChessboard& position) {
  // Black's last heavy hope, the queen, is en prise: White wins it first.
  const uint8_t* counts = position.m_aFigureCounts;
  if (counts[FC_BLACK_QUEENS] != 1 || CountBlackOfficers(position) - 1 >= 2) return true;
  if (CountHeavyFigures(counts, WHITE) == 0) return true;
  const int queen = LowestSquare(position.FiguresWithBits(BLACK, QUEEN));
  return !position.IsSquareAttackedByWhite(FileOf(queen), RankOf(queen));
}

}  // namespace

int8_t TChessboard::JudgeEdgeKingViolation(bool bJustOffCorner) {
  const int flights = std::min<int>(CountBlackKingFlightSquares(), 2);
  if (CountWhiteOfficers(*this) >= 2 &&
      (bJustOffCorner || flights < 2 || HasWhiteSafeBatteryAgainstSquare(m_BlackKing.Square()) ||
       CanWhiteQueenMoveSafelyNextToBlackKing()) &&
      HasWhiteMatingCheck())
    return PATTERN_DROP;
  const int force = CountHeavyFigures(m_aFigureCounts, WHITE) + (KingDistance(*this) == 2);
  if (force >= 3 && flights < 2 && ProbeMateInFive()) return PATTERN_DROP;
  return PATTERN_DOUBTFUL;
}

// The strict form.

int8_t TChessboard::ApplyStrictEdgeRule(TPatternCall&) {
  const TSearchData& data = *m_pSearchData;
  const int8_t allowed = data.m_sqKeepKingExceptionFrom;
  const int allowedSquare = allowed >= 0 ? allowed : HeuristicsRoot(*this).m_BlackKing.Square();
  if (m_Board[m_LastMove.m_To] != BLACK_KING) return JudgeStrictEdgeFigureMove(allowedSquare);
  return JudgeStrictEdgeKingMove(allowedSquare);
}

int8_t TChessboard::JudgeStrictEdgeFigureMove(int allowedSquare) {
  const TSearchData& data = *m_pSearchData;
  if (!data.m_bKeepKingAllowExceptions || m_BlackKing.Square() == allowedSquare) return PATTERN_GO_ON;
  if (CanWhiteHandleBlackPawnMove()) return PATTERN_GO_ON;
  const int to = m_LastMove.m_To;
  if ((m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && std::count(m_aDLFUSquares, m_aDLFUSquares + 8, to) &&
      CanSideToMoveWinLastMovedFigure())
    return PATTERN_GO_ON;
  if (IsCheckAnsweredByUnguardedBlock()) return PATTERN_GO_ON;
  if (HasWhiteMateInOne()) return PATTERN_DROP;
  bool bSearched = false;
  if (m_pParent && m_pParent->DidWhiteCaptureLeaveBlackOfficersBoxedIn()) {
    if (FindMateByIterativeDeepeningUpTo13Plies()) return PATTERN_DROP;
    bSearched = true;
  }
  if (m_LastMove.PromotedKind() && CanWhiteWinMaterialIntoHeldKingZone(0)) return PATTERN_GO_ON;
  if (!bSearched && m_aFigureCounts[FC_WHITE_QUEENS] && BlackKingEdgeDistance() == 0 && KingDistance(*this) <= 2 &&
      HasWhiteMatingCheck())
    return PATTERN_DROP;
  return TryAllowBlackKingStep() ? PATTERN_GO_ON : PATTERN_DOUBTFUL;
}

bool TChessboard::IsCheckAnsweredByUnguardedBlock() {
  const uint8_t checker = m_pParent ? m_pParent->m_BlackKingChecker : CHECKER_NONE;
  const int to = m_LastMove.m_To;
  if (checker == CHECKER_NONE || checker == CHECKER_DOUBLE || to == checker) return false;
  if (IsSquareAttackedByBlackExceptKing(FileOf(to), RankOf(to))) return false;
  if (SquareDistance(m_BlackKing.Square(), to) != 1) return true;
  // Beside its king the blocking figure holds only while White cannot take
  // it with the checker out of the way.
  TLiftedFigure checking(*this, TSquare(checker));
  uint8_t attacker;
  return !FindWhiteAttackerOfSquare<King, MarkPinned>(FileOf(to), RankOf(to), attacker);
}

int8_t TChessboard::JudgeStrictEdgeKingMove(int allowedSquare) {
  const TSearchData& data = *m_pSearchData;
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  const uint16_t plies = m_nMoves;
  if (data.m_bKeepKingAllowExceptions && (allowedSquare == from || allowedSquare == to)) return PATTERN_GO_ON;
  if (allowedSquare == to &&
      (plies + 2 >= m_nRootMoves || (IsMoveReversingPrevious() && m_pParent && m_pParent->IsMoveReversingPrevious())))
    return PATTERN_GO_ON;
  if (IsKingMoveAfterWhiteWonFigure(TWonFigureRule::SeaSnakePawnsFree)) return PATTERN_GO_ON;
  const int king = m_BlackKing.Square();
  if ((m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) && data.m_nProbeNesting && RankOf(king) != 0 &&
      m_aFigureCounts[FC_WHITE_QUEENS] && BlackKingEdgeDistance() <= 1)
    return PATTERN_GO_ON;
  if (IsKingStepOffCoveredPromotionSquare(*this)) return PATTERN_GO_ON;
  bool bMate;
  if (HasBlackLostHeavyFiguresSinceRoot(*this)) {
    if (BlackKingEdgeDistance() == 0) return PATTERN_GO_ON;
    bMate = HasWhiteMateInOne();
  } else {
    if (HasWhiteMateInOne()) return PATTERN_DROP;
    const int8_t probe = ProbeStrictEdgeKingMove();
    if (probe != PATTERN_UNDECIDED) return probe;
    bMate = false;
  }
  if (bMate) return PATTERN_DROP;
  if (!data.m_bKeepKingAllowExceptions) return PATTERN_DOUBTFUL;
  return TryAllowBlackKingStep() ? PATTERN_GO_ON : PATTERN_DOUBTFUL;
}

bool TChessboard::IsKingMoveAfterWhiteWonFigure(TWonFigureRule rule) const {
  const TFigureCode taken = FigureTakenByWhitesLastMove();
  if (taken == EMPTY) return false;
  const TChessboard* white = m_pParent->m_pParent;
  const int square = m_pParent->m_LastMove.m_To;
  // A pawn that stood there two plies before as well was no prize.
  const TChessboard* earlier = white->m_pParent ? white->m_pParent->m_pParent : nullptr;
  if (taken == BLACK_PAWN && earlier && earlier->m_Board[square] == BLACK_PAWN) return false;
  if (m_nRootMoves - m_nMoves <= 2) return true;
  // Only a recapture in an exchange is judged.
  const TMove& black = white->m_LastMove;
  if (!white->m_pParent || black.IsPass()) return true;
  const TFigureCode blackTook = white->m_pParent->m_Board[black.m_To];
  const bool bSeaSnakePawn =
      rule == TWonFigureRule::SeaSnakePawnsFree && (m_SpecialHeuristics & SH_SEASNAKE) && blackTook == WHITE_PAWN;
  return blackTook == EMPTY || bSeaSnakePawn;
}

namespace {

bool IsKingStepOffCoveredPromotionSquare(TChessboard& position) {
  const int from = position.m_LastMove.m_From;
  if (RankOf(from) != 7 || position.m_Board[from - 8] != WHITE_PAWN) return false;
  const int file = FileOf(from);
  if (position.IsSquareAttackedByBlackExceptKing(file, 7)) return false;
  if (position.IsSquareAttackedByWhite(file, 7)) return true;
  return CountBlackOfficers(position) <= 1 && position.CanWhiteGuardSquareInOneMove2(file, 7, 0);
}

bool HasBlackLostHeavyFiguresSinceRoot(const TChessboard& position) {
  const TSearchData& data = *position.m_pSearchData;
  const uint8_t* counts = position.m_aFigureCounts;
  return data.m_nBlackHeavyFigures > 0 && CountHeavyFigures(counts, BLACK) == 0 &&
         CountMinorFigures(counts, BLACK) <= 1 && CountHeavyFigures(counts, WHITE) >= data.m_nWhiteHeavyFigures &&
         CountMinorFigures(counts, WHITE) >= data.m_nWhiteMinorFigures;
}

}  // namespace

int8_t TChessboard::ProbeStrictEdgeKingMove() {
  const TSearchData& data = *m_pSearchData;
  const int king = m_BlackKing.Square();
  // A queen promotion with a threat, or a defender of the eighth rank White
  // can remove, is worth the nine-ply probe.
  if ((m_nMoves > 1 && HasWhiteQueenPromotionWithThreat()) || IsPromotionSquareDefenceRemovable(*this, king))
    return ProbeMateByForcingSecondMoveInNine() ? PATTERN_DROP : PATTERN_UNDECIDED;
  if (m_aFigureCounts[FC_WHITE_QUEENS] == 0 && FindSafeWhitePromotion() == NO_SQUARE) {
    if (ProbeMateByChecksInThree()) return PATTERN_DROP;
    if (m_nMoves >= 5 && m_aFigureCounts[FC_WHITE_ROOKS] && CountHeavyFigures(m_aFigureCounts, BLACK) == 0 &&
        HasWhiteRookCheckSequence())
      return PATTERN_DROP;
    if (data.m_bKeepKingAllowExceptions && TryAllowBlackKingStep()) return PATTERN_GO_ON;
    return PATTERN_DOUBTFUL;
  }
  const bool bFiveUp = CountBlackOfficers(*this) == 0 || (BlackKingEdgeDistance() == 0 && KingDistance(*this) == 2);
  const bool bMate = bFiveUp ? ProbeMateByForcingSecondMoveInFive() : ProbeMateBySingleReplyCheck();
  return bMate ? PATTERN_DROP : PATTERN_UNDECIDED;
}

namespace {

bool IsPromotionSquareDefenceRemovable(TChessboard& position, int king) {
  if (RankOf(king) != 7 || position.m_Board[king - 8] != WHITE_PAWN) return false;
  if (position.HasBlackKingFlightSquareFrom(FileOf(king), RankOf(king))) return false;
  const int pawn = king - 8;
  for (const int side : {-1, +1}) {
    const int file = FileOf(king) + side;
    if (file < 0 || file > 7 || !IsBlack(position.m_Board[MakeSquare(file, 7)])) continue;
    if (position.IsSquareAttackedByWhiteWithSquareEmptied(file, 7, pawn) &&
        position.CanWhiteRemoveDefenderWithSquareEmptied(file, 7, pawn))
      return true;
  }
  return false;
}

}  // namespace

// The position's last move goes straight back along the move two plies
// before it.
bool TChessboard::IsMoveReversingPrevious() const {
  const TChessboard* before = m_pParent ? m_pParent->m_pParent : nullptr;
  return before && m_LastMove.m_From == before->m_LastMove.m_To && m_LastMove.m_To == before->m_LastMove.m_From;
}

bool TChessboard::TryAllowBlackKingStep() {
  TSearchData& data = *m_pSearchData;
  if (m_nRootMoves != m_nMoves + 4 || !(m_wFlags2 & F2_PASS_ROOT_MARK) || data.m_sqKeepKingExceptionFrom >= 0)
    return false;
  const int king = m_BlackKing.Square();
  if (SquareDistance(king, HeuristicsRoot(*this).m_BlackKing.Square()) != 2 || m_Board[m_LastMove.m_To] != BLACK_KING)
    return false;
  if (HasBlackKingFlightSquareFrom(m_BlackKing.m_File, m_BlackKing.m_Rank)) return false;
  data.m_sqKeepKingExceptionFrom = static_cast<int8_t>(m_LastMove.m_From);
  // The exception holds for this line from the root down.
  data.m_nKeepKingExceptionPlies = static_cast<uint16_t>(m_nRootMoves + 1);
  TChessboard* position = this;
  for (int ply = 0; ply <= 4 && position; ++ply, position = position->m_pParent)
    position->m_HeurParams = position->ComputeHeurParams();
  return true;
}
