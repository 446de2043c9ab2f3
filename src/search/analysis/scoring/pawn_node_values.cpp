// The first node values of the main analysis: the queen ending's running
// black pawn and lone black minor, the black pawn lists and the dangerous
// black pawn, the promotion verdict, the pawn races of a pure pawn ending,
// the leading white pawn, small material patterns, the pawn stop verdicts
// and the watched black officer. Each is computed once on the node, and the
// expensive ones only in the material that makes them matter, since this
// runs at every white node the main analysis scores.

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/node_analysis.h"
#include "search/analysis/scoring/main_analysis.h"

namespace {

void ComputeLeadingWhitePawnValues(TChessboard& position, TMainAnalysis& values);
void ComputeSmallMaterialPatterns(TChessboard& position, const TNodeAnalysis& analysis, TMainAnalysis& values);
void ComputeBlackPawnStopValues(TChessboard& position, const TNodeAnalysis& analysis, TMainAnalysis& values);
void ComputeWatchedBlackOfficer(TChessboard& position, const TNodeAnalysis& analysis, TMainAnalysis& values);
void ComputePawnStopMaps(TChessboard& position, TMainAnalysis& values);
bool IsGuardedByBlackPawn(const TChessboard& position, int square);

constexpr int SECOND_RANK = 1, SEVENTH_RANK = 6, EIGHTH_RANK = 7;
constexpr uint8_t NO_RACE_KEY_BLACK = 127;
constexpr uint8_t NO_RACE_KEY_WHITE = 255;
constexpr int ONE_OFFICER_STOP_BUDGET = 3;

bool IsCornerLine(int file, int rank) { return IsEdgeLine(file) && IsEdgeLine(rank); }

}  // namespace

void TChessboard::ComputePawnNodeValues(TNodeAnalysis& analysis, TMainAnalysis& values) {
  if (analysis.m_nLockedShuttle == -1) analysis.m_nLockedShuttle = IsBlackKingShuttleInLockedPosition();
  m_pSearchData->m_bEstimatePass = 0;
  if (analysis.m_nQueenEndingMark != 0) ComputeQueenEndingValues(values);
  values.m_bBlackKingInCorner = IsCornerLine(m_BlackKing.m_File, m_BlackKing.m_Rank);
  values.m_nBlackKingEdgeDistance = BlackKingEdgeDistance();
  values.m_nLeadingWhitePawn = FindLeastBlockedMostAdvancedWhitePawn();
  const uint8_t* counts = m_aFigureCounts;
  values.m_bTwoKnightsOnly = counts[FC_WHITE_KNIGHTS] == 2 && !counts[FC_WHITE_PAWNS] &&
                             analysis.m_nWhiteOfficers == 2 && analysis.m_nBlackOfficers == 0;
  // The capture values of the first form are not read here.
  uint8_t captureValues[TSquareSet::CAPACITY];
  if (analysis.m_nWhiteOfficers < 3)
    ListBlackPawnsCapturableByWhite(values.m_lstTargetBlackPawns, values.m_lstFlaggedBlackPawns, captureValues);
  else
    ClassifyBlackPawns(values.m_lstTargetBlackPawns, values.m_lstFlaggedBlackPawns);
  ComputeDangerousBlackPawnValues(values);

  values.m_bPromotionNow = DoesWhitePromotionDecide();
  values.m_bPromotionWins = values.m_bPromotionNow || HasWhitePawnPromotingWithinMoves();
  values.m_bPromotionOrMinorWin =
      values.m_bPromotionWins ||
      (analysis.m_nQueenEndingMark != 0 && values.m_nLoneBlackMinor >= 0 &&
       (IsWhitePawnDecisiveWithoutFigure(values.m_nLoneBlackMinor) ||
        HasWhitePromotionWithoutFigure(values.m_nLoneBlackMinor)));
  values.m_bNoOfficers = analysis.m_nWhiteOfficers == 0 && analysis.m_nBlackOfficers == 0;
  values.m_bPawnEndingWon = values.m_bPromotionNow && values.m_bNoOfficers && analysis.m_nPawnEndingVerdict == 1;
  if (values.m_bNoOfficers) {
    values.m_nBlackPawnRaceSteps = BuildBlackPawnRaceList(values.m_lstBlackPawnRace, values.m_nBlackPawnRaceLimit);
    values.m_nWhitePawnRaceSteps = BuildWhitePawnRaceList(values.m_lstWhitePawnRace);
  }
  ComputeLeadingWhitePawnValues(*this, values);
  ComputeSmallMaterialPatterns(*this, analysis, values);
  ComputeBlackPawnStopValues(*this, analysis, values);
  ComputeWatchedBlackOfficer(*this, analysis, values);
  if (analysis.m_nLockedShuttle == 1) ComputePawnStopMaps(*this, values);
}

