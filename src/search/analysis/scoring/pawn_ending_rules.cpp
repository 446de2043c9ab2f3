// The main analysis's rules for endings of kings and pawns (with at most a
// rook or a minor figure for White) and for locked positions: the king's
// way to the black pawns of a locked position, the census of White's
// attacks on the black pawns with the rook against a pawn pair, and the
// probe of the precalculated no-move data against split black pawns.

#include <algorithm>
#include <cstdlib>

#include "board/record/material_counts.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/node_analysis.h"
#include "search/analysis/scoring/main_analysis.h"
#include "search/analysis/scoring/move_scoring.h"

namespace {

// The longest mate the no-move data score by their length; a longer one
// scores as this one.
constexpr int NO_MOVE_LONGEST_SCORED = 28;

// Keeps the low 8 bits and reads them as signed, as the score byte does with the stored scores:
// 130 becomes -126.
int8_t AsSigned(int value) { return int8_t(uint8_t(value)); }

// Some listed square lies on a lower rank than the square.
template <int Capacity>
bool HasListedSquareBelow(const TSquareArraySet<Capacity>& set, int square) {
  // The comparison is strict, so a listed square on the same rank does not count, and an empty set
  // gives false.
  for (int i = 0; i < set.m_nCount; ++i)
    if (RankOf(set.m_aSquares[i]) < RankOf(square)) return true;
  return false;
}

// Squares are numbered rank by rank, eight to a rank, so the file number is itself the index of
// that file's first-rank square.
bool HasWhiteRookOnFirstRankOf(const TChessboard& position, int file) { return position.m_Board[file] == WHITE_ROOK; }

}  // namespace

// The score of a mate the no-move data know: the shorter, the lower.
TNoMoveProbeScore ScoreNoMoveProbe(uint16_t plies) {
  // Halving turns plies into moves, and the cap keeps n within 0..28, so k below stays within
  // 20..100. A zero would count as the shortest mate, so callers must sort out the "not covered"
  // answer first.
  const int n = std::min<int>(plies / 2, NO_MOVE_LONGEST_SCORED);
  const int k = (2240 - 80 * n) / 28 + 20;
  // Splits k so that four times the primary part plus the secondary part is exactly -k in the
  // score byte. For 2 plies n is 1 and k is 77 + 20 = 97, giving -24 and -1. For 56 plies or more
  // k is 20, giving -4 and -4.
  const int remainder = k % 16;
  return {int8_t(-(k - remainder) / 4), int8_t(-remainder)};
}

// The locked-shuttle king rules: the white king walks to the undefended
// black pawns along the routes the node found.
void TMoveScoring::ScoreLockedShuttleKingMove() {
  const TMainAnalysis& v = m_Values;
  const int pawns = v.m_lstFreeBlackPawns.m_nCount + v.m_lstStoppedBlackPawns.m_nCount;
  // These two sums collect only what the pawn walk adds, apart from the capture bonus, so that the
  // walk can be taken back below without touching earlier groups' scores.
  int primary = 0, secondary = 0;
  if (IsCapture()) {
    AddPrimary(v.m_setGuardedPawnColumns.Contains(m_Move.m_To) && pawns >= 2 ? -1 : -6);
  } else if (!ScorePawnStopTargets<true>(v.m_lstFreeBlackPawns, pawns, primary, secondary)) {
    ScorePawnStopTargets<false>(v.m_lstStoppedBlackPawns, pawns, primary, secondary);
  }
  // Both squares are tested on the board before the move, and the two results must differ in
  // exactly this way: 1 for the square entered, -1 for the square left.
  const bool bNextToOfficer = IsBlackOfficerNextToSquare(m_Board.m_Board, m_nToFile, m_nToRank) == 1 &&
                              IsBlackOfficerNextToSquare(m_Board.m_Board, m_nFromFile, m_nFromRank) == -1;
  if (!bNextToOfficer) return;
  AddPrimary(-1);
  // Beside a black officer the walk's gains do not count.
  if (AsSigned(secondary) + 4 * AsSigned(primary) >= 1) {
    AddPrimary(-primary);
    AddSecondary(-secondary);
  }
}

