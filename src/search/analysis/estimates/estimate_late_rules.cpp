// The estimate rules of the estimate pass, second half: the rules of the
// special heuristics' endings (the sweeping rook, the traced figure, the
// queen ending, the rook net, the kings near on one colour), the mate
// threats found by short extra searches, and the record's last multipliers.
// A move whose sub-search left no escape enters here at the rook net.

#include <algorithm>
#include <cstdlib>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/estimates/estimate_pass.h"
#include "search/analysis/node_analysis.h"

namespace {

using TCtx = TEstimateRuleContext;

// The gains are divisors: a smaller estimate puts a move earlier in the list, a larger one later.
constexpr int SWEEP_CHECK_GAIN = 6;
constexpr int SWEEP_PAWN_GAIN = 10;
constexpr int SWEEP_FAR_PAWN_GAIN = 6;
// Used both ways: a clean capture on the first rank is divided by it, a minor figure Black can
// retake is multiplied by it.
constexpr int SWEEP_OFFICER_GAIN = 12;
constexpr int SWEEP_SHORT_STEP_PENALTY = 4;
// Squares below 16 are the two lowest ranks, where a black pawn is close to promotion.
constexpr int FIRST_BLACK_PAWN_OF_THIRD_RANK = 16;
constexpr int UPPER_HALF = 32;
// The traced figure's room grows: the move goes to the end of the list.
constexpr int TRACED_ROOM_GAINED = 244;
constexpr int TRACED_ROOM_KEPT_PENALTY = 9;
constexpr int TRACED_ROOK_BESIDE = 8;
constexpr int SHIELD_DIVISOR = 16;
constexpr int ROOK_NET_DANGER = 16;
constexpr int KINGS_NEAR_SCALE = 4;
constexpr int ROOK_LINE_MIN_BLACK_PAWNS = 5;

int BlackKingSquare(const TChessboard& position) { return position.m_BlackKing.Square(); }
bool BlackCanTakeOn(TChessboard& position, int square) {
  return position.CanBlackTakeOn(FileOf(square), RankOf(square));
}

// The squares strictly between two squares of one rank are empty.
bool IsRankClearBetween(const TChessboard& position, int rank, int fileA, int fileB) {
  // Equal or neighbouring files leave nothing between them, and the answer is true.
  for (int file = std::min(fileA, fileB) + 1; file < std::max(fileA, fileB); ++file)
    if (position.m_Board[MakeSquare(file, rank)] != EMPTY) return false;
  return true;
}

// Rule 27, a quiet rook move without check or a rook taking a pawn.
void SweepingRookQuietOrPawn(TCtx& c) {
  // Here node is the position before the white move and child the one after it. The black king may
  // be read from node, as a white move does not shift it.
  TChessboard& child = c.child;
  int& e = c.mv.m_E;
  const int from = c.mv.m_From, to = c.mv.m_To;
  const int king = BlackKingSquare(c.node);
  const bool bCheck = c.mv.GivesCheck();
  if (c.mv.m_Captured == BLACK_PAWN) {
    // The pawns are counted before the capture, so two or more means that at least one is left
    // afterwards.
    if (child.IsWhitePawnBelowBlockedWithoutCapture(FileOf(to), RankOf(to)) && c.node.m_aFigureCounts[FC_BLACK_PAWNS] >= 2) {
      e *= 2;
    } else {
      // The search runs from a1 upwards and so finds the lowest black pawn. With no pawn left it
      // gives 64, which cannot pass the test for the two lowest ranks.
      const int firstPawn = std::find(child.m_Board.begin(), child.m_Board.end(), BLACK_PAWN) - child.m_Board.begin();
      const bool bQuietEnd = firstPawn < FIRST_BLACK_PAWN_OF_THIRD_RANK && !bCheck &&
                             !child.HasWhiteMateInOneAfterBlackPass();
      // The gain is withheld while a low black pawn remains and the capture neither checks nor
      // threatens mate in one, or when the rook can be taken. Otherwise a black pawn higher up the
      // file shrinks it: 60 becomes 10 instead of 6.
      if (!bQuietEnd && !child.IsLastMovedWhiteFigureEnPrise())
        e = to >= UPPER_HALF && child.IsBlackPawnOnFileAboveRank(FileOf(to), RankOf(to)) ? e / SWEEP_FAR_PAWN_GAIN
                                                                                          : e / SWEEP_PAWN_GAIN;
    }
  }
  if (FileOf(to) == FileOf(king) && !bCheck && c.pass.m_nSweepingRookValue >= 1) {
    // Rook and king share the file, so steps of 8 must arrive at the king.
    const int step = Sign(RankOf(king) - RankOf(to)) * 8;
    int between = 0, blocker = -1;
    for (int square = to + step; square != king; square += step)
      if (child.m_Board[square] != EMPTY) ++between, blocker = square;
    // A single defended black officer between rook and king shuts the rook out, which makes the
    // move four times worse.
    if (between == 1 && IsBlack(child.m_Board[blocker]) && IsOfficerKind(KindOf(child.m_Board[blocker])) &&
        child.IsSquareAttackedByBlack(FileOf(blocker), RankOf(blocker)))
      e *= 4;
  }
  const TSquare officer = c.node.FindLastBlackOfficerMoveSquare(8);
  // The officer must really be able to take on the target square after the move. The surcharge is
  // the pawn moves beyond the escaping ones plus one: 5 pawn moves with 2 escaping add 4.
  if (officer != NO_SQUARE && officer != to && child.IsSquareAttackedByFigureAt(officer, to) &&
      !child.IsBlackFigurePinned(FileOf(officer), RankOf(officer)))
    e += child.CountBlackPawnMoves() - c.mv.m_Record.m_nEscapingPawnMoves + 1;
  if (RankOf(king) != 0) {
    const bool bOnKingLine = ShareRankOrFile(to, king);
    if (!c.mv.m_Record.m_bWhiteFigureInDanger && RankOf(to) == 0 && child.FindRookTargetNearBlackKing(to)) e /= 2;
    // The rook has to change files off the king's lines, and then needs a decisive pawn capture
    // next to earn the division by three.
    if (!bOnKingLine && FileOf(to) != FileOf(from) && c.pass.m_nSweepingRookValue >= 0 &&
        child.FindDecisiveRookCaptureOfBlackPawn(to))
      e /= 3;
    // Leaving the king's line by just two squares costs 1, or 5 when m_T2 is below 2.
    if (ShareRankOrFile(from, king) && !bOnKingLine && SquareDistance(from, to) == 2)
      e += 1 + (c.mv.m_T2 < 2 ? SWEEP_SHORT_STEP_PENALTY : 0);
  }
  // The rook stood at least two ranks below the king with a free way to the king's file, a post
  // worth keeping: going further down costs one point.
  if (!c.pass.m_bWhiteCanWinBlackOfficer && RankOf(king) != 0 && RankOf(from) < RankOf(king) - 1 &&
      FileOf(from) != FileOf(king) && IsRankClearBetween(c.node, RankOf(from), FileOf(from), FileOf(king))) {
    // The lower bound keeps the estimate from dropping below zero.
    if (child.FindDecisiveRookCaptureOfBlackPawn(to) && e >= 1) --e;
    if (RankOf(to) < RankOf(from)) ++e;
  }
}

// A black pawn diagonally in front of the rook's square that could take it:
// not pinned to its king along another line than that capture.
bool IsFreeBlackPawnBeside(TChessboard& child, int to, int side) {
  // Black pawns take downwards, so the pawn that could take stands one rank above the rook, on the
  // file given by side (-1 or +1).
  const int file = FileOf(to) + side, rank = RankOf(to) + 1;
  if (!IsOnBoard(file, rank) || child.m_Board[MakeSquare(file, rank)] != BLACK_PAWN) return false;
  const int pawn = MakeSquare(file, rank), king = BlackKingSquare(child);
  if (!ShareLine(pawn, king)) return true;
  // For side +1 the capture runs (-1, -1). A king at (-1, -1) or (1, 1) gives df * side == dr and
  // lies on that diagonal; a king at (1, -1) gives 1 against -1 and does not.
  const int df = Sign(FileOf(king) - file), dr = Sign(RankOf(king) - rank);
  // The capture diagonal runs (-side, -1) from the pawn; the king on it does not pin.
  if (ShareDiagonal(pawn, king) && df * side == dr) return true;
  // From an edge file a line to a king on another file has no square behind the pawn, so no white
  // piece can pin it there.
  if (IsEdgeLine(file) && FileOf(king) != file) return true;
  return !child.WouldVacatingSquareExposeBlackKing(file, rank);
}

}  // namespace

