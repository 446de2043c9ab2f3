// The main analysis's rules for moves of the white king: against a rook and
// a black pawn pair, out of a rook check Black can repeat, in pawn races,
// with Black passing, and in every other position toward the black king in
// the way the material calls for.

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

// The plies from which the king distance rule trusts the steps of the
// king's walk over its plain distance, and from which it lets a king walled
// in among black pawns be.
constexpr int WALK_STEPS_MIN_PLIES = 17;
constexpr int PAWN_WALL_MIN_PLIES = 23;
constexpr int PAWN_WALL_PAWNS = 3;
constexpr int HEAVY_BLACK_MATERIAL = 11;


// Black's officer material: 3 per bishop and knight, 5 per rook, 9 per queen.
int BlackOfficerMaterial(const TChessboard& position) { return CountOfficerPoints(position.m_aFigureCounts, BLACK); }

}  // namespace

void TMoveScoring::ScoreKingMove() {
  if (m_Values.m_bRookAgainstPawnPair) {
    ScoreRookAgainstPawnPair();
    return;
  }
  const uint8_t* counts = m_Board.m_aFigureCounts;
  if (m_Values.m_nWhiteKingChecker == BLACK_ROOK && m_Board.m_WhiteKingChecker < CHECKER_DOUBLE &&
      counts[FC_BLACK_QUEENS] == 0 && CountMinorFigures(counts, BLACK) == 0)
    ScoreRookCheck();
  if (m_Values.m_bNoOfficers && m_Values.m_lstBlackPawnRace.m_nCount != 0) {
    ScoreRacingPawnEnding();
    return;
  }
  const TSquare dangerous = m_Values.m_nDangerousBlackPawn;
  if (dangerous != NO_SQUARE && m_Values.m_bDangerousPawnFree && m_Values.m_abPawnStopVerdicts[dangerous] == 0) return;
  if (m_Analysis.m_nLockedShuttle == 1 || m_Analysis.m_bSplitPawnsRook) return;
  const int8_t difference =
      int8_t(GetSquareDifference(m_MoveValues.m_nWhiteKingStepsAfter, m_Values.m_nWhiteKingStepsBefore));
  if (m_Values.m_bPassTracking)
    ScorePassTracking(difference);
  else
    ScoreKingDistance(difference);
}

// A lone rook holds two black pawns from the first rank; the king comes in
// between their files and toward the black king.
void TMoveScoring::ScoreRookAgainstPawnPair() {
  const TKingSquare& bk = m_Board.m_BlackKing;
  if (bk.m_Rank <= m_Board.m_WhiteKing.m_Rank) return;
  const int first = std::min(m_Values.m_anRookPawnPairFiles[0], m_Values.m_anRookPawnPairFiles[1]);
  const int last = std::max(m_Values.m_anRookPawnPairFiles[0], m_Values.m_anRookPawnPairFiles[1]);
  if (IsCapture() && (m_nToFile == first || m_nToFile == last)) AddPrimary(-4);
  if (m_nToFile >= first && m_nToFile <= last)
    AddPrimary(-2);
  else
    AddPrimary(bk.m_Rank - m_nToRank > 2 ? 1 : 3);
  if (LineDistance(m_nToFile, bk.m_File) <= 1) AddPrimary(-2);
}

// Out of a black rook's check: taking it, or a discovered check, is best;
// otherwise the king should stand where the rook finds no corner square
// from which to check again.
void TMoveScoring::ScoreRookCheck() {
  const int rook = m_Board.m_WhiteKingChecker;
  if (m_Move.m_To == rook) {
    AddSecondary(-1);
    return;
  }
  if (ChildGivesCheck()) {
    AddPrimary(-1);
    return;
  }
  const int corners = IsRookCheckCornerOpen(MakeSquare(FileOf(rook), m_nToRank)) +
                      IsRookCheckCornerOpen(MakeSquare(m_nToFile, RankOf(rook)));
  if (corners == 0) AddSecondary(-3);
  if (corners == 2) AddSecondary(1);
}