// The running black pawn the queen must stop, and the black minor whose
// pawns on the second rank are frozen, so that it is the only black figure
// that can move.
void TChessboard::ComputeQueenEndingValues(TMainAnalysis& values) {
  const TSquare running = FindUnstoppableAdvancedBlackPawn();
  if (running != NO_SQUARE) {
    values.m_nRunningBlackPawn = TSquare(running - 8);
    values.m_bRunningPawnUndefended = !IsSquareAttackedByBlackExceptKing(FileOf(running), RankOf(running));
    values.m_bRunningPawnWinnable = IsRunningBlackPawnWinnable(running, values.m_bRunningPawnUndefended);
  }
  const TBitboard knights = FiguresWithBits(BLACK, KNIGHT);
  const TBitboard bishops = FiguresWithBits(BLACK, BISHOP) & ~FiguresWithBits(BLACK, ROOK);
  const TBitboard minors = knights ? knights : bishops;
  if (!minors || CanBlackSecondRankPawnMove()) return;
  const int minor = LowestSquare(minors);
  values.m_nLoneBlackMinor = int8_t(minor);
  values.m_bLoneBlackMinorUnprotected = !IsSquareAttackedByBlack(FileOf(minor), RankOf(minor));
}

TSquare TChessboard::FindWhiteQueenSquare() const {
  if (m_bFigureListsValid && m_aFigureCounts[FC_WHITE_QUEENS] && m_WhiteQueen != NO_SQUARE) return m_WhiteQueen;
  const TBitboard queens = FiguresWithBits(WHITE, QUEEN);
  return queens ? TSquare(LowestSquare(queens)) : NO_SQUARE;
}

// A queen a black pawn may take is no hunter; otherwise White wins a pawn
// only its king guards when it attacks it with more than the king.
bool TChessboard::IsRunningBlackPawnWinnable(int pawn, bool bUndefended) {
  const TSquare queen = FindWhiteQueenSquare();
  if (m_aFigureCounts[FC_BLACK_PAWNS] && queen != NO_SQUARE && RankOf(queen) < SEVENTH_RANK) {
    for (int side : {-1, +1}) {
      const int file = FileOf(queen) + side;
      if (file < 0 || file > 7) continue;
      const int guard = MakeSquare(file, RankOf(queen) + 1);
      if (m_Board[guard] == BLACK_PAWN && IsPawnMoveSafeForKing<BLACK>(guard, queen)) return false;
    }
  }
  if (!IsSquareAttackedByWhite(FileOf(pawn), RankOf(pawn)) || !bUndefended) return false;
  if (SquareDistance(m_WhiteKing.Square(), pawn) > 1) return true;
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  return ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(FileOf(pawn), RankOf(pawn), attackers) >= 2;
}

// Some black pawn of the second rank has a legal move: a push or a capture
// its king allows; in check only the capture of a checker on the first rank.
bool TChessboard::CanBlackSecondRankPawnMove() {
  const uint8_t checker = m_BlackKingChecker;
  if (checker == CHECKER_DOUBLE) return false;
  for (TBitboard pawns = FiguresWithBits(BLACK, PAWN) & RankSquares(SECOND_RANK); pawns;) {
    const int pawn = PopLowestSquare(pawns);
    if (checker != CHECKER_NONE) {
      if (RankOf(checker) == 0 && FileDistance(checker, pawn) == 1 && IsPawnMoveSafeForKing<BLACK>(pawn, checker))
        return true;
      continue;
    }
    if (m_Board[pawn - 8] == EMPTY && IsPawnMoveSafeForKing<BLACK>(pawn, pawn - 8)) return true;
    for (int side : {-1, +1}) {
      const int file = FileOf(pawn) + side;
      if (file < 0 || file > 7) continue;
      const int target = MakeSquare(file, 0);
      if (IsWhite(m_Board[target]) && IsPawnMoveSafeForKing<BLACK>(pawn, target)) return true;
    }
  }
  return false;
}