// Rule 27.
void ApplySweepingRookRule(TEstimateRuleContext& c) {
  if (!(c.node.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) || c.mv.m_Figure != WHITE_ROOK) return;
  int& e = c.mv.m_E;
  // Quiet checks are settled first and completely. Without king escapes the sweep value decides
  // between a sixth and four times the estimate; with escapes it doubles.
  if (!c.mv.IsCapture() && c.mv.GivesCheck()) {
    if (c.mv.m_Record.m_nEscapingKingMoves == 0)
      e = c.pass.m_nSweepingRookValue >= 1 ? e / SWEEP_CHECK_GAIN : 4 * e;
    else
      e *= 2;
    return;
  }
  if (!c.mv.IsCapture() || c.mv.m_Captured == BLACK_PAWN) {
    SweepingRookQuietOrPawn(c);
    return;
  }
  if (!IsOfficerKind(KindOf(c.mv.m_Captured))) return;
  // The big gain needs the first rank and no recapture among the escapes. Heavy figures taken
  // elsewhere, or minors Black cannot retake, leave the estimate as it is.
  if (RankOf(c.mv.m_To) == 0 && c.mv.m_Record.m_nEscapingRecaptures == 0)
    e /= SWEEP_OFFICER_GAIN;
  else if ((KindOf(c.mv.m_Captured) == BISHOP || KindOf(c.mv.m_Captured) == KNIGHT) &&
           BlackCanTakeOn(c.child, c.mv.m_To))
    e *= SWEEP_OFFICER_GAIN;
}