// The rook reaches the corner square and White does not hold it.
bool TMoveScoring::IsRookCheckCornerOpen(int corner) {
  const int rook = m_Board.m_WhiteKingChecker;
  const TBitboard occupied = m_Child.m_bbOccupied;
  if ((Between(rook, corner) & occupied) || (Between(corner, m_Move.m_To) & occupied)) return false;
  if (IsBlack(m_Child.m_Board[corner])) return false;
  uint8_t whites[MAX_SAFE_CAPTURERS], blacks[MAX_SAFE_CAPTURERS];
  const int w = m_Child.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(corner), RankOf(corner), whites);
  const int b = m_Child.ListBlackAttackersOfSquare<King, MarkPinned, XRay>(FileOf(corner), RankOf(corner), blacks);
  if (w == 0 || w < b - 1) return true;
  const bool bOnlyKing = w == 1 && (whites[0] & 63) == m_Move.m_To;
  if (bOnlyKing && w < b) return true;
  const uint8_t* counts = m_Child.m_aFigureCounts;
  const bool bBareBlack = counts[FC_BLACK_PAWNS] == 0 && counts[FC_BLACK_QUEENS] == 0 && CountMinorFigures(counts, BLACK) == 0;
  if (!bOnlyKing || !AreAdjacentOrEqual(m_Move.m_To, corner) || m_Board.BlackKingEdgeDistance() != 0 || !bBareBlack)
    return false;
  // The king would take the corner: without the rook, is the black king mated there?
  TLiftedFigure liftedRook(m_Child, TSquare(rook));
  TTrialMove kingOnCorner(m_Child, m_Move.m_To, TSquare(corner), 0);
  return !m_Child.HasBlackKingFlightSquareFrom(m_Child.m_BlackKing.m_File, m_Child.m_BlackKing.m_Rank);
}

// Kings and pawns only: the king goes for the nearest black pawn of the
// race, and away from its own pawns only when the race allows.
void TMoveScoring::ScoreRacingPawnEnding() {
  const TMainAnalysis& v = m_Values;
  const uint8_t key = GetNearestSquareDistanceKey(m_nToFile, m_nToRank, v.m_lstBlackPawnRace);
  const uint8_t before = v.m_nBlackPawnRaceSteps;
  AddPrimary((key >> 4) - (before >> 4));
  AddSecondary((key & 15) - (before & 15));
  if ((key >> 4) < (before >> 4) && (before >> 4) + 1 == (v.m_nBlackPawnRaceLimit >> 4)) return;
  const uint8_t farthest = GetFarthestSquareDistanceKey(m_nToFile, m_nToRank, v.m_lstWhitePawnRace);
  AddSecondary(Sign(farthest - v.m_nWhitePawnRaceSteps));
}

