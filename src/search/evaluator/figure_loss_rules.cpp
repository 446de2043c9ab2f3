// The rule block of the no-figure-loss heuristic. Under it White is expected
// to win without giving material away; when Black has just taken a white
// figure the line either still mates quickly (the reply is no defence), or
// White keeps enough of a grip on the black king to go on (the reply is
// marked), or it is doubtful.

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"

namespace {

bool IsLossOfWhiteFigureJudged(const TChessboard& position);
bool CanWhiteWinLoneBlackOfficer(TChessboard& position, int officer);
bool IsGripKeptAfterFigureLoss(TChessboard& position);

// What counts as a loss under the heuristic's pawn mode.
enum TDontLoseScope : uint8_t { LOSE_OFFICERS_ONLY = 0, LOSE_PAWNS_TOO = 1, LOSE_ADVANCED_PAWNS_TOO = 2 };

bool IsBlackOfficer(TFigureCode code) { return IsBlack(code) && KindOf(code) >= BISHOP; }

// Black's only officer, the first from a1.
int FindBlackOfficer(const TChessboard& position) {
  for (int square = 0; square < 64; ++square)
    if (IsBlackOfficer(position.m_Board[square])) return square;
  return NO_SQUARE;
}

}  // namespace

int8_t TChessboard::ApplyNoFigureLossRule(TPatternCall& call) {
  const TKingSquare& king = m_BlackKing;
  // The short form: an officer has already gone, only the king's room counts.
  if (m_wFlags2 & F2_WHITE_OFFICER_LOST)
    return HasBlackKingFlightSquareFrom(king.m_File, king.m_Rank) ? PATTERN_DOUBTFUL : PATTERN_GO_ON;
  if (!m_pParent || !IsLossOfWhiteFigureJudged(*this)) return PATTERN_GO_ON;
  if (HasWhiteMateInOne()) return PATTERN_DROP;
  const bool bPawnTaken = m_pParent->m_Board[m_LastMove.m_To] == WHITE_PAWN;
  const int blackOfficers = CountBlackOfficers(*this);
  bool bMate = false;
  if (bPawnTaken) {
    if (CountHeavyFigures(m_aFigureCounts, WHITE) != 0) {
      // A pawn lost against a bare black force is no loss that matters.
      if (blackOfficers == 0) return PATTERN_GO_ON;
      bMate = ProbeMateOnEdgeUpTo11Plies();
    }
  } else if (blackOfficers == 0 ||
             (blackOfficers == 1 && CanWhiteWinLoneBlackOfficer(*this, FindBlackOfficer(*this)))) {
    bMate = ProbeMateOnEdgeUpTo9Plies();
  }
  if (bMate) return PATTERN_DROP;
  if (!IsGripKeptAfterFigureLoss(*this)) return PATTERN_DOUBTFUL;
  call.Mark(PROMOTION_MARK_REPLY);
  return PATTERN_GO_ON;
}

namespace {

// Steps of the no-figure-loss rule: the black capture of the last move is
// one the heuristic judges (by its pawn mode and officer allowance, never a
// recapture in an exchange); White wins Black's only officer on the square;
// White keeps its grip after the loss (a king without flight against real
// force, or at most one flight, two officers and a safe check).
bool IsLossOfWhiteFigureJudged(const TChessboard& position) {
  const int to = position.m_LastMove.m_To;
  const TFigureCode taken = position.m_pParent->m_Board[to];
  if (!IsWhite(taken)) return false;
  const TSearchData& data = *position.m_pSearchData;
  const uint8_t scope = data.m_nDontLoseFiguresScope;
  if (scope == LOSE_OFFICERS_ONLY && position.m_pProblem) {
    const int startOfficers = position.m_pProblem->m_aMaterial[PROBLEM_MATERIAL_WHITE_FIGURES] - 1;
    if (CountWhiteOfficers(position) >= startOfficers - data.m_nDontLoseOfficersAllowance) return false;
  }
  if (taken == WHITE_PAWN && scope != LOSE_PAWNS_TOO && !(scope == LOSE_ADVANCED_PAWNS_TOO && RankOf(to) >= 5))
    return false;
  // Black took back where White had just taken a black officer: an exchange.
  const TChessboard* before = position.m_pParent->m_pParent;
  return !before || !IsBlackOfficer(before->m_Board[to]);
}

bool CanWhiteWinLoneBlackOfficer(TChessboard& position, int officer) {
  const int file = FileOf(officer), rank = RankOf(officer), whiteKing = position.m_WhiteKing.Square();
  const bool bKingTakes = SquareDistance(whiteKing, officer) == 1 &&
                          !position.IsSquareAttackedByBlackWithSquareEmptied(file, rank, whiteKing);
  const uint8_t checker = position.m_WhiteKingChecker;
  const bool bCheckAllowsOthers = checker == CHECKER_NONE || checker == officer ||
                                  (checker != CHECKER_DOUBLE && IsSquareBetween(officer, whiteKing, checker));
  if (!bCheckAllowsOthers) return bKingTakes;
  uint8_t attacker;
  return bKingTakes || position.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
}

bool IsGripKeptAfterFigureLoss(TChessboard& position) {
  const TKingSquare& king = position.m_BlackKing;
  const int officers = CountWhiteOfficers(position);
  const bool bForceLeft = CountHeavyFigures(position.m_aFigureCounts, WHITE) != 0 ||
                          CountMinorFigures(position.m_aFigureCounts, WHITE) >= 2 ||
                          position.m_aFigureCounts[FC_WHITE_PAWNS] >= 2;
  if (!position.HasBlackKingFlightSquareFrom(king.m_File, king.m_Rank) && officers >= 1 && bForceLeft) return true;
  uint8_t flights;
  {
    TLiftedFigure lifted(position, TSquare(king.Square()));
    flights = position.CountBlackKingFlightSquares();
  }
  return flights < 2 && officers > 1 && position.HasWhiteSafeCheckEntry();
}

}  // namespace