// Rule 28: a rook in front of blocked black pawns, and under-promotions.
void ApplyRookBeforePawnsRule(TEstimateRuleContext& c) {
  if (!(c.node.m_wFlags & F_SELECTION_BIT_14)) return;
  int& e = c.mv.m_E;
  const uint8_t promoted = c.mv.m_Move.PromotedKind();
  // This has to precede the rook test, because a promoting move is made by a pawn and would leave
  // the function there.
  if (promoted != 0 && promoted != QUEEN) e /= 2;
  if (c.mv.m_Figure != WHITE_ROOK) return;
  const int to = c.mv.m_To, file = FileOf(to), rank = RankOf(to);
  const TFigureCode* squares = c.child.m_Board;
  const bool bLeft = file > 0 && HasBlockedBlackPawnOnFile(squares, file - 1);
  const bool bRight = file < 7 && HasBlockedBlackPawnOnFile(squares, file + 1);
  if (!bLeft && !bRight) return;
  e /= 2;
  uint8_t bPassedFigure = 0;
  // The closer the pawn below, the more halvings follow. From 40, the halving above gives 20, and
  // a distance of 1 without a passed figure goes on to 10, 5 and 2.
  if (const uint8_t below = FindPawnBelowOnFile(squares, file, rank, bPassedFigure); below != 0) {
    e /= 2;
    if (bPassedFigure) ++e;
    if (below < 3) e /= 2;
    if (below == 1) e /= 2;
  }
  // From the seventh rank upwards no black pawn can stand in front of the rook, so the pawn tests
  // below have nothing to find.
  if (!c.node.m_aFigureCounts[FC_BLACK_PAWNS] || rank >= 6) return;
  if (IsFreeBlackPawnBeside(c.child, to, -1) || IsFreeBlackPawnBeside(c.child, to, +1)) {
    ++e;
    // The file tests stop to - 9 and to - 7 from wrapping round to the opposite edge, and rank > 0
    // keeps the index from going negative. For a rook on d4 (27) the squares are c3 (18) and e3
    // (20).
    const bool bBacked = rank > 0 && ((file > 0 && IsWhite(squares[to - 9])) || (file < 7 && IsWhite(squares[to - 7])));
    if (bBacked) ++e;
  }
}

// Rule 29: SH_DONTLEAVEMAINDIAGONAL, the traced figure's room on its line.
void ApplyTracedFigureRule(TEstimateRuleContext& c) {
  const int traced = c.pass.m_nTracedFigure;
  if (!(c.node.m_SpecialHeuristics & SH_DONTLEAVEMAINDIAGONAL) || traced < 0) return;
  int& e = c.mv.m_E;
  // Landing on the traced figure's own square settles the rule; there is no room left to compare.
  if (c.mv.m_To == traced) {
    e /= 2;
    return;
  }
  // Compares the empty squares on the figure's line to the king after the move with the number
  // stored in the pass. Less room replaces the estimate by the room itself, so the tightest move
  // sorts first; room growing from 3 to 5 gives 246.
  const int room = c.child.CountEmptySquaresOnLineToBlackKing(traced);
  const int gained = room - c.pass.m_nTracedFigureRoom;
  if (gained > 0) {
    e = TRACED_ROOM_GAINED + gained;
  } else if (gained < 0) {
    e = room;
  } else {
    const int towardKing = Sign(FileOf(BlackKingSquare(c.node)) - FileOf(traced));
    const bool bRookBeside = c.mv.m_Figure == WHITE_ROOK && FileDistance(c.mv.m_From, traced) == 1 &&
                             FileOf(c.mv.m_To) == FileOf(traced) + towardKing;
    // With unchanged room a rook stepping from the neighbouring file to the one on the king's side
    // gets a fixed 8. Others pay 9 but stay at or below 244, ahead of any move that gives room
    // away.
    e = bRookBeside ? TRACED_ROOK_BESIDE : std::min(e + TRACED_ROOM_KEPT_PENALTY, TRACED_ROOM_GAINED);
  }
}

// Rule 30: true when the cap ended the rules.
bool CapsQueenEndingCapture(TEstimateRuleContext& c) {
  const TSpecialHeuristics word = c.node.m_SpecialHeuristics;
  if (c.analysis.m_nQueenEndingMark == 0 || !c.mv.IsCapture()) return false;
  // The keep-king heuristic counts only in its strict form; the queen-and-rook heuristic is enough
  // alone.
  if (!(word & SH_SAVEQUEENROOK) && !((word & SH_KEEPKINGONTHEEDGE) && c.node.m_pSearchData->m_bKeepKingStrict))
    return false;
  c.mv.m_E = CapQueenEndingCapture(c.mv.m_E, c.mv.m_Captured == BLACK_PAWN);
  return true;
}

