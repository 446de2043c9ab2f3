// The main analysis's rules against black pawns that run or threaten to
// promote: the queen ending, where the queen must stop a running pawn or win
// the lone black minor; the most dangerous black pawn, its threats, the
// guard of its promotion square and the pawn lists around it; and the
// replies of the pawn that is most dangerous after the move.

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/node_analysis.h"
#include "search/analysis/scoring/main_analysis.h"
#include "search/analysis/scoring/move_scoring.h"

namespace {

constexpr int QUEEN_ENDING_DEEP_PLIES = 17;
constexpr int BISHOP_CHECK_MIN_PLIES = 19;
constexpr int BISHOP_VERDICT_HELD = 8;
constexpr int BISHOP_VERDICT_LOST = 5;
constexpr int KING_STEPS_NEAR = 32;
constexpr int FLAGGED_PAWNS_MANY = 3;


// The squares strictly between the two squares, which share a line, are empty.
bool IsLineOpen(const TChessboard& position, int a, int b) {
  return ShareLine(a, b) && !(Between(a, b) & position.m_bbOccupied);
}

// W + 2 * the larger: how far a king is from a pawn for the race of the pawn lists.
int PawnRaceDistance(const TKingSquare& king, int pawn) {
  const int files = LineDistance(king.m_File, FileOf(pawn)), ranks = LineDistance(king.m_Rank, RankOf(pawn));
  return std::min(files, ranks) + 2 * std::max(files, ranks);
}

}  // namespace

// Group E.
void TMoveScoring::ScoreQueenEnding() {
  if (m_Figure == TMovedFigure::Queen && m_Values.m_nRunningBlackPawn != NO_SQUARE) ScoreRunningPawnByQueen();
  if (m_Values.m_nLoneBlackMinor >= 0) {
    ScoreLoneBlackMinor();
    if (m_Board.m_nMoves < QUEEN_ENDING_DEEP_PLIES) return;
  }
  if (m_Board.m_nMoves >= QUEEN_ENDING_DEEP_PLIES) ScoreBlackKingRegion();
}

// The queen blocks the running pawn, wins it, or checks so that it falls.
void TMoveScoring::ScoreRunningPawnByQueen() {
  const TMainAnalysis& v = m_Values;
  const int front = v.m_nRunningBlackPawn, pawn = front + 8;
  if (m_Move.m_From == front) {
    if (m_Move.m_To != pawn) AddPrimary(1);
    return;
  }
  const int bk = BlackKingSquare();
  const bool bKingTakesBack = SquareDistance(bk, pawn) <= 1 && !m_Child.IsSquareAttackedByWhite(FileOf(pawn), RankOf(pawn));
  const bool bPawnGuarded = m_Child.IsSquareAttackedByBlackExceptKing(FileOf(pawn), RankOf(pawn));
  if (m_Move.m_To == pawn) {
    if (v.m_bRunningPawnUndefended && !bKingTakesBack && !bPawnGuarded) AddPrimary(-5);
  } else if (!v.m_bRunningPawnWinnable && v.m_bRunningPawnUndefended && !bKingTakesBack &&
             m_Child.m_BlackKingChecker == m_Move.m_To && IsLineOpen(m_Board, m_Move.m_To, pawn) && !bPawnGuarded) {
    const bool bQueenSafe = !m_Child.IsSquareAttackedByBlackExceptKing(m_nToFile, m_nToRank) &&
                            (!AreAdjacentOrEqual(m_Child.m_BlackKing.Square(), m_Move.m_To) ||
                             m_Child.IsSquareAttackedByWhite(m_nToFile, m_nToRank));
    if (bQueenSafe && !m_Child.HasBlackMoveSavingFigureOnSquare(FileOf(pawn), RankOf(pawn)))
      AddPrimary(v.m_lstFlaggedBlackPawns.m_nCount >= FLAGGED_PAWNS_MANY ? -6 : -4);
  }
  if (m_Move.m_To == front) {
    AddPrimary(-3);
  } else if (m_Move.m_To != pawn && IsLineOpen(m_Board, m_Move.m_To, front) &&
             !m_Child.WouldBlockingLastBlackPawnLeaveNoFlight(FileOf(pawn), RankOf(pawn), m_Move.m_To)) {
    AddPrimary(-2);
  }
}

