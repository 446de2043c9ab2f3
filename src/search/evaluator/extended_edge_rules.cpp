// The rule block of the extended-edge heuristic: White mates with the black
// king kept on the edge or on the ring next to it. The strict form asks for
// an immediate mate as soon as the king stands off the edge itself; the
// normal form acts only once the king is two squares or more from the edge
// and then weighs the material White has won, the king's room to run and
// the deferred check that judges the line some moves later.

#include <algorithm>
#include <cstdlib>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsBlackKingRunCoveredByWhiteForce(const TChessboard& position);

int8_t MateTestVerdict(bool bMate) { return bMate ? PATTERN_DROP : PATTERN_DOUBTFUL; }

// c3, c6, f3 or f6: from there the king still has room toward both sides.
bool IsC3TypeSquare(int square) {
  const auto third = [](int line) { return line == 2 || line == 5; };
  return third(FileOf(square)) && third(RankOf(square));
}

bool IsOnEdgeFileOrRank(int square) { return IsEdgeLine(FileOf(square)) || IsEdgeLine(RankOf(square)); }

}  // namespace

int8_t TChessboard::ApplyExtendedEdgeRules(TPatternCall& call) {
  // With the sweeping rook the block judges only lines where Black keeps
  // officers of its own or White has none left.
  if ((m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) && !HasBlackOfficerBesidesFreshPromotion() &&
      CountWhiteOfficers(*this) > 0)
    return PATTERN_GO_ON;
  if (m_pSearchData->m_bExtEdgeStrict) return ApplyStrictExtendedEdgeRule();
  if (BlackKingEdgeDistance() <= 1) return PATTERN_GO_ON;
  // A fresh white queen deserves a move before the king's run is judged.
  if (m_pParent && m_pParent->m_LastMove.PromotedKind() == QUEEN) return PATTERN_GO_ON;
  if (IsExtendedEdgeRelaxedByMaterial()) return PATTERN_GO_ON;
  return JudgeBlackKingEscapeFromExtendedEdge(call);
}

// The strict form.

int8_t TChessboard::ApplyStrictExtendedEdgeRule() {
  const int king = m_BlackKing.Square();
  const int8_t reference = m_pSearchData->m_sqKeepKingExceptionFrom;
  const int referenceSquare = reference >= 0 ? reference : HeuristicsRoot(*this).m_BlackKing.Square();
  if (m_Board[m_LastMove.m_To] != BLACK_KING) {
    if (IsOnEdgeFileOrRank(king) || king == HeuristicsRoot(*this).m_BlackKing.Square()) return PATTERN_GO_ON;
    if (IsCheckAnsweredByUnguardedBlock() || CanWhiteWinLastMovedBlackFigure()) return PATTERN_GO_ON;
    return MateTestVerdict(HasWhiteMateInOne());
  }
  const int to = m_LastMove.m_To;
  if (IsEdgeSquare(to) || referenceSquare == m_LastMove.m_From || referenceSquare == to) return PATTERN_GO_ON;
  if (IsKingMoveAfterWhiteWonFigure(TWonFigureRule::Plain)) return PATTERN_GO_ON;
  if (HasWhiteMateInOne()) return PATTERN_DROP;
  if (m_aFigureCounts[FC_WHITE_QUEENS] == 0 && CanWhitePromoteSeventhRankPawn() == 0)
    return MateTestVerdict(ProbeMateByChecksInThree());
  // A queen on the board or one to come: the deeper probes.
  if (CountBlackOfficers(*this) > 0) return MateTestVerdict(ProbeMateBySingleReplyCheck());
  return MateTestVerdict(ProbeMateByForcingSecondMoveInFive());
}

// The normal form.

bool TChessboard::IsExtendedEdgeRelaxedByMaterial() {
  const TSearchData& data = *m_pSearchData;
  const int captures = data.m_nRelaxOnCaptures;
  if (captures == 0 || !m_pProblem) return false;
  int gain = CountMaterialGainSinceStart(data.m_bRelaxOnCapturesInclPawns);
  if (gain != captures - 1) return gain >= captures;
  // One unit short: a black officer White is about to win, or a pawn that
  // runs through, makes up the difference.
  const int blackOfficers = CountBlackOfficers(*this);
  TSquare target = NO_SQUARE;
  if (blackOfficers == 1) target = FindNextBlackOfficerSquare(m_Board, NO_SQUARE);
  else if (m_LastMove.PromotedKind()) target = m_LastMove.m_To;
  if (target != NO_SQUARE) {
    const int file = FileOf(target), rank = RankOf(target);
    if (IsSquareAttackedByWhite(file, rank)) {
      if (!IsSquareAttackedByBlack(file, rank)) ++gain;
    } else if (blackOfficers == 1 && m_aFigureCounts[FC_WHITE_QUEENS] == 1 &&
               CanWhiteQueenWinFigureByCheck(file, rank)) {
      ++gain;
    }
  }
  const TBitboard advancedPawns = FiguresWithBits(WHITE, PAWN) & (RankSquares(5) | RankSquares(6) | RankSquares(7));
  if (gain < captures && advancedPawns && IsWhitePawnPromotionUnstoppable())
    ++gain;
  return gain >= captures;
}