namespace {

// Rule 31 with the net known: the minor's reach of the net's lines after the
// move against before.
void RookNetMove(TCtx& c) {
  int& e = c.mv.m_E;
  const TEstimatePass& pass = c.pass;
  const uint8_t reach = c.child.RateWhiteMinorReachOfEdgeLines(pass.m_nRookNetFile, pass.m_nRookNetRank);
  // Signed on purpose: a negative difference means the minor lost reach and raises the estimate, a
  // positive one lowers it.
  const int8_t d = int8_t(reach - pass.m_nRookNetRating);
  // A bishop sliding along one of the net's lines with a discovered check keeps the full reach of
  // 2, and is rewarded like a gain of one.
  const bool bBishopAlongNet = reach == 2 && c.mv.m_Record.m_bDiscoveredCheck && c.mv.m_Figure == WHITE_BISHOP &&
                               ((FileOf(c.mv.m_From) == pass.m_nRookNetFile && FileOf(c.mv.m_To) == pass.m_nRookNetFile) ||
                                (RankOf(c.mv.m_From) == pass.m_nRookNetRank && RankOf(c.mv.m_To) == pass.m_nRookNetRank));
  if (d == -2) e *= 3;
  if (d == -1) e = 3 * e / 2;
  // The inner minimum keeps a positive estimate from rounding down to zero: 1 gives max(0, 1) = 1,
  // while 6 gives 4.
  if (d == 1 || (d == 0 && bBishopAlongNet)) e = std::max(2 * e / 3, std::min(e, 1));
  if (d == 2) e = std::max(e / 3, std::min(e, 1));
  if (c.mv.m_Record.m_bWhiteFigureInDanger) e *= ROOK_NET_DANGER;
}

// Rule 31 without it: the move that sets up the net starts the pass over.
void DetectRookNet(TCtx& c) {
  TChessboard& node = c.node;
  const uint8_t* counts = node.m_aFigureCounts;
  const int file = node.m_BlackKing.m_File, rank = node.m_BlackKing.m_Rank;
  // The king must stand in a corner or next to one: on an edge, with neither its file nor its rank
  // more than one from the border.
  if (node.BlackKingEdgeDistance() != 0 || std::max(g_abEdgeDistance[file], g_abEdgeDistance[rank]) > 1) return;
  if (counts[FC_WHITE_ROOKS] != 2 || counts[FC_WHITE_QUEENS] || CountMinorFigures(counts, WHITE) != 1 ||
      CountMinorFigures(counts, BLACK) != 1 || CountHeavyFigures(counts, BLACK))
    return;
  if (!c.child.IsTwoRooksAndMinorAgainstMinorInCorner()) return;
  TSquare rook = NO_SQUARE;
  const uint8_t netRank = c.child.FindWhiteRookCuttingBlackKingRank(rook);
  const uint8_t netFile = c.child.FindWhiteRookCuttingBlackKingFile(rook);
  // Both rooks' cutting lines have to be edge lines, otherwise the pass stays without a net.
  if (!IsEdgeLine(netRank) || !IsEdgeLine(netFile)) return;
  // The lines and the rating of this child become the reference that RookNetMove compares later
  // moves with, so they must be stored before the restart.
  c.pass.m_bRookNet = true;
  c.pass.m_nRookNetRank = int8_t(netRank);
  c.pass.m_nRookNetFile = int8_t(netFile);
  c.pass.m_nRookNetRating = int8_t(c.child.RateWhiteMinorReachOfEdgeLines(netFile, netRank));
  node.m_wFlags2 |= F2_ROOK_NET;
  // With m_bRookNet set, the repeated pass goes to RookNetMove and not here again, so detection
  // cannot restart it a second time.
  c.pass.m_bRestart = true;
}

// After a black pass on the ply below the child: White mates within seven
// plies, the shorter tests first.
bool ThreatensMateAfterBlackPass(TChessboard& child) {
  TChessboard& passed = child.CopyToNextPly();
  // If Black cannot pass, there is no threat to measure and the mate tests are skipped.
  if (!passed.MakeBlackNullMove()) return false;
  return passed.HasWhiteMateInOne() || passed.HasMateWithinThreePliesCapped() ||
         passed.HasWhiteMateWithinFivePlies() || passed.HasWhiteMateWithinSevenPlies();
}

// The moved figure may be taken, but every black reply leaves a quick mate.
bool IsMovedFigureSafeEnough(TCtx& c) {
  // The order saves work: the mate search after the black replies runs only when the figure can be
  // taken.
  return !BlackCanTakeOn(c.child, c.mv.m_To) || c.child.DoAllBlackRepliesAllowMateWithinFivePlies();
}

// Rule 32, the rook's lines: a rook move that opens its line toward the
// black king beside a second heavy figure is worth more.
void RookLineStatus(TCtx& c) {
  TChessboard& node = c.node;
  int& e = c.mv.m_E;
  const int from = c.mv.m_From, to = c.mv.m_To, king = BlackKingSquare(node);
  if (c.mv.m_Figure != WHITE_ROOK || !(node.m_wFlags & F_DEEP_POSITION) ||
      node.m_aFigureCounts[FC_BLACK_PAWNS] < ROOK_LINE_MIN_BLACK_PAWNS || c.mv.m_Record.m_bWhiteFigureInDanger)
    return;
  const uint8_t status = c.child.RateRookLinesThroughSquare(FileOf(to), RankOf(to));
  const int open = status & 3;
  if (open == 0) return;
  bool bNearKing = SquareDistance(from, king) <= 1;
  // Looks along the rook's old line for a free way to a square near the king. The step cannot be
  // 0: the squares are more than one apart, so if one axis is within 1 the other is not.
  if (!bNearKing && (FileDistance(from, king) <= 1 || RankDistance(from, king) <= 1)) {
    const bool bAlongFile = FileDistance(from, king) <= 1;
    const int step = bAlongFile ? Sign(RankOf(king) - RankOf(from)) * 8 : Sign(FileOf(king) - FileOf(from));
    for (int square = from + step; square >= 0 && square < 64; square += step) {
      // Steps along a rank would otherwise run on into the next rank; along a file the 0 to 63
      // bound is enough.
      if (!bAlongFile && RankOf(square) != RankOf(from)) break;
      const bool bNear = bAlongFile ? RankDistance(square, king) <= 1 : FileDistance(square, king) <= 1;
      // Nearness is tested before occupancy, so an occupied square beside the king's line still
      // counts as reached.
      if (bNear) {
        bNearKing = true;
        break;
      }
      if (node.m_Board[square] != EMPTY) break;
    }
  }
  // A rook that was already near the king is rewarded only for the full value 3 and when it is not
  // boxed in.
  if (bNearKing && !(open == 3 && c.mv.m_nBoxedIn <= 0)) return;
  const uint8_t before = node.RateRookLinesThroughSquare(FileOf(from), RankOf(from));
  // The value has to rise, and a rise from 1 to 2 is not enough. What remains is any rise from 0,
  // and reaching 3 from 1 or 2.
  if (open <= (before & 3) || (open == 2 && (before & 3) == 1)) return;
  // Only bits the move has newly set decide the size of the reward. An estimate of 12 becomes 2, 4
  // or 6, and the floor of 1 keeps it from reaching zero.
  const uint8_t gained = status & ~before;
  if (gained & 0x0c)
    e = (gained & 0x30) && (gained & 0xc0) ? std::max(e / 6, 1) : std::max(e / 3, 1);
  else
    e = std::max(e / 2, 1);
}

// Rule 32, Black shuttling: a white move that keeps a mate threat while
// Black only shuttles.
void BlackShuttle(TCtx& c) {
  // Two squares are packed into one number, one in each byte, and 0 means that no shuttle was
  // found.
  const uint16_t shuttle = c.pass.m_nBlackShuttleRookSquares;
  if (shuttle == 0 || c.mv.m_From == (shuttle >> 8) || c.mv.m_From == (shuttle & 0xff)) return;
  const TChessboard* grandparent = c.node.m_pParent ? c.node.m_pParent->m_pParent : nullptr;
  // A move that was already possible two plies earlier gets no credit; the shuttle must have been
  // used to prepare something new.
  if (!grandparent || grandparent->IsMoveUnblockedAndUnpinned(c.mv.m_Move)) return;
  // The mate searches come last because they cost the most.
  if (ThreatensMateAfterBlackPass(c.child) && IsMovedFigureSafeEnough(c)) c.mv.m_E = std::max(c.mv.m_E / 6, 1);
}

// Rule 32, king and bishop moves near the black king.
void KingAndBishop(TCtx& c) {
  int& e = c.mv.m_E;
  const int from = c.mv.m_From, to = c.mv.m_To;
  if (c.mv.m_Figure == WHITE_KING) {
    if (!c.mv.m_Record.m_bEscapeByCheck && c.child.HasBlackPawnLeverNearWhiteKing()) e /= 2;
    return;
  }
  // The bishop must land on a long diagonal of the king's colour, reach the king's zone and have
  // an unblocked line to it.
  if (c.mv.m_Figure != WHITE_BISHOP || !IsSquareOnLongDiagonal(to) ||
      SquareColour(to) != SquareColour(BlackKingSquare(c.node)) ||
      !c.child.DoesWhiteFigureReachBlackKingZone(to) ||
      c.child.IsLineToBlackKingBlockedForBishop(FileOf(to), RankOf(to)))
    return;
  // Reach counts as new only if the bishop came from off the long diagonals and did not reach the
  // zone before.
  const bool bNewReach = !(IsSquareOnLongDiagonal(from) || c.node.DoesWhiteFigureReachBlackKingZone(from));
  const bool bTakesOfficer = IsOfficerKind(KindOf(c.mv.m_Captured));
  if (!(bNewReach || bTakesOfficer) || c.node.HasBlackKingMoreFlightSquaresThan(0)) return;
  const bool bThreat = ThreatensMateAfterBlackPass(c.child);
  // A mate threat outweighs a captured officer: it divides by three, the capture alone by two. In
  // both cases the bishop must survive on its square or leave mate after the replies.
  if ((bThreat || bTakesOfficer) && IsMovedFigureSafeEnough(c)) e = bThreat ? std::max(e / 3, 1) : std::max(e / 2, 1);
}

// Rule 33.
void EdgeSquareLine(TCtx& c) {
  const TSquare target = c.node.m_pSearchData->m_sqEdgeTarget;
  if (!(c.node.m_wFlags & F_ROOT_PREPARATION_MARK) || target == NO_SQUARE || c.mv.GivesCheck() || c.node.BlackKingEdgeDistance() != 0)
    return;
  const int to = c.mv.m_To;
  uint8_t attacker;
  // An unpinned black figure other than the king that can take on the target square ends the rule.
  if (!ShareLine(to, target) || c.child.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(to), RankOf(to), attacker))
    return;
  if (c.child.HasWhiteMateInOneAfterBlackPass() && c.child.IsEdgeOppositionPattern(2, KingDistance(c.child) == 2))
    c.mv.m_E /= 2;
}