// The lone black minor: won when the queen attacks it where Black cannot
// save it; the bishop watched while the king walks.
void TMoveScoring::ScoreLoneBlackMinor() {
  const TMainAnalysis& v = m_Values;
  const int minor = v.m_nLoneBlackMinor;
  if (v.m_bLoneBlackMinorUnprotected) {
    if (m_Move.m_To == minor) {
      AddPrimary(-7);
    } else if (const TBitboard queens = m_Child.FiguresWithBits(WHITE, QUEEN)) {
      const int queen = LowestSquare(queens);
      const bool bAttacks = (m_Child.m_BlackKingChecker == queen && ShareLine(queen, minor)) ||
                            (ChildGivesCheck() && m_Child.IsSquareAttackedByWhite(FileOf(minor), RankOf(minor))) ||
                            m_Child.DoesWhiteLinePiecePinImmobileBlackFigure(queen);
      if (bAttacks && !m_Child.CanBlackTakeOn(FileOf(queen), RankOf(queen)) &&
          !m_Child.HasBlackMoveSavingFigureOnSquare(FileOf(minor), RankOf(minor)))
        AddPrimary(-5);
    }
  }
  const bool bBishop = m_Board.m_Board[minor] == BLACK_BISHOP;
  if (bBishop && v.m_nKingDistance < 4 && m_Board.m_nMoves >= BISHOP_CHECK_MIN_PLIES &&
      m_Child.IsCheckOnBlackKingDecisive())
    AddSecondary(-2);
  if (m_Board.m_nMoves < QUEEN_ENDING_DEEP_PLIES || v.m_nBishopVerdictBefore < BISHOP_VERDICT_HELD ||
      m_Move.m_To == minor)
    return;
  const TMainAnalysisMove& mv = m_MoveValues;
  if (bBishop && uint8_t(mv.m_nBishopVerdict) < BISHOP_VERDICT_LOST &&
      (!v.m_bPassTracking || mv.m_nWhiteKingStepsAfter >= v.m_nWhiteKingStepsBefore))
    AddSecondary(18);
}

// Narrowing the black king's region.
void TMoveScoring::ScoreBlackKingRegion() {
  const TMainAnalysis& v = m_Values;
  const TMainAnalysisMove& mv = m_MoveValues;
  const TFigureCode captured = m_Board.m_Board[m_Move.m_To];
  if ((captured != EMPTY && captured != BLACK_PAWN) || v.m_nWhiteKingStepsBefore >= KING_STEPS_NEAR) return;
  if (m_Figure == TMovedFigure::Pawn && SquareDistance(m_Move.m_To, BlackKingSquare()) >= 3) return;
  const int change = m_Child.GetBlackKingRegionWidth() - v.m_nBlackKingRegionWidth;
  if (v.m_bPassTracking || v.m_nBlackPawnEscape != 0 || v.m_bQueenSqueeze ||
      (change < 0 && int(uint8_t(mv.m_nBishopVerdict)) < v.m_nBishopVerdictBefore))
    AddSecondary(change);
  else
    AddPrimary(change);
}

// The dangerous-pawn rules.
TScoringOutcome TMoveScoring::ScoreDangerousBlackPawn() {
  const TMainAnalysis& v = m_Values;
  const bool bPawnLists = v.m_lstTargetBlackPawns.m_nCount != 0 || v.m_lstFlaggedBlackPawns.m_nCount != 0;
  if (v.m_nDangerousBlackPawn == NO_SQUARE) {
    if (bPawnLists) ScorePawnListVerdict();
    return TScoringOutcome::Scored;
  }
  if (ChildGivesCheck() && m_Analysis.m_nPawnEndingVerdict == 0) {
    if (v.m_bDangerousPawnFree && RankOf(v.m_nDangerousBlackPawn) == 1) ScoreCheckNearPromotion();
  } else if (m_Move.m_To != v.m_nDangerousBlackPawn) {
    if (ScoreDangerousPawnThreats() == TScoringOutcome::RestartLoop) return TScoringOutcome::RestartLoop;
  }
  ScorePawnListVerdict();
  return TScoringOutcome::Scored;
}