// One list of the walk: the first and the second target of every pawn.
// True when a target was found for some pawn of the list.
template <bool bFreePawns>
bool TMoveScoring::ScorePawnStopTargets(const TSquareSet& pawns, int guardedPawns, int& primary, int& secondary) {
  const TMainAnalysis& v = m_Values;
  // Each change goes both to the move's score and to the caller's sum. A change that bypassed
  // these two helpers could not be undone by the caller.
  const auto addPrimary = [&](int delta) {
    AddPrimary(delta);
    primary += delta;
  };
  const auto addSecondary = [&](int delta) {
    AddSecondary(delta);
    secondary += delta;
  };
  bool bFound = false;
  for (int i = 0; i < pawns.m_nCount; ++i) {
    const TSquare pawn = pawns.m_aSquares[i];
    const bool bGuarded = v.m_setGuardedPawnColumns.Contains(pawn);
    // The count passed in is that of the free and the stopped pawns together, not of the guarded
    // ones. A single remaining pawn is therefore never treated as held, even on a guarded column.
    const bool bHeld = bGuarded && guardedPawns >= 2;
    uint8_t after = uint8_t(SquareDistance(m_Child.m_WhiteKing.Square(), pawn));
    if (after == 2)
      m_Child.CountWhiteKingPassagesBetween(after, m_Child.m_WhiteKing.m_File, m_Child.m_WhiteKing.m_Rank, FileOf(pawn),
                                            RankOf(pawn));
    // Negative when the king comes nearer to the pawn: from distance 4 to 3 is -1, which the first
    // target below scores as -2, or as -1 for a held pawn.
    const int gain = after - SquareDistance(WhiteKingSquare(), pawn);
    if (const auto first = v.m_mapPawnStopSquare.find(pawn); first != v.m_mapPawnStopSquare.end()) {
      bFound = true;
      if (m_Move.m_To == first->second)
        addPrimary(bHeld ? -2 : -4);
      else
        addPrimary(bHeld ? gain : 2 * gain);
    }
    // The two targets are scored independently. When both name the square the king enters, a pawn
    // on an unguarded column gives -4 and -2, together -6.
    if (const auto second = v.m_mapPawnStopSquareAlt.find(pawn); second != v.m_mapPawnStopSquareAlt.end()) {
      bFound = true;
      if (m_Move.m_To == second->second)
        addPrimary((bFreePawns ? bGuarded : bHeld) ? -1 : -2);
      else if (bHeld)
        addSecondary(2 * gain);
      else
        addPrimary(gain);
    }
  }
  // True as soon as some pawn has a target, even if this move goes to none of them. That is enough
  // to keep the caller from turning to the second list.
  return bFound;
}