// Rule 34.
void BishopShield(TCtx& c) {
  if (!c.analysis.m_bBishopShield) return;
  const TFigureCode* board = c.node.m_Board;
  // The search gives 64 when White has no queen, which the next line turns away.
  const int queen = std::find(board, board + 64, WHITE_QUEEN) - board;
  if (queen >= 64) return;
  const int from = c.mv.m_From, to = c.mv.m_To;
  bool bHit;
  // With the queen on the last rank the reward goes to taking the first black figure on the chosen
  // diagonal, or, if there is none, to a queen move of one or two squares along a diagonal. With
  // the queen elsewhere it goes to any move up its own file to the last rank.
  if (RankOf(queen) == 7) {
    const TSquare first = GetFirstBlackFigureOnLongDiagonal(board, queen);
    bHit = first != NO_SQUARE ? to == first : from == queen && ShareDiagonal(from, to) && SquareDistance(from, to) <= 2;
  } else {
    bHit = to == MakeSquare(FileOf(from), 7);
  }
  if (bHit) c.mv.m_E /= SHIELD_DIVISOR;
}

// Rule 35.
void KingsNearOnOneColour(TCtx& c) {
  constexpr TSpecialHeuristics both = SH_AREKINGSNEAR | SH_ONECOLORPLAYPOSSIBLE;
  // Both heuristics must be set; testing for a nonzero result would let one alone through.
  if ((c.node.m_SpecialHeuristics & both) != both) return;
  int& e = c.mv.m_E;
  // The scale is applied first and partly taken back below, so a capture ends at twice its
  // estimate.
  e *= KINGS_NEAR_SCALE;
  if (c.mv.IsCapture()) {
    e /= 2;
    return;
  }
  const int before = c.pass.m_nWhiteKingRoute;
  const TChessboard::TKingRoute route = c.child.FindWhiteKingRouteToBlackKing();
  if (route.m_nLength == 255) {
    if (before > 0) e *= KINGS_NEAR_SCALE;
    return;
  }
  // A negative value means there was no route before, and finding one cancels the scale. Otherwise
  // the change in length counts: from 5 to 3 divides by 3, from 5 to 7 multiplies by 3, and equal
  // length changes nothing.
  if (before < 0)
    e /= KINGS_NEAR_SCALE;
  else if (route.m_nLength < before)
    e /= before - route.m_nLength + 1;
  else
    e *= route.m_nLength - before + 1;
}