void TChessboard::ComputeDangerousBlackPawnValues(TMainAnalysis& values) {
  const TSquare pawn = FindDangerousBlackPawn();
  values.m_nDangerousBlackPawn = pawn;
  if (pawn == NO_SQUARE) return;
  const int file = FileOf(pawn), rank = RankOf(pawn), front = pawn - 8;
  values.m_nDangerousPawnFile = uint8_t(file);
  values.m_nDangerousPawnRank = uint8_t(rank);
  const uint8_t* counts = m_aFigureCounts;
  values.m_bBlackPawnRaceDangerous = !counts[FC_WHITE_ROOKS] && !counts[FC_WHITE_QUEENS] &&
                                     !counts[FC_WHITE_BISHOPS] &&
                                     SquareDistance(m_WhiteKing.Square(), pawn) > rank + 1 &&
                                     CheckWhitePawnRaceAgainstBlackPawn(pawn);
  values.m_bDangerousPawnFree = !CanWhiteOfficerReachBlackPawnPath(pawn);
  uint8_t guards[MAX_SAFE_CAPTURERS];
  uint8_t guardCount = 0;
  if (rank == SECOND_RANK) {
    TLiftedFigure lifted(*this, pawn);
    guardCount = ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank - 1, guards);
  }
  bool bStopped = guardCount >= 2 || m_Board[front] != EMPTY || !IsPawnMoveSafeForKing<BLACK>(pawn, front);
  if (!bStopped && guardCount == 1)
    bStopped = guards[0] != m_WhiteKing.Square() || !IsSquareAttackedByBlackWithSquareEmptied(file, rank - 1, pawn);
  values.m_bDangerousPawnStopped = bStopped;
  values.m_bDangerousPawnAttacked = IsSquareAttackedByWhite(file, rank);
}

bool TChessboard::HasWhitePromotionWithoutFigure(int square) {
  TLiftedFigure lifted(*this, TSquare(square));
  return HasWhitePawnPromotingWithinMoves();
}

// The black pawns the white king races for: those away from their king that
// no black pawn guards; the nearest one's key from the white king and the
// black king's key to it.
uint8_t TChessboard::BuildBlackPawnRaceList(TSquareList64& list, uint8_t& limit) const {
  list.Clear();
  uint8_t nearest = NO_RACE_KEY_BLACK;
  limit = NO_RACE_KEY_BLACK;
  for (TBitboard pawns = FiguresWithBits(BLACK, PAWN); pawns;) {
    const int pawn = PopLowestSquare(pawns);
    if (SquareDistance(m_BlackKing.Square(), pawn) <= 1 || IsGuardedByBlackPawn(*this, pawn)) continue;
    list.AddUnique(TSquare(pawn));
    const uint8_t key = GetSquareDistanceKey(m_WhiteKing.m_File, m_WhiteKing.m_Rank, FileOf(pawn), RankOf(pawn));
    if (key < nearest) {
      nearest = key;
      limit = GetSquareDistanceKey(m_BlackKing.m_File, m_BlackKing.m_Rank, FileOf(pawn), RankOf(pawn));
    }
  }
  return nearest;
}

// The white pawns no unpinned white pawn guards; the farthest one's key from
// the white king.
uint8_t TChessboard::BuildWhitePawnRaceList(TSquareList64& list) const {
  list.Clear();
  for (TBitboard pawns = FiguresWithBits(WHITE, PAWN); pawns;) {
    const int pawn = PopLowestSquare(pawns);
    if (!IsSquareAttackedByUnpinnedWhitePawn(FileOf(pawn), RankOf(pawn))) list.AddUnique(TSquare(pawn));
  }
  return list.m_nCount ? GetFarthestSquareDistanceKey(m_WhiteKing.m_File, m_WhiteKing.m_Rank, list)
                       : NO_RACE_KEY_WHITE;
}