// Group I: the census of White's attacks on the black pawns, before and
// after the move, and the rook against the pawn pair.
void TMoveScoring::ScoreBlackPawnCensus() {
  const TMainAnalysis& v = m_Values;
  const uint8_t* counts = m_Board.m_aFigureCounts;
  if (m_Child.m_aFigureCounts[FC_BLACK_PAWNS] == 0) {
    // With the last black pawn gone there is nothing to count, so a flat bonus replaces the whole
    // comparison.
    AddPrimary(-4);
  } else {
    TChessboard::TBlackPawnCensus census;
    // The wider target list is handed to the census only when the node has flagged pawns and a
    // white queen.
    const bool bExtra = v.m_lstFlaggedBlackPawns.m_nCount != 0 && counts[FC_WHITE_QUEENS] != 0;
    int result = m_Child.CountWhiteAttacksOnBlackPawns(census, bExtra ? &v.m_lstAllBlackPawnTargets : nullptr);
    const TChessboard::TBlackPawnCensus& before = v.m_PawnCensus;
    int attacked = census.m_nAttacked, capturable = census.m_nCapturable;
    int nearest = census.m_nNearestKingDistance, nearestUndefended = census.m_nNearestUndefendedKingDistance;
    // The king beside a running pawn that its officer stops counts that pawn as held.
    if (m_Figure == TMovedFigure::King) {
      const TSquare officer = m_Board.FindFirstWhiteOfficerSquare();
      for (int i = 0; i < v.m_lstRunningBlackPawns.m_nCount; ++i) {
        const TSquare pawn = v.m_lstRunningBlackPawns.m_aSquares[i];
        // The node's verdict says a white figure stopped the pawn before the move; the next test
        // asks the same of the position after it.
        if (SquareDistance(pawn, m_Child.m_WhiteKing.Square()) != 1 || v.m_abPawnStopVerdicts[pawn] == 0) continue;
        if (!m_Child.CanWhiteFigureStopBlackPawn(pawn, officer, 2)) continue;
        --attacked;
        --capturable;
        --result;
        // Lifting the distances to at least the node's values keeps the step toward this pawn from
        // earning an approach bonus: 2 before and 1 after becomes 2 and 2. Only the first such
        // pawn is discounted.
        nearest = std::max<int>(nearest, before.m_nNearestKingDistance);
        nearestUndefended = std::max<int>(nearestUndefended, before.m_nNearestUndefendedKingDistance);
        break;
      }
    }
    // After a White move this is -1 when a black pawn was taken and 0 otherwise, so adding a
    // multiple of it lowers the score.
    const int lost = m_Child.m_aFigureCounts[FC_BLACK_PAWNS] - counts[FC_BLACK_PAWNS];
    int reference = v.m_nPawnCensus;
    // Caps the node's count in step with the cap of 3 on the child's, leaving room for the pawn
    // just taken. With a capture a count of 5 becomes 4; without one it becomes 3.
    if (lost + reference >= 4) reference = 3 - lost;
    int referenceCapturable = before.m_nCapturable;
    if (lost + referenceCapturable >= 3) referenceCapturable = 2 - lost;
    result = std::min(result, 3);
    capturable = std::min(capturable, 2);

    // x goes into the secondary score and y into the primary, where a point weighs four times as
    // much.
    int x = 0, y = 0;
    const bool bCapture = IsCapture();
    // Covers captures on the five lowest ranks, of a listed pawn or of anything on the first two
    // ranks.
    if (bCapture && m_Move.m_To < 40 &&
        (v.m_lstTargetBlackPawns.Contains(m_Move.m_To) || v.m_lstFlaggedBlackPawns.Contains(m_Move.m_To) || m_Move.m_To < 16)) {
      y = 4 * lost;
      if (!ChildGivesCheck() && IsFileBelowSquareEmpty(m_Board.m_Board, m_Move.m_To) &&
          !m_Board.IsFileBelowSquareControlledByWhite(m_Move.m_To))
        y -= HasListedSquareBelow(v.m_lstAllBlackPawnTargets, m_Move.m_To) ? 1 : 2;
    } else if (WhiteKingSquare() == m_Move.m_To - 8 && (HasListedSquareBelow(v.m_lstFlaggedBlackPawns, m_Move.m_To) ||
                                                        HasListedSquareBelow(v.m_lstTargetBlackPawns, m_Move.m_To))) {
      // The king stands directly below the destination and a listed pawn lies lower still. Taking
      // a pawn then brings 6 secondary points instead of the 3 primary ones, which are worth 12.
      x = 6 * lost;
    } else {
      y = 3 * lost;
    }
    // The node's counts enter with plus and the child's with minus, so progress lowers the total.
    // Without a capture, going from 2 attacked and 1 capturable to 3 and 1 gives 6 + 5 - 9 - 5 =
    // -3.
    int total = x + 8 * lost + 3 * reference + 5 * referenceCapturable - 3 * result - 5 * capturable;
    const int captureDistance = SquareDistance(m_Move.m_To, WhiteKingSquare());
    // If the captured figure stood at the nearest distance, the distance may change merely because
    // it is gone, so the change is not scored.
    if (!(bCapture && captureDistance == before.m_nNearestKingDistance))
      total += 2 * (nearest - before.m_nNearestKingDistance);
    if (!(bCapture && captureDistance == before.m_nNearestUndefendedKingDistance))
      total += nearestUndefended - before.m_nNearestUndefendedKingDistance;
    if (v.m_nRookFileBetweenPawns == 0) {
      const bool bLowTarget = m_Board.m_Board[m_Move.m_To] == BLACK_PAWN && m_Move.m_To < 24 &&
                              v.m_lstAllBlackPawnTargets.Contains(m_Move.m_To);
      total += 2 * before.m_nLowCapturable + 8 * before.m_nLowStuck + before.m_nLowAttacked -
               2 * census.m_nLowCapturable - 8 * census.m_nLowStuck - census.m_nLowAttacked - 11 * bLowTarget;
    }
    AddSecondary(total);

    int twoPawns = CountWhiteOfficers(m_Board) == 1 && m_Child.m_aFigureCounts[FC_BLACK_PAWNS] >= 2 &&
                   m_Child.CanWhiteStopTwoBlackPawns(v.m_lstRunningBlackPawns);
    const int stoppable = v.m_bTwoPawnsStoppable;
    // A capture can end the two-pawn condition by itself. If the figure taken is a pawn, the
    // condition counts as kept and the difference below is zero; otherwise losing it costs 4.
    if (stoppable == 1 && twoPawns == 0 && bCapture) twoPawns = m_Board.m_Board[m_Move.m_To] == BLACK_PAWN;
    AddPrimary(4 * stoppable + AsSigned(y) - 4 * twoPawns);
  }
  if (v.m_nRookFileBetweenPawns != 0) ScoreRookAgainstPawnPairEnding();
  if (m_Child.CanBlackWinWhiteOfficer()) AddPrimary(5);
  // A king taking between two black pawns leaves the others to the rook.
  const int target = m_Move.m_To;
  // The range test on the target must come before the reads one rank below and above it, which
  // would otherwise leave the board.
  if ((m_Board.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) && counts[FC_WHITE_ROOKS] != 0 &&
      m_Figure == TMovedFigure::King && m_Board.m_Board[target] == BLACK_PAWN && target >= 8 && target < 56 &&
      m_Board.m_Board[target - 8] == BLACK_PAWN && m_Board.m_Board[target + 8] == BLACK_PAWN &&
      !m_Child.IsSquareAttackedByBlack(FileOf(target - 8), RankOf(target - 8)) &&
      !m_Child.IsSquareAttackedByBlack(FileOf(target + 8), RankOf(target + 8)))
    AddPrimary(3);
  ScoreKingStepBesidePawnPair();
}