// Rule 36.
void SameColouredBishops(TCtx& c) {
  if (!(c.node.m_SpecialHeuristics & SH_KEEPKINGNEARCORNER) && c.node.m_nMoves != c.node.m_nRootMoves) return;
  if (c.pass.m_nFirstBlackPawn < 0 || !c.node.IsSameColouredBishopsOnly()) return;
  // A file number is also the square of that file on the first rank, so this is where the pawn
  // would promote: a4 (24) gives a1 (0).
  const int corner = FileOf(c.pass.m_nFirstBlackPawn);
  if (c.mv.m_To != corner || c.mv.m_Figure != WHITE_BISHOP) return;
  uint8_t attackers[MAX_SAFE_CAPTURERS];
  // X-ray counting includes bishops lined up behind each other, and the white king is left out.
  if (c.node.ListWhiteAttackersOfSquare<NoKing, SkipPinned, XRay>(corner, 0, attackers) > 2) c.mv.m_E /= 2;
}

// Rule 37.
void AttacksAroundBlackKing(TCtx& c) {
  const uint8_t* counts = c.node.m_aFigureCounts;
  if ((c.node.m_SpecialHeuristics & SH_FINDFORCEDMATE) && c.node.m_WhiteKingChecker == CHECKER_NONE) return;
  if (c.mv.GivesCheck() || CountWhiteOfficers(c.node) <= 3 || CountHeavyFigures(counts, WHITE) == 0) return;
  // Positive when the move brings more attacks to the squares around the king than the pass
  // started with, negative when it gives some up.
  const int d = c.child.CountUnpinnedWhiteAttackersAroundBlackKing() - c.pass.m_nBlackKingZoneAttacks;
  const int to = c.mv.m_To;
  // The king is judged separately, since it can take a neighbouring figure only when White does
  // not guard it.
  const bool bExposed = c.child.IsSquareAttackedByBlackExceptKing(FileOf(to), RankOf(to)) ||
                        (SquareDistance(to, BlackKingSquare(c.child)) == 1 &&
                         !c.child.IsSquareAttackedByWhite(FileOf(to), RankOf(to)));
  c.mv.m_E = AdjustForKingZoneAttacks(c.mv.m_E, d, bExposed);
}