// A check while the free pawn stands on the second rank: good when the
// checker cannot be taken, better when it also watches the promotion square.
void TMoveScoring::ScoreCheckNearPromotion() {
  const int pawn = m_Values.m_nDangerousBlackPawn;
  const int promotion = FileOf(pawn);
  int checker = m_Child.m_BlackKingChecker;
  if (checker == CHECKER_DOUBLE) {
    AddSecondary(-1);
    checker = m_Child.GetWhiteCheckerSquare();
    if (checker == NO_SQUARE) return;
  } else {
    if (m_Child.CanBlackTakeOn(FileOf(checker), RankOf(checker))) return;
    AddSecondary(-1);
  }
  const TFigureCode code = m_Child.m_Board[checker];
  const bool bStraight = IsRookOrQueenOf(WHITE, code) && (FileOf(checker) == FileOf(pawn) || RankOf(checker) == 0);
  const bool bDiagonal = IsBishopOrQueenOf(WHITE, code) && ShareDiagonal(checker, promotion);
  const bool bKnight = code == WHITE_KNIGHT && IsKnightJump(checker, promotion);
  if (!bStraight && !bDiagonal && !bKnight) return;
  if (!bKnight) {
    const TBitboard lifted = SquareBit(pawn) | SquareBit(BlackKingSquare());
    if (Between(checker, promotion) & m_Board.m_bbOccupied & ~lifted) return;
  }
  AddPrimary(CountBlackOfficers(m_Child) == 0 ? -4 : -2);
}

// The dangerous pawn's threats against the move: its danger level, the king
// in front of it, the guard of its promotion square, the pawns behind it
// and the flagged pawns.
TScoringOutcome TMoveScoring::ScoreDangerousPawnThreats() {
  const TMainAnalysis& v = m_Values;
  const int pawn = v.m_nDangerousBlackPawn;
  const int file = FileOf(pawn), rank = RankOf(pawn), front = rank - 1;
  bool bPushPinned = false;
  int level = DangerousPawnThreatLevel(bPushPinned);
  if (level >= 3 && !ChildGivesCheck() && pawn < 16) {
    if (m_Move.PromotedKind() == QUEEN && m_Board.HasFreeWhitePawnOnSeventh()) {
      if (m_Child.EvaluateBlackPawnPromotionOnFile(file, rank) >= 1) level += 3;
      // The evaluation played in the child's ply slot: play the move again.
      TChessboard& child = m_Board.CopyToNextPly();
      TMove move = m_Move;
      child.MakeWhiteMove(move);
    }
    AddSecondary(2);
  }
  const bool bPawnFalls = ChildGivesCheck() && !m_Child.IsSquareAttackedByBlack(file, rank) &&
                          m_Child.IsSquareAttackedByWhite(file, rank) && !m_Child.CanAnyBlackFigureGuardSquare(file, rank);
  if (level != 0 && !bPawnFalls) {
    if (rank < 3)
      AddPrimary(level);
    else
      AddSecondary(2 * level);
  }
  // The king in front of a free pawn stops it.
  const auto whiteBeside = [&](int f) { return IsOnBoard(f, front) && IsWhite(m_Board.m_Board[MakeSquare(f, front)]); };
  if (v.m_bDangerousPawnFree && SquareDistance(m_Child.m_WhiteKing.m_File, m_Child.m_WhiteKing.m_Rank, file, front) <= 1 &&
      !m_Child.IsSquareAttackedByBlack(file, front) && !whiteBeside(file - 1) && !whiteBeside(file + 1))
    AddPrimary(-3);
  if (pawn >= 16) {
    ScoreFlaggedBlackPawns();
    return TScoringOutcome::Scored;
  }
  if (ScorePromotionSquareGuard(bPushPinned) == TScoringOutcome::RestartLoop) return TScoringOutcome::RestartLoop;
  ScoreOtherBlackPawnsBehind();
  ScoreFlaggedBlackPawns();
  return TScoringOutcome::Scored;
}

// 0 when the pawn is pinned or blocked; 4 or 3 for a free capture toward
// the a-file side, 3 or 2 for one toward the h-file side or for a free push
// (the higher values on the second rank).
int TMoveScoring::DangerousPawnThreatLevel(bool& bPushPinned) {
  const int pawn = m_Values.m_nDangerousBlackPawn;
  const int file = FileOf(pawn), rank = RankOf(pawn), front = rank - 1;
  const int secondRank = rank < 2;
  bPushPinned = file != m_Child.m_BlackKing.m_File && m_Child.IsFigurePinnedForMove<BLACK>(pawn, pawn - 8);
  if (bPushPinned) return 0;
  if (IsDangerousPawnCaptureThreat(file - 1)) return 3 + secondRank;
  if (IsDangerousPawnCaptureThreat(file + 1)) return 2 + secondRank;
  if (m_Child.m_Board[pawn - 8] != EMPTY) return 0;
  if (m_Child.HasWhiteControlledSquareInAreaWithFigureLifted(file, file, front, pawn)) return 0;
  return m_Child.IsBlackPawnPathUnstoppable(file, front) ? 2 + secondRank : 0;
}