// The rook against the pawn pair, with the file between the pawns: the
// king comes up that file, below the black king.
void TMoveScoring::ScoreRookAgainstPawnPairEnding() {
  const int f = m_Values.m_nRookFileBetweenPawns;
  const TKingSquare& wk = m_Board.m_WhiteKing;
  const TKingSquare& bk = m_Board.m_BlackKing;
  const TKingSquare& childKing = m_Child.m_WhiteKing;
  const TKingSquare& childBlackKing = m_Child.m_BlackKing;
  const bool bCapture = IsCapture(), bKing = m_Figure == TMovedFigure::King, bRook = m_Figure == TMovedFigure::Rook;
  const bool bRookAfter = HasWhiteRookOnFirstRankOf(m_Child, f), bRookBefore = HasWhiteRookOnFirstRankOf(m_Board, f);
  // Ranks count from 0, and the case is the white king's rank before the move. For a rook move the
  // king's squares before and after are the same, so several branches grade rook moves too.
  switch (wk.m_Rank) {
    case 4:
      if (bCapture || bk.m_Rank != 7) break;
      if (bRookAfter && wk.m_File == f) {
        // Sixteen squares lower is the same file two ranks down, so the kings face each other with
        // one rank between. With f = 3 and the black king on d8 (59), the step from d5 to d6 (43)
        // qualifies.
        if (bKing && ((bk.m_File == f && m_Move.m_To == bk.Square() - 16) ||
                      (LineDistance(bk.m_File, f) == 1 && m_nToFile == bk.m_File)))
          AddPrimary(-5);
      } else if (childKing.m_Rank == 3 && childKing.m_File != f) {
        AddPrimary(-5);
      }
      break;
    case 3:
      if (bCapture || wk.m_File != f) break;
      if (!bRookAfter) {
        if (bk.m_Rank == 5 && LineDistance(bk.m_File, f) == 1 && childKing.m_File == f) AddPrimary(-5);
      } else if (bk.m_Rank == 5 && LineDistance(bk.m_File, f) <= 1 && bk.m_File == childKing.m_File) {
        AddPrimary(-5);
        // Leaving the rank reduces the bonus to -3, and stepping straight back turns it into a net
        // +1: -5 + 2 + 4.
        if (childKing.m_Rank != 3) {
          AddPrimary(2);
          if (childKing.Square() == wk.Square() - 8) AddPrimary(4);
        }
      } else if ((bk.m_Rank == 6 || bk.m_Rank == 7) && bKing &&
                 ((LineDistance(bk.m_File, f) == 1 && bk.m_File == m_nToFile) ||
                  (bk.m_File == f && bk.Square() == m_Move.m_To + 16))) {
        AddPrimary(-5);
      }
      break;
    case 2:
      if (bCapture) break;
      if (childKing.m_Rank == 1) {
        // The child king is on rank 1 here, so the penalty applies when the black king is on rank
        // 4 or lower.
        if (childKing.m_Rank >= bk.m_Rank - 3) AddPrimary(5);
      } else if (wk.m_File == f) {
        if (bk.m_File == f && bk.m_Rank == 4) {
          if (bRook && m_Move.m_To == f) AddPrimary(m_Child.IsRookPawnPairHeld() ? 1 : -5);
        } else if (bk.m_File == f && bk.m_Rank == 5 && bRookAfter) {
          if (bKing && m_Move.m_To == f + 24) AddPrimary(-5);
        } else if ((bk.m_Rank == 4 || bk.m_Rank == 5) && LineDistance(bk.m_File, f) == 1 && bRookAfter) {
          if (bKing && m_nToFile == bk.m_File && m_nToRank < 3) AddPrimary(-5);
        }
      } else if (childKing.m_File == f && LineDistance(bk.m_File, f) == 1 && !bRookAfter) {
        AddPrimary(childKing.m_Rank == bk.m_Rank - 2 ? -12 : -5);
      }
      break;
    default: break;
  }
  // Runs in addition to the switch. With both kings on file f, on ranks 3 and 5, a rook move that
  // stays off f gets -2 - 2 + 3 = -1 from this block.
  if (LineDistance(bk.m_File, f) <= 1 && (childKing.m_File == f || childKing.m_File == childBlackKing.m_File) &&
      childKing.m_Rank >= 2) {
    if (childKing.m_Rank == wk.m_Rank - 1) {
      AddPrimary(1);
    } else if (!(bk.m_Rank >= wk.m_Rank + 3 && (wk.m_Rank >= 4 || wk.m_File != f))) {
      if (!bRookBefore || f == childBlackKing.m_File) AddPrimary(-2);
      if (f == childKing.m_File) {
        if (childKing.m_File == childBlackKing.m_File) AddPrimary(-2);
        if (f == bk.m_File && childKing.m_Rank == bk.m_Rank - 2 && bRook && m_nFromFile != f && m_nToFile != f)
          AddPrimary(3);
      }
    }
  }
  if (f == bk.m_File && bRookBefore) {
    if (!bCapture && m_nFromFile == f) AddPrimary(2);
  } else if (wk.m_File == bk.m_File && bRook && m_Move.m_To == f) {
    if (wk.m_Rank > bk.m_Rank - 3 || (wk.m_Rank < 4 && wk.m_File == f)) AddPrimary(-3);
  }
  // The kings' file distance is charged in full for quiet moves and more lightly for captures. Two
  // files apart costs 8 for a quiet move, 4 for a capture, and 2 for a capture above a white pawn
  // on the same file.
  if (bk.m_Rank < childKing.m_Rank + 4 || (childKing.m_Rank < 4 && childKing.m_File == f)) {
    const int files = LineDistance(childKing.m_File, bk.m_File);
    if (!bCapture)
      AddSecondary(4 * files);
    else if (m_Move.m_To >= 16 && IsWhitePawnOnFileBelowRank(m_Board.m_Board, m_nToFile, m_nToRank))
      AddSecondary(files);
    else
      AddSecondary(2 * files);
  }
}

