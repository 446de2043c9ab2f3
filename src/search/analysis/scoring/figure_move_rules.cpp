// The main analysis's rules by moving figure for rooks, queens, bishops,
// knights and pawns: take the checker beside the black king, hunt the black
// knight, come nearer to the black king or to the centre with more room,
// keep the knight useful against black pawns, and run the pawns that promote.
// A queen passes both the rook-and-queen and the bishop-and-queen rules.

#include <algorithm>
#include <cstdlib>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/node_analysis.h"
#include "search/analysis/scoring/main_analysis.h"
#include "search/analysis/scoring/move_scoring.h"

namespace {

constexpr int APPROACH_AMPLIFICATION_CAP = 4;
constexpr int KNIGHT_HUNT_DISTANCE = 3;
constexpr int PROMOTION_RANK_FROM = 6;
constexpr uint8_t DIAGONAL_MOBILITY_UNKNOWN = 255;

int FloorDiv2(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

// The square stands three lines from the knight on its file or its rank: a
// bishop there can take the knight's flights in two.
bool IsKnightHuntSquare(int square, int knight) {
  return (FileOf(square) == FileOf(knight) && RankDistance(square, knight) == KNIGHT_HUNT_DISTANCE) ||
         (RankOf(square) == RankOf(knight) && FileDistance(square, knight) == KNIGHT_HUNT_DISTANCE);
}
int KnightHuntWeight(int square) {
  return (g_abEdgeDistance[FileOf(square)] + g_abEdgeDistance[RankOf(square)]) / 2 + 1;
}

bool HasWhiteHeavyFigure(const TChessboard& position) {
  return CountHeavyFigures(position.m_aFigureCounts, WHITE) != 0;
}

}  // namespace

// Rook and queen moves.
void TMoveScoring::ScoreRookOrQueenMove() {
  ScoreCheckerCaptureNextToBlackKing();
  const bool bHunting = ScoreKnightHuntByLine();
  if (!bHunting && !m_Values.m_bPromotionWins && m_Analysis.m_nPawnEndingVerdict == 0 && !m_Analysis.m_bSplitPawnsRook)
    ScoreRookApproach();
  if (!m_Values.m_bPromotionWins || m_MoveValues.m_nCaptureGain != 0 || m_Values.m_nHangingWhiteValue == 0) return;
  // With a won promotion in hand and a figure hanging, a move near the
  // black king into an unguarded square is no use.
  const int bk = BlackKingSquare();
  if ((SquareDistance(m_Move.m_To, bk) <= 2 && !m_Child.IsSquareAttackedByWhite(m_nToFile, m_nToRank)) ||
      m_Board.IsFirstFigureBelowUnstoppableWhitePawn(m_nToFile, m_nToRank))
    AddSecondary(1);
}

// A black rook or queen checking the white king from beside the black king
// is taken: with the capturer covered the gain is the black king's loss of
// room, else the checker's value.
void TMoveScoring::ScoreCheckerCaptureNextToBlackKing() {
  const uint8_t checker = m_Board.m_WhiteKingChecker;
  if (checker >= CHECKER_DOUBLE || !(m_Values.m_nWhiteKingChecker & ROOK) || m_Move.m_To != checker) return;
  const int bk = BlackKingSquare();
  if (SquareDistance(checker, bk) > 1) return;
  const int d = EdgeDistance(bk) - EdgeDistance(checker);
  if (m_Child.IsSquareAttackedByWhite(FileOf(checker), RankOf(checker))) {
    AddSecondary(-d);
    if (m_Figure == TMovedFigure::Queen) AddPrimary(-d);
  } else {
    AddPrimary(-FigureValue(m_Values.m_nWhiteKingChecker));
  }
}

// The knight hunt of SH_CAPTUREKNIGHT: take the undefended knight, or attack
// it along a free line. True when the move goes for the knight.
bool TMoveScoring::ScoreKnightHuntByLine() {
  const TMainAnalysis& v = m_Values;
  if (v.m_nCaptureKnightSquare == NO_SQUARE || v.m_bCaptureKnightDefended) return false;
  const int knight = v.m_nCaptureKnightSquare;
  bool bHunting = false;
  if (m_Move.m_To == knight) {
    AddPrimary(-3);
    bHunting = true;
  } else if (ShareRankOrFile(m_Move.m_To, knight) && !(Between(m_Move.m_To, knight) & m_Board.m_bbOccupied)) {
    AddPrimary(ChildGivesCheck() ? -2 : -1);
    bHunting = true;
  }
  if (m_Move.m_To == v.m_nRookTargetSquare) AddPrimary(-1);
  return bHunting;
}

// Nearer to the black king by files and ranks; a rook's approach counts
// double (up to four more) when no black pawn runs, or when its check
// leaves the king at most one flight.
void TMoveScoring::ScoreRookApproach() {
  const int bk = BlackKingSquare();
  int approach = ManhattanDistance(m_Move.m_From, bk) - ManhattanDistance(m_Move.m_To, bk);
  if (m_Figure == TMovedFigure::Rook) {
    const bool bNarrowCheck =
        m_Child.m_BlackKingChecker == m_Move.m_To && CountFlightsWithKingLifted(m_Child) <= 1;
    if (m_Values.m_nDangerousBlackPawn == NO_SQUARE || bNarrowCheck)
      approach += Sign(approach) * std::min(std::abs(approach), APPROACH_AMPLIFICATION_CAP);
  }
  AddSecondary(-approach);
}

// Bishop and queen moves: the first rule that applies is the only one.
void TMoveScoring::ScoreBishopOrQueenMove() {
  if (ScoreKnightHuntByDiagonal()) return;
  const TMainAnalysis& v = m_Values;
  const int bk = BlackKingSquare();
  if ((v.m_bBlackKingInCorner || v.m_nBlackKingEdgeDistance == 0) && ShareDiagonal(m_Move.m_From, bk)) {
    // Leaving the diagonal of a king in the corner or on the edge gives it air.
    if (ShareDiagonal(m_Move.m_To, bk))
      AddPrimary(1);
    else
      AddPrimary(v.m_bBlackKingInCorner ? 5 : 3);
    return;
  }
  ScoreBishopCentreAndMobility();
}

// The diagonal knight hunt: three lines from the knight a bishop takes its
// flights; true when the hunt's rules applied.
bool TMoveScoring::ScoreKnightHuntByDiagonal() {
  const TMainAnalysis& v = m_Values;
  const TMainAnalysisMove& mv = m_MoveValues;
  if (v.m_nCaptureKnightSquare == NO_SQUARE || v.m_nBlackKingEdgeDistance < 2) return false;
  const int knight = v.m_nCaptureKnightSquare;
  if (m_Move.m_To == knight) {
    AddPrimary(-2);
    return true;
  }
  if (IsKnightHuntSquare(m_Move.m_To, knight)) {
    AddSecondary(-KnightHuntWeight(m_Move.m_To));
    if (mv.m_nRecaptureValue > mv.m_nCaptureGain && !IsDefendedByFreeBlackPawn(m_Board, m_Move.m_To))
      AddPrimary(mv.m_nCaptureGain - mv.m_nRecaptureValue);
  }
  if (IsKnightHuntSquare(m_Move.m_From, knight)) AddSecondary(KnightHuntWeight(m_Move.m_From));
  return true;
}

// Toward the centre and to more diagonal room; a bishop that starts to bear
// on the black king's zone from a safe square comes first.
void TMoveScoring::ScoreBishopCentreAndMobility() {
  uint8_t& cached = m_Values.m_abDiagonalMobility[m_Move.m_From];
  if (cached == DIAGONAL_MOBILITY_UNKNOWN) cached = CountDiagonalMobility(m_Board.m_Board, m_Move.m_From);
  const int roomGain = CountDiagonalMobility(m_Child.m_Board, m_Move.m_To) - cached;
  int weight = SquareCentreDistance(m_Move.m_To) - SquareCentreDistance(m_Move.m_From) - FloorDiv2(roomGain);
  if (m_Analysis.m_nLockedShuttle == 1) weight /= 2;
  if (m_Figure == TMovedFigure::Queen) {
    AddSecondary(weight / 2);
    return;
  }
  AddSecondary(weight);
  const int bk = BlackKingSquare();
  const auto bears = [bk](TChessboard& position, int bishop) {
    return position.CanWhiteBishopReachBlackKingZone(bishop, bk) || position.CanBishopStepIntoInnerBoard(bishop);
  };
  if (!bears(m_Board, m_Move.m_From) && bears(m_Child, m_Move.m_To) && !m_Child.CanBlackTakeOn(m_nToFile, m_nToRank))
    AddPrimary(-1);
}

// Knight moves: nearer to the black king, kept against the black pawns.
void TMoveScoring::ScoreKnightMove() {
  const TMainAnalysis& v = m_Values;
  const TMainAnalysisMove& mv = m_MoveValues;
  const int bk = BlackKingSquare();
  const bool bHeavy = HasWhiteHeavyFigure(m_Board);
  const int distance = SquareDistance(m_Move.m_From, bk) - SquareDistance(m_Move.m_To, bk);
  int approach = distance;
  if (mv.m_nCaptureGain == 0 || !v.m_lstTargetBlackPawns.Contains(m_Move.m_To)) approach *= bHeavy ? 8 : 7;

  const uint8_t* counts = m_Child.m_aFigureCounts;
  const bool bNoBlackHeavy = counts[FC_BLACK_ROOKS] == 0 && counts[FC_BLACK_QUEENS] == 0;
  const bool bNoPawnTargets = v.m_lstTargetBlackPawns.m_nCount == 0 && v.m_lstFlaggedBlackPawns.m_nCount == 0;
  // A hanging knight that the move saves is not to be weighed by its approach.
  const bool bSavesItself = IsMoveOf(TSquare(v.m_nHangingWhiteFigure)) && m_Child.FindHangingWhiteFigure() < 0;
  if (bNoBlackHeavy && (bNoPawnTargets || bHeavy) && !bSavesItself)
    AddSecondary(-approach);
  else
    AddSecondary(-Sign(approach));

  if (bHeavy) return;
  const TSquare dangerous = v.m_nDangerousBlackPawn;
  if (dangerous != NO_SQUARE || !bNoPawnTargets) {
    const int before = v.m_abKnightRatings[m_Move.m_From];
    const int after = m_Child.RateWhiteFigureAgainstBlackPawns(m_Move.m_To, dangerous, v.m_lstTargetBlackPawns,
                                                               v.m_lstFlaggedBlackPawns);
    AddSecondary(3 * (before - after));
  }
  if (v.m_bBlackPawnRaceDangerous && SquareDistance(m_Move.m_From, dangerous) >= 4)
    AddPrimary(SquareDistance(m_Move.m_To, dangerous) - SquareDistance(m_Move.m_From, dangerous));
}

// Pawn moves: promote, run the pawns the black king cannot catch.
void TMoveScoring::ScorePawnMove() {
  if (m_bSkipPawnRules || m_MoveValues.m_nRecaptureValue != 0) return;
  if (m_nFromRank == PROMOTION_RANK_FROM) {
    AddPrimary(-3);
    if (m_Move.PromotedKind() != QUEEN) return;
    AddPrimary(-5);
    const int pliesNeeded = m_Board.m_nPass == EXACT_PASS ? 13 : 5;
    if (m_Board.m_nMoves > pliesNeeded &&
        m_Child.DoAllBlackRepliesAllowQuickMate(5))
      AddPrimary(-1);
    return;
  }
  const bool bUnstoppable = m_Child.IsMovedWhitePawnUnstoppable(m_nFromRank, m_nToFile, m_nToRank);
  if ((m_Board.m_nMoves + 1) / 2 < 7 - m_nFromRank) return;  // it cannot promote within the moves left
  if (bUnstoppable)
    ScorePromotionRun();
  else
    AddPrimary((m_Board.m_wFlags & F_SCREENING_CLASS) || m_nToRank < 4 ? -1 : -2);
  if (m_nFromRank == 1 && m_nToRank == 2 && m_nFromFile == m_nToFile) AddSecondary(bUnstoppable + 1);
  if (m_Analysis.m_nPawnEndingVerdict != 1) return;
  const int toWhiteKing = SquareDistance(m_Move.m_To, WhiteKingSquare());
  const int toBlackKing = SquareDistance(m_Move.m_To, BlackKingSquare());
  if (toWhiteKing < toBlackKing || (toWhiteKing == 1 && toBlackKing == 1)) AddSecondary(-6);
}

// An unstoppable pawn runs: the more so the farther the black king is from
// its promotion square.
void TMoveScoring::ScorePromotionRun() {
  const TMainAnalysis& v = m_Values;
  int bonus = (m_Board.m_wFlags & F_SCREENING_CLASS) || v.m_bBlackPawnRaceDangerous ? -2 : -5;
  const int stepsLeft = 7 - m_nFromRank;
  const int kingSteps = SquareDistance(m_Board.m_BlackKing.m_File, m_Board.m_BlackKing.m_Rank, m_nToFile, 7);
  int advance = 6 - m_nToRank;
  if (stepsLeft < kingSteps) {
    advance -= stepsLeft < kingSteps - 1 ? 2 : 1;
    if (stepsLeft == kingSteps - 1 && IsMoveOf(v.m_nLeadingWhitePawn) &&
        !m_Board.HasFartherUnstoppableWhitePawnOnRank(m_Move.m_From))
      bonus -= 1;
  }
  if (!v.m_bBlackPawnRaceDangerous && !m_Board.HasUnstoppableWhitePawnAboveRank(m_Move.m_From) &&
      m_Board.IsCapturableBlackPawnBelowOnTargetFile(m_Move.m_From, m_Move.m_To))
    bonus -= 1;
  if (v.m_nBlackPawnEscape != 0 && m_Move.m_To < 40) {
    AddSecondary((advance + 4 * bonus) / 4);
  } else {
    AddSecondary(advance);
    AddPrimary(bonus);
  }
}