// The pawn takes a white figure diagonally in front of it and runs on from
// there with no white ray on the rest of its way.
bool TMoveScoring::IsDangerousPawnCaptureThreat(int targetFile) {
  const int pawn = m_Values.m_nDangerousBlackPawn, front = RankOf(pawn) - 1;
  if (targetFile < 0 || targetFile > 7) return false;
  const int target = MakeSquare(targetFile, front);
  if (!IsWhite(m_Child.m_Board[target]) || m_Child.IsFigurePinnedForMove<BLACK>(pawn, target)) return false;
  return m_Child.IsBlackPawnPathUnstoppable(targetFile, front) &&
         !m_Child.IsFileStretchAttackedByWhiteWithFigureLifted(targetFile, targetFile, front, pawn);
}

// On the second rank: who guards the promotion square once the pawn steps
// there. A pawn that would be blocked with the black king left without
// flight restarts the loop once, so that every move is weighed knowing it.
TScoringOutcome TMoveScoring::ScorePromotionSquareGuard(bool bPushPinned) {
  const TMainAnalysis& v = m_Values;
  const int pawn = v.m_nDangerousBlackPawn;
  const int file = FileOf(pawn), rank = RankOf(pawn), promotion = pawn - 8;
  uint8_t guards[MAX_SAFE_CAPTURERS];
  int count;
  {
    TLiftedFigure lifted(m_Child, TSquare(pawn));
    count = m_Child.ListWhiteAttackersOfSquare<King, SkipPinned, NoXRay>(FileOf(promotion), RankOf(promotion), guards);
  }
  int held;
  if (m_Child.m_Board[promotion] != EMPTY || bPushPinned) {
    held = 1;
  } else if (count < 2 && (count == 0 || (guards[0] == m_Child.m_WhiteKing.Square() &&
                                          m_Child.IsSquareAttackedByBlackWithSquareEmptied(FileOf(promotion), RankOf(promotion), pawn)))) {
    held = 0;
  } else if (m_Child.WouldBlockingLastBlackPawnLeaveNoFlightFromList(file, rank, guards, uint8_t(count))) {
    held = 0;
    if (!v.m_bRestarted) {
      m_Values.m_bRestarted = true;
      m_Values.m_bRestartRequested = true;
      return TScoringOutcome::RestartLoop;
    }
  } else {
    held = 1;
  }
  const int weight = held - v.m_bDangerousPawnStopped;
  const bool bPawnFalls = ChildGivesCheck() && !m_Child.IsSquareAttackedByBlack(file, rank) &&
                          m_Child.IsSquareAttackedByWhite(file, rank) && !m_Child.CanAnyBlackFigureGuardSquare(file, rank);
  if (weight < 0 && bPawnFalls) return TScoringOutcome::Scored;
  AddPrimary(-weight);
  if (CountBlackOfficers(m_Child) == 0 && (CountWhiteOfficers(m_Board) >= 2 || v.m_nLeadingWhitePawn != NO_SQUARE))
    AddSecondary(-6 * weight);
  return TScoringOutcome::Scored;
}

// A stopped second-rank pawn far from its king falls when White attacks it
// and nothing can come to its help, unless another black pawn is low too.
void TMoveScoring::ScoreOtherBlackPawnsBehind() {
  const TMainAnalysis& v = m_Values;
  if (!v.m_bDangerousPawnStopped || v.m_bDangerousPawnAttacked) return;
  const int pawn = v.m_nDangerousBlackPawn;
  const TBitboard after = m_Board.FiguresWithBits(BLACK, PAWN) & ~(SquareBit(pawn + 1) - 1);
  if (after && LowestSquare(after) < 24) return;
  const int file = FileOf(pawn), rank = RankOf(pawn);
  if (m_Child.IsSquareAttackedByWhite(file, rank) && SquareDistance(pawn, BlackKingSquare()) >= 3 &&
      !m_Child.IsSquareAttackedByBlackExceptKing(file, rank) && !m_Child.CanAnyBlackFigureGuardSquare(file, rank))
    AddPrimary(-2);
}

// The white king's approach to the flagged pawns, by files and ranks; a
// pawn a black pawn covers is worth only half the walk.
void TMoveScoring::ScoreFlaggedBlackPawns() {
  const TSquareSet& flagged = m_Values.m_lstFlaggedBlackPawns;
  for (int i = 0; i < flagged.m_nCount; ++i) {
    const int pawn = flagged.m_aSquares[i];
    const int before = ManhattanDistance(WhiteKingSquare(), pawn);
    const int after = ManhattanDistance(m_Child.m_WhiteKing.Square(), pawn);
    const bool bCovered = m_Child.m_aFigureCounts[FC_BLACK_PAWNS] != 0 && pawn < 48 && IsDefendedByFreeBlackPawn(m_Child, pawn);
    if (bCovered)
      AddSecondary(-(before - after) / 2);
    else
      AddSecondary(after - before);
  }
}