namespace {

// A black pawn diagonally above the square guards it.
bool IsGuardedByBlackPawn(const TChessboard& position, int square) {
  const int guardRank = RankOf(square) + 1;
  if (guardRank > 7) return false;
  for (int side : {-1, +1}) {
    const int file = FileOf(square) + side;
    if (file >= 0 && file <= 7 && position.m_Board[MakeSquare(file, guardRank)] == BLACK_PAWN) return true;
  }
  return false;
}

void ComputeLeadingWhitePawnValues(TChessboard& position, TMainAnalysis& values) {
  const TSquare pawn = values.m_nLeadingWhitePawn;
  if (pawn == NO_SQUARE) return;
  const int file = FileOf(pawn), rank = RankOf(pawn);
  values.m_nLeadingPawnFile = uint8_t(file);
  values.m_nLeadingPawnRank = int8_t(rank);
  values.m_bOtherWhitePawnSafeMove = position.HasOtherWhitePawnSafeMove(pawn);
  if (rank == SEVENTH_RANK) {
    TLiftedFigure lifted(position, pawn);
    uint8_t attackers[MAX_SAFE_CAPTURERS];
    if (position.ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, EIGHTH_RANK, attackers) > 0) {
      values.m_bLeadingPawnPromotionContested = true;
      values.m_sqLeadingPawnPromotionAttacker = TSquare(attackers[0]);
      values.m_bLeadingPawnPromotionCovered = position.IsSquareAttackedByWhite(file, EIGHTH_RANK);
    }
  }
  values.m_bLeadingPawnCovered = position.IsSquareAttackedByWhite(file, rank);
  values.m_bLeadingPawnAttacked = position.IsSquareAttackedByBlack(file, rank);
  values.m_bLeadingPawnBlockedByOwn = rank < EIGHTH_RANK && IsWhite(position.m_Board[pawn + 8]);
}

void ComputeSmallMaterialPatterns(TChessboard& position, const TNodeAnalysis& analysis, TMainAnalysis& values) {
  const uint8_t* counts = position.m_aFigureCounts;
  const bool bHeavyWhite = counts[FC_WHITE_ROOKS] || counts[FC_WHITE_QUEENS];
  if (!bHeavyWhite && CountMinorFigures(counts, WHITE) < 3 && analysis.m_nBlackOfficers > 0) {
    // The black king itself is not next to its square, so the count is of
    // the black figures around it.
    values.m_bBlackKingFewOwnNeighbours =
        CountBlackFiguresAroundSquare(position.m_Board, position.m_BlackKing.m_File, position.m_BlackKing.m_Rank) < 2;
  }
  values.m_bRookAgainstPawnPair = counts[FC_WHITE_ROOKS] == 1 && analysis.m_nWhiteOfficers == 1 &&
                                  analysis.m_nBlackOfficers == 0 && counts[FC_BLACK_PAWNS] &&
                                  position.FindBlackPawnPairAgainstFirstRankRook(values.m_anRookPawnPairFiles);
}