// A king step beside a black pawn pair that wins one of them.
void TMoveScoring::ScoreKingStepBesidePawnPair() {
  if (m_Figure != TMovedFigure::King || IsCapture() || m_nToRank < 2 || m_nToFile == m_nFromFile) return;
  // The next file in the direction of the step: from file 2 to 3 it is 4. A step that would point
  // off the board is left out.
  const int farFile = 2 * m_nToFile - m_nFromFile;
  if (farFile < 0 || farFile > 7) return;
  if (m_Board.m_Board[MakeSquare(farFile, m_nToRank - 1)] != BLACK_PAWN) return;
  // On a purely sideways step this square held the king itself, so only diagonal steps get past
  // this test.
  if (m_Board.m_Board[MakeSquare(m_nFromFile, m_nToRank)] != BLACK_PAWN) return;
  if (m_Board.IsSquareAttackedByBlack(m_nFromFile, m_nToRank)) return;
  if (m_Child.HasWhiteControlledSquareInArea(farFile, farFile, m_nToRank - 2)) AddPrimary(1);
}

// Group J: the no-move data against split black pawns.
void TMoveScoring::ScoreSplitPawnsProbe() {
  if (m_Figure != TMovedFigure::King && (m_Figure != TMovedFigure::Pawn || m_nToRank == 7)) return;
  const TSquare lead = m_Values.m_nLeadingWhitePawn;
  // The leading pawn's rank after the move. Without such a pawn it is -1, which makes the distance
  // below 8 and ends the rule for every black king rank.
  const int rank = IsMoveOf(lead) ? m_nToRank : lead == NO_SQUARE ? -1 : RankOf(lead);
  // The pawn's remaining ranks must be fewer than the black king's rank less one. A pawn on rank 5
  // has 2 to go: a black king on rank 4 passes the test, one on rank 3 does not.
  if (7 - rank >= m_Board.m_BlackKing.m_Rank - 1) return;
  if (const uint16_t plies = m_Child.ProbeNoMovePrecalculatedData()) {
    const TNoMoveProbeScore score = ScoreNoMoveProbe(plies);
    AddPrimary(score.m_nPrimary);
    AddSecondary(score.m_nSecondary);
  }
  if (m_Figure == TMovedFigure::King && HasPassedWhitePawnBelowOnFile(m_Child.m_Board, m_Move.m_To))
    AddPrimary(m_Board.m_BlackKing.m_Rank <= 6 ? 2 : 1);
}