// Whether White's single officer still holds the listed black pawns after
// the move, against the node's verdict: a change is weighed by which king
// is nearer to the pawn that matters.
void TMoveScoring::ScorePawnListVerdict() {
  const TMainAnalysis& v = m_Values;
  if (m_Analysis.m_bSplitPawnsRook) {
    const int rank = IsMoveOf(v.m_nLeadingWhitePawn) ? m_nToRank
                     : v.m_nLeadingWhitePawn == NO_SQUARE ? -1 : RankOf(v.m_nLeadingWhitePawn);
    if (8 - rank < m_Board.m_BlackKing.m_Rank - 1) return;
  }
  bool bHeld = m_Child.CanSingleOfficerHoldBlackPawns(v.m_lstAllBlackPawnTargets);
  if (!bHeld && v.m_bBlackPawnsHeld && m_Figure == TMovedFigure::King && IsCapture()) {
    const bool bKingComesBack = m_Child.CanBlackKingReachSquareInTwoSteps(m_Move.m_From) &&
                                (KingDistance(m_Child) <= 2 || !m_Child.IsPawnListHeldAfterKingCapture(v.m_lstAllBlackPawnTargets, m_Move.m_From));
    bHeld = !bKingComesBack;
  }
  if (bHeld == v.m_bBlackPawnsHeld) return;
  const int change = bHeld ? 1 : -1;
  int pawn = v.m_nDangerousBlackPawn;
  if (pawn == NO_SQUARE) {
    for (int i = 0; i < v.m_lstAllBlackPawnTargets.m_nCount; ++i) {
      const int square = v.m_lstAllBlackPawnTargets.m_aSquares[i];
      if (m_Child.m_Board[square] == BLACK_PAWN && (pawn == NO_SQUARE || square < pawn)) pawn = square;
    }
    if (pawn == NO_SQUARE) return;
  }
  const TChessboard& kings = bHeld ? m_Board : m_Child;
  const int white = PawnRaceDistance(kings.m_WhiteKing, pawn), black = PawnRaceDistance(kings.m_BlackKing, pawn);
  if (white >= black) {
    AddPrimary(-8 * change);
  } else if (v.m_nRookFileBetweenPawns != 0 && m_Board.m_WhiteKing.m_Rank < m_Board.m_BlackKing.m_Rank) {
    AddSecondary(-change);
  } else {
    const bool bClose = white >= black - 3 || (IsCapture() && SquareDistance(m_Move.m_To, BlackKingSquare()) == 2);
    AddSecondary((bClose ? -20 : -4) * change);
  }
}

// Group G: the replies of the black pawn most dangerous after the move.
void TMoveScoring::ScoreBlackPawnReplies() {
  const TMainAnalysis& v = m_Values;
  const TSquare dangerous = v.m_nDangerousBlackPawn;
  if (dangerous != NO_SQUARE && dangerous < 24) return;
  // A child at the horizon has no ply below it to play the replies on.
  if (m_Child.m_nMoves == 0) return;
  const TSquare pawn = m_Child.FindDangerousBlackPawn();
  if (pawn == NO_SQUARE) return;
  if (dangerous != NO_SQUARE && v.m_bDangerousPawnFree && RankOf(pawn) >= RankOf(dangerous)) return;
  TMove replies[MAX_FIGURE_MOVES];
  const uint8_t count = m_Child.GenerateBlackFigureMoves(pawn, replies);
  for (uint8_t i = 0; i < count; ++i) {
    TMove& reply = replies[i];
    const uint8_t kind = reply.PromotedKind();
    if (kind != 0 && kind != QUEEN) continue;
    TChessboard& after = m_Child.CopyToNextPly();
    const uint8_t made = after.MakeBlackMove(reply, false);
    if (made == MM_DEFENDS) {
      AddPrimary(8);
      return;
    }
    if (made == MM_NOTMADE) continue;
    if (kind == QUEEN) {
      if (after.CanWhiteTakeOn(FileOf(reply.m_To), RankOf(reply.m_To))) continue;
      AddPrimary(3);
      return;
    }
    if (FileOf(reply.m_From) == FileOf(reply.m_To) && !after.CanWhiteOfficerReachBlackPawnPath(reply.m_To)) {
      AddPrimary(2);
      return;
    }
  }
}