// The rule of the king's distance to the black king.
void TMoveScoring::ScoreKingDistance(int8_t difference) {
  const TMainAnalysis& v = m_Values;
  const TMainAnalysisMove& mv = m_MoveValues;
  const int bk = BlackKingSquare();
  const int before = v.m_nKingDistance, beforeManhattan = v.m_nKingManhattanDistance;
  int d = SquareDistance(m_Move.m_To, bk), m = ManhattanDistance(m_Move.m_To, bk);
  // A capture nothing takes back counts as a step nearer, unless another
  // white figure could have taken, or a pawn capture leaves the king behind
  // the black pawns.
  if (mv.m_nCaptureGain != 0 && !mv.m_bPromotionRace && mv.m_nRecaptureValue == 0) {
    uint8_t attacker;
    bool bKeep = m_Board.m_WhiteKingChecker == CHECKER_NONE &&
                 m_Board.FindWhiteAttackerOfSquare<NoKing, SkipPinned>(m_nToFile, m_nToRank, attacker);
    if (!bKeep && mv.m_nCaptureGain <= 2 && v.m_lstAllBlackPawnTargets.m_nCount != 0) {
      int lowestRank = -1;
      for (int i = 0; i < v.m_lstAllBlackPawnTargets.m_nCount; ++i) {
        const TSquare pawn = v.m_lstAllBlackPawnTargets.m_aSquares[i];
        if (m_Child.m_Board[pawn] == BLACK_PAWN && (lowestRank < 0 || RankOf(pawn) < lowestRank)) lowestRank = RankOf(pawn);
      }
      bKeep = lowestRank < 0 || m_nToRank > lowestRank;
    }
    if (!bKeep) {
      d = before - 1;
      m = beforeManhattan - 2;
    }
  }
  int pd = 0, sd = 0;
  bool bFormE;
  if (v.m_nWhiteKingChecker >= BLACK_ROOK)
    bFormE = true;
  else if (v.m_nDangerousBlackPawn != NO_SQUARE && v.m_abPawnStopVerdicts[v.m_nDangerousBlackPawn] != 0)
    bFormE = false;
  else if (v.m_bBlackKingFewOwnNeighbours || m_Analysis.m_nPawnEndingVerdict != 0)
    bFormE = true;
  else
    bFormE = IsOpenForKingDistance() && v.m_lstFlaggedBlackPawns.m_nCount != 0;
  const uint8_t* counts = m_Board.m_aFigureCounts;
  if (bFormE) {
    sd = d - (beforeManhattan - m) / 2 - before;
  } else if (v.m_bPromotionWins ||
             (CountBlackOfficers(m_Board) >= 2 && counts[FC_WHITE_QUEENS] != 0 && counts[FC_WHITE_PAWNS] != 0)) {
    pd = d - (beforeManhattan - m) / 2 - before;
  } else if (m_Board.m_wFlags & F_SELECTION_MATERIAL_CLASS) {
    sd = 5 * (d - before) + 5 * (m - beforeManhattan) / 2;
  } else {
    pd = 2 * (d - before) - beforeManhattan + m;
  }
  int8_t weighed = int8_t(uint8_t(sd + 4 * pd));
  // Far from the horizon the king's walk knows the way better than the distance.
  if (m_Board.m_nMoves >= WALK_STEPS_MIN_PLIES && weighed != 0 && difference != 0 &&
      Sign(weighed) != Sign(difference)) {
    pd = difference;
    sd = 0;
    weighed = int8_t(4 * difference);
  }
  const bool bWalledIn = m_Board.m_nMoves >= PAWN_WALL_MIN_PLIES && weighed < -8 &&
                         CountBlackPawnsInBoxAround(m_Child.m_Board, m_Child.m_WhiteKing.Square()) >= PAWN_WALL_PAWNS &&
                         m_Child.GetWhiteKingRouteLength() > KingDistance(m_Child) + 1;
  if (!bWalledIn) {
    AddPrimary(pd);
    AddSecondary(sd);
  }
  const int around = CountBlackFiguresAroundSquare(m_Board.m_Board, m_nToFile, m_nToRank);
  AddSecondary(-Sign(around - v.m_nBlackFiguresAroundWhiteKing));
}

// Whether the position is open enough that the king's approach is only a
// secondary matter: few white officers, or Black strong in officers.
bool TMoveScoring::IsOpenForKingDistance() const {
  const uint8_t* counts = m_Board.m_aFigureCounts;
  const int whiteOfficers = CountWhiteOfficers(m_Board);
  const bool bWhiteHeavy = CountHeavyFigures(counts, WHITE) != 0;
  if (whiteOfficers == 1 || (whiteOfficers == 2 && !bWhiteHeavy)) return true;
  const int blackOfficers = CountBlackOfficers(m_Board);
  if (whiteOfficers == 2 && blackOfficers + (CountHeavyFigures(counts, BLACK) > 1) >= 4) return true;
  if ((m_Board.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && blackOfficers != 0 &&
      m_Board.CountBlackPawnsNearPromotion(true) >= 3)
    return true;
  if (BlackOfficerMaterial(m_Board) < HEAVY_BLACK_MATERIAL) return false;
  const int active = TChessboard::GetActiveBlackOfficerMaterial(m_Board);
  return active >= HEAVY_BLACK_MATERIAL && active >= 3 * CountOfficerPoints(counts, WHITE) / 2 &&
         CountFlightsWithKingLifted(m_Board) >= 3;
}