int8_t TChessboard::JudgeBlackKingEscapeFromExtendedEdge(TPatternCall& call) {
  const TSearchData& data = *m_pSearchData;
  const int king = m_BlackKing.Square();
  const uint16_t plies = m_nMoves;
  const int blackOfficers = CountBlackOfficers(*this), whiteOfficers = CountWhiteOfficers(*this);
  if (data.m_bRelaxOnAdvancedPawn && IsWhitePawnPromotionUnstoppable()) return PATTERN_GO_ON;
  if (blackOfficers == 0 && whiteOfficers > 0 && IsC3TypeSquare(king)) return PATTERN_GO_ON;
  if (m_wFlags2 & F2_EDGE_KING_STEP) return plies < data.m_nDeferCheckUntil ? PATTERN_DOUBTFUL : PATTERN_GO_ON;
  if (data.m_bEdgeInclCorner && IsC3TypeSquare(king)) return PATTERN_GO_ON;
  if (!(m_wFlags & F_QUICK_SEARCH_DEEPER) && IsBlackKingRunCoveredByWhiteForce(*this)) return PATTERN_GO_ON;
  if (m_Board[m_LastMove.m_To] != BLACK_KING && CanSideToMoveWinLastMovedFigure()) return PATTERN_GO_ON;
  if (CountBlackKingEscapeRingSquares(0) == 0) return PATTERN_GO_ON;
  if (HasWhiteMateInOne()) return PATTERN_DROP;
  const uint8_t* counts = m_aFigureCounts;
  const bool bMinorOrKingNear = CountMinorFigures(counts, WHITE) > 0 || KingDistance(*this) <= 2;
  if (CountHeavyFigures(counts, WHITE) >= 2 && data.m_nMobileBlackOfficers == 0 && bMinorOrKingNear &&
      ProbeMateInFive())
    return PATTERN_DROP;
  if (data.m_nDeferCheckMoves == 0 || data.m_nRelaxOnCaptures == 0) return PATTERN_DOUBTFUL;
  return DeferEdgeKingCheck(call, TDeferLimit::Always);
}

namespace {

// White's heavy force around the king (with a queen), or a king on a
// c3-type square that stood on the extended edge two plies before.
bool IsBlackKingRunCoveredByWhiteForce(const TChessboard& position) {
  const uint8_t* counts = position.m_aFigureCounts;
  if (counts[FC_WHITE_QUEENS] > 0) {
    if (CountHeavyFigures(counts, WHITE) < 3) return false;
    const uint8_t heavy = position.CountWhiteHeavyFiguresNearBlackKing();
    return heavy >= 3 || (heavy == 2 && position.CountWhiteMinorFiguresNearBlackKing() >= 2);
  }
  // Without a queen: a king that stepped off the extended edge onto a
  // c3-type square may still be driven back.
  const TChessboard* before = position.m_pParent ? position.m_pParent->m_pParent : nullptr;
  return IsC3TypeSquare(position.m_BlackKing.Square()) && before && before->BlackKingEdgeDistance() <= 1;
}

}  // namespace

// The extended-edge rule's own tests.

uint8_t TChessboard::CountBlackKingEscapeRingSquares(int) {
  const int king = m_BlackKing.Square();
  TLiftedFigure lifted(*this, TSquare(king));
  const auto isFree = [&](int square) {
    return !IsBlack(m_Board[square]) && !IsSquareAttackedByWhite(FileOf(square), RankOf(square));
  };
  TBitboard flights = 0;
  for (TBitboard neighbours = g_abbKingAttacks[king]; neighbours;) {
    const int square = PopLowestSquare(neighbours);
    if (isFree(square)) flights |= SquareBit(square);
  }
  uint8_t count = 0;
  for (int fileStep = -2; fileStep <= 2; ++fileStep)
    for (int rankStep = -2; rankStep <= 2; ++rankStep) {
      const int file = FileOf(king) + fileStep, rank = RankOf(king) + rankStep;
      if (SquareDistance(file, rank, FileOf(king), RankOf(king)) != 2) continue;
      if (!IsOnBoard(file, rank)) continue;
      const int square = MakeSquare(file, rank);
      // A ring square counts when the king reaches it over one of its flights.
      if (isFree(square) && (g_abbKingAttacks[square] & flights)) ++count;
    }
  return count;
}