// Rule 39: a marked pawn double step beside a black pawn that took the
// escape beside it: the other white pawn follows.
void MarkedPawnDoubleStep(TCtx& c) {
  const int from = c.mv.m_From, to = c.mv.m_To;
  if (!c.mv.m_bMarked || c.mv.m_Figure != WHITE_PAWN || to != from + 16) return;
  const int escape = c.mv.m_Record.m_lastEscape.m_From;
  if (std::abs(escape - to) != 1) return;
  // The partner stands on the side away from the escape. For e2-e4 (12 to 28) with the escape from
  // f4 (29) it is 12 + (28 - 29) = 11, d2, and both d3 and d4 must be empty for it to follow.
  const int partner = from + (to - escape);
  if (partner < 0 || partner + 16 >= 64 || c.node.m_Board[partner] != WHITE_PAWN) return;
  if (c.node.m_Board[partner + 8] == EMPTY && c.node.m_Board[partner + 16] == EMPTY) c.mv.m_E /= 2;
}

// The moving figure on the target attacks the square by its own move
// geometry.
bool BearsOn(TChessboard& child, TFigureCode figure, int from, int target) {
  // A king move falls to the default, so a discovered check by the king does not count here. The
  // pawn case asks about any unpinned white pawn and takes no notice of from.
  switch (KindOf(figure)) {
    case QUEEN: return ShareLine(from, target);
    case ROOK: return ShareRankOrFile(from, target);
    case BISHOP: return ShareDiagonal(from, target);
    case KNIGHT: return IsKnightJump(from, target);
    case PAWN: return child.IsSquareAttackedByUnpinnedWhitePawn(FileOf(target), RankOf(target));
    default: return false;
  }
}

// Rule 40: a check that also attacks Black's only officer, which nothing
// defends, far enough from its king.
void CheckingTheLoneOfficer(TCtx& c) {
  TChessboard& child = c.child;
  const TFigureCode* board = child.m_Board;
  int officer = -1, officers = 0;
  for (int square = 0; square < 64; ++square)
    if (IsBlack(board[square]) && IsOfficerKind(KindOf(board[square])) && officers++ == 0) officer = square;
  // The first officer found is the right one only when the count is exactly one.
  if (officers != 1) return;
  const int to = c.mv.m_To, king = BlackKingSquare(child);
  if (!BearsOn(child, c.mv.m_Figure, to, officer)) return;
  uint8_t found;
  if (child.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(to), RankOf(to), found)) return;
  // Next to the black king the checking figure needs white cover, or the king simply takes it.
  if (SquareDistance(to, king) < 2 && !child.FindWhiteAttackerOfSquare<King, MarkPinned>(FileOf(to), RankOf(to), found))
    return;
  if (child.FindBlackAttackerOfSquare<King, SkipPinned>(FileOf(officer), RankOf(officer), found)) return;
  const int distance = SquareDistance(officer, king);
  // Black may answer by moving the king up to defend the officer. From three squares away one step
  // does not bring it next to the officer; from two it works unless White guards every square that
  // neighbours both.
  if (distance >= 3 || (distance == 2 && child.AreCommonNeighboursGuardedByWhite(FileOf(officer), RankOf(officer),
                                                                                  FileOf(king), RankOf(king))))
    c.mv.m_E /= 2;
}