void ComputeBlackPawnStopValues(TChessboard& position, const TNodeAnalysis& analysis, TMainAnalysis& values) {
  values.m_lstAllBlackPawnTargets = values.m_lstTargetBlackPawns;
  values.m_lstAllBlackPawnTargets.Merge(values.m_lstFlaggedBlackPawns);
  CollectListedAndPassedBlackPawns(position.m_Board, values.m_lstAllBlackPawnTargets, values.m_lstRunningBlackPawns);
  const bool bOneOfficer = analysis.m_nWhiteOfficers == 1;
  if (analysis.m_nPawnEndingVerdict != 0 && bOneOfficer && position.m_aFigureCounts[FC_BLACK_PAWNS] >= 2 &&
      position.CanWhiteStopTwoBlackPawns(values.m_lstRunningBlackPawns))
    values.m_bTwoPawnsStoppable = true;
  if (values.m_nDangerousBlackPawn != NO_SQUARE) values.m_abPawnStopVerdicts[values.m_nDangerousBlackPawn] = 0;
  const TSquare officer = bOneOfficer ? position.FindFirstWhiteOfficerSquare() : NO_SQUARE;
  for (int i = 0; i < values.m_lstRunningBlackPawns.m_nCount; ++i) {
    const TSquare pawn = values.m_lstRunningBlackPawns.m_aSquares[i];
    values.m_abPawnStopVerdicts[pawn] =
        officer != NO_SQUARE && position.CanWhiteFigureStopBlackPawn(pawn, officer, ONE_OFFICER_STOP_BUDGET);
  }
  const bool bNoBlackPawnToHold = values.m_nDangerousBlackPawn == NO_SQUARE &&
                                  !values.m_lstTargetBlackPawns.m_nCount && !values.m_lstFlaggedBlackPawns.m_nCount;
  values.m_bBlackPawnsHeld = analysis.m_nLockedShuttle != 1 && !bNoBlackPawnToHold &&
                             position.CanSingleOfficerHoldBlackPawns(values.m_lstAllBlackPawnTargets);
  values.m_nRookFileBetweenPawns = analysis.m_nPawnEndingVerdict != 0
                                       ? position.GetRookFileBetweenPromotingBlackPawns(values.m_lstAllBlackPawnTargets)
                                       : 0;
}

// In an ending without white pawns and with few white officers, a black
// officer away from its king and undefended is the one to win.
void ComputeWatchedBlackOfficer(TChessboard& position, const TNodeAnalysis& analysis, TMainAnalysis& values) {
  const uint8_t* counts = position.m_aFigureCounts;
  const bool bTwoMinors = analysis.m_nWhiteOfficers == 2 &&
                          (counts[FC_WHITE_KNIGHTS] == 2 || counts[FC_WHITE_BISHOPS] == 2);
  if (counts[FC_WHITE_PAWNS] || !(analysis.m_nWhiteOfficers == 1 || bTwoMinors) || analysis.m_nBlackOfficers == 0)
    return;
  if (values.m_bBlackKingInCorner &&
      CountBlackFiguresAroundSquare(position.m_Board, position.m_BlackKing.m_File, position.m_BlackKing.m_Rank) > 0)
    return;
  const TSquare officer = position.FindFirstBlackOfficerSquare();
  values.m_nWatchedOfficerSquare = officer;
  values.m_nWatchedOfficerKingDistance = uint8_t(SquareDistance(position.m_BlackKing.Square(), officer));
  if (values.m_nWatchedOfficerKingDistance < 2 || position.IsSquareAttackedByBlack(FileOf(officer), RankOf(officer)))
    return;
  values.m_bWatchedOfficer = true;
  values.m_bWatchedOfficerAttacked = position.IsSquareAttackedByWhite(FileOf(officer), RankOf(officer));
  values.m_nWatchedOfficerFigure = position.m_Board[officer];
}

// In a locked position the white king goes for the undefended black pawns:
// the next step of its route to each, and of a second route when a black
// figure stands on that step.
void ComputePawnStopMaps(TChessboard& position, TMainAnalysis& values) {
  position.ClassifyUndefendedBlackPawns(values.m_lstStoppedBlackPawns, values.m_lstFreeBlackPawns);
  const int king = position.m_WhiteKing.Square();
  for (const TSquareSet* list : {&values.m_lstStoppedBlackPawns, &values.m_lstFreeBlackPawns}) {
    for (int i = 0; i < list->m_nCount; ++i) {
      const TSquare pawn = list->m_aSquares[i];
      TSquareList64 route;
      if (!position.FindWhiteKingRoute(king, pawn, route.m_aSquares)) continue;
      const TSquare step = route.m_aSquares[1];
      values.m_mapPawnStopSquare[pawn] = step;
      if (IsBlackPawnColumnGuardedByOfficer(position.m_Board, pawn)) values.m_setGuardedPawnColumns.AddUnique(pawn);
      if (step == pawn || !IsBlack(position.m_Board[step])) continue;
      TSquareList64 avoided;
      avoided.AddUnique(step);
      TSquareList64 detour;
      if (position.FindWhiteKingRoute(king, pawn, detour.m_aSquares, &avoided))
        values.m_mapPawnStopSquareAlt[pawn] = detour.m_aSquares[1];
    }
  }
}

}  // namespace