// Rule 41.
void RecordMultipliersAndKingWalk(TCtx& c) {
  const TCandidateMoveAnalysis& record = c.mv.m_Record;
  int& e = c.mv.m_E;
  if (record.m_bQueenCheckRepelled) e *= 2;
  // Two escapes of blocked figures triple the estimate. With the sweeping rook this factor is left
  // out.
  if (record.m_nBlockedFigureEscapes != 0 && !(c.node.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK))
    e *= record.m_nBlockedFigureEscapes + 1;
  if (!c.analysis.m_nKingWalkMode) return;
  // Can be true only after a capture close to the black king. It ends the king walk rules with a
  // third of the estimate.
  if (c.child.CanBlackWinLastMovedFigureWithin(3)) {
    e /= 3;
    return;
  }
  if ((c.node.m_SpecialHeuristics & SH_KEYSQUARE) && c.child.HasBlackPawnBesideKingFreeMove()) e *= 2;
  const TSquare step = c.analysis.m_sqKingStep;
  // Without a known king step the walk has no target, and only quiet moves are made worse. With
  // one, the step itself gets 0 and so sorts first, unless Black can escape by a check, which is
  // tested earlier and costs a factor of four.
  if (step == NO_SQUARE) {
    if (!c.mv.GivesCheck()) e *= 2;
  } else if (record.m_bEscapeByCheck) {
    e *= 4;
  } else if (c.mv.m_Figure == WHITE_KING && c.mv.m_To == step) {
    e = 0;
  } else {
    ++e;
  }
}

// Rule 42.
void RootListState(TCtx& c) {
  if (c.node.m_pSearchData->m_nRootListMode == 0) return;
  const int to = c.mv.m_To;
  // A bishop retaking the black pawn that has just moved is brought forward, and the king tests
  // are not needed.
  if (to == c.node.m_LastMove.m_To && c.node.m_Board[to] == BLACK_PAWN && c.mv.m_Figure == WHITE_BISHOP) {
    c.mv.m_E /= 4;
    return;
  }
  if (c.mv.m_Figure != WHITE_KING) return;
  const TKingSquare &white = c.node.m_WhiteKing, &black = c.node.m_BlackKing;
  // The kings face each other on one file or rank with a single square between them.
  const bool bOpposition = (white.m_File == black.m_File && LineDistance(white.m_Rank, black.m_Rank) == 2) ||
                           (white.m_Rank == black.m_Rank && LineDistance(white.m_File, black.m_File) == 2);
  const uint8_t* counts = c.node.m_aFigureCounts;
  // Rewards a king move that keeps the distance of two, in positions where White has a rook but no
  // queen.
  if (bOpposition && !counts[FC_WHITE_QUEENS] && counts[FC_WHITE_ROOKS] && KingDistance(c.child) == 2) c.mv.m_E /= 2;
}

// Rule 44.
void FinalHalving(TCtx& c) {
  // The two reasons exclude each other, so a promotion is halved once at most.
  if (c.mv.m_Record.m_bPromotionUnstoppable)
    c.mv.m_E /= 2;
  else if (c.mv.m_Move.PromotedKind() != 0 && !BlackCanTakeOn(c.child, c.mv.m_To))
    c.mv.m_E /= 2;
}

}  // namespace

// The order of the rules is part of the result, because integer division drops remainders: 3
// halved and then doubled gives 2, doubled and then halved 3.
void ApplyLateEstimateRules(TEstimateRuleContext& c) {
  int& e = c.mv.m_E;
  const bool bEnteredMated = e <= 0;
  // With the net known, an estimate of zero or less skips the net's factors. Detection runs
  // whatever the estimate is.
  if (c.pass.m_bRookNet && !bEnteredMated) {
    RookNetMove(c);
  } else if (!c.pass.m_bRookNet) {
    DetectRookNet(c);
    // The pass is about to start over, so finishing this move's estimate would be wasted.
    if (c.pass.m_bRestart) return;
  }
  // Holds the expensive mate searches back from moves whose estimate is already 0 or 1.
  if (e >= 2) {
    RookLineStatus(c);
    BlackShuttle(c);
    KingAndBishop(c);
  }
  EdgeSquareLine(c);
  BishopShield(c);
  KingsNearOnOneColour(c);
  SameColouredBishops(c);
  AttacksAroundBlackKing(c);
  // Multiplies by two and a half in whole numbers: 5 becomes 12.
  if (c.mv.m_bSingleEscape && !c.mv.m_bSingleEscapeOk) e = 2 * e + e / 2;
  if (c.mv.GivesCheck())
    CheckingTheLoneOfficer(c);
  else
    MarkedPawnDoubleStep(c);
  RecordMultipliersAndKingWalk(c);
  RootListState(c);
  // Adds 1 when Black can escape by a check. It comes before the last halving, which can therefore
  // swallow it.
  e += c.mv.m_Record.m_bEscapeByCheck;
  FinalHalving(c);
}
