// The estimate rules of the estimate pass, first half: chess knowledge the
// count of escaping replies cannot see (figures left exposed, captures of
// boxed-in or blocked figures, promotions, pins, the white king's walk, the
// key figure), each correcting the estimate E of one move after its first
// estimate. Also the arithmetic that needs no board: how the final estimate
// becomes the move's priority byte.

#include <algorithm>
#include <cstdlib>

#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/estimates/estimate_pass.h"
#include "search/analysis/node_analysis.h"

namespace {

// The tablebase entry of a move scales its estimate by quarters of its
// distance to zeroing: a near conversion is tried first.
constexpr uint8_t NO_TABLEBASE_ENTRY = 255;
constexpr int SEA_SNAKE_MOVE_DIVISOR = 8;

}  // namespace

// Integer division comes first in the tablebase scale: entry 11 gives factor 3, so an estimate of
// 10 becomes 30, while entries 0 to 2 give factor 0 and pull a positive estimate down to 0. The
// bias is added before scaling and is therefore scaled with it.
int8_t FinalEstimateByte(int estimate, int sortBias, bool bTablebaseUsed, uint8_t tablebaseEntry) {
  int e = int16_t(estimate + sortBias);
  if (bTablebaseUsed && tablebaseEntry != NO_TABLEBASE_ENTRY) e *= (tablebaseEntry + 1) / 4;
  // A negative estimate keeps its low byte: the marks below 0 sort behind
  // every estimate.
  return e >= 0 ? int8_t(uint8_t(std::min(e, ESTIMATE_MAX))) : int8_t(uint8_t(e));
}

// The counts are those of the position passed in. Rule 8 passes the position before the move, so a
// capture of the last heavy figure does not yet raise the minors to class 3.
uint8_t EstimateClassOfKind(const TChessboard& node, uint8_t kind) {
  const uint8_t* counts = node.m_aFigureCounts;
  const bool bNoHeavy = CountHeavyFigures(counts, WHITE) + CountHeavyFigures(counts, BLACK) == 0;
  if ((kind == BISHOP || kind == KNIGHT) && bNoHeavy) return PlainClassOfKind(ROOK);
  return PlainClassOfKind(kind);
}

// A lower estimate is tried earlier, and this cap can only lower: an estimate already at 0 stays
// there.
int CapQueenEndingCapture(int estimate, bool bCapturesPawn) { return std::min(estimate, bCapturesPawn ? 2 : 1); }

// The division truncates, so estimates from 0 to 7 all become 0, and 20 becomes 2.
int EstimateOfSeaSnakeMove(int estimate) { return estimate / SEA_SNAKE_MOVE_DIVISOR; }

// d: White's unpinned attackers next to the black king after the move, less
// those before. A move to a square Black takes or White leaves unguarded
// next to the king gains less from them.
int AdjustForKingZoneAttacks(int estimate, int d, bool bTargetExposed) {
  if (d == 0) return estimate;
  int e = estimate;
  // For an exposed target a positive d is subtracted in full but takes at most about half: e = 10
  // and d = 7 give max(3, 5) = 5. A negative d raises the estimate by its full amount.
  if (bTargetExposed) return std::max(e - d, std::max(e / 2, 1));
  e = d > 0 ? std::max(e * 3 / 4, 1) : e * 5 / 4;
  if (std::abs(e) >= 2) e = std::max(d > 0 ? e + d - 1 : e + d + 1, 1);
  return e;
}

// The rules, in the order they apply to one move.
namespace {

constexpr int QUIET_QUEEN_PENALTY_NUM = 4, QUIET_QUEEN_PENALTY_DEN = 3;
constexpr int UNDEFENDED_RECAPTURE_PENALTY = 16;
constexpr int KEY_FIGURE_UNATTACKED_PENALTY = 4;
constexpr int KEY_FIGURE_RECAPTURED_PENALTY = 18;
constexpr int KEY_FIGURE_ATTACKED_BONUS = 4;
constexpr int BLACK_PASSES_PENALTY = 10;
constexpr int ESCAPES_LEFT_PENALTY = 8;
constexpr int KEY_SQUARE_PAWN_CAPTURE_BONUS = 6;
constexpr int EXPOSED_FIGURE_WEIGHT = 5;
constexpr int EXPOSED_LOSS_WEIGHT = 4;
constexpr int PROMOTION_CLASS = 4;
constexpr int PROMOTION_LOSS_VALUE = 9;
constexpr int PRESSURE_DROP_MARGIN = 6;
constexpr int ROOK_AGAINST_PAWNS_PENALTY = 4;
constexpr int SEA_SNAKE_PIN_BONUS = 5;
constexpr int SEA_SNAKE_SAFE_MOVE_FLOOR = 3;
constexpr int FIRST_FAR_BLACK_PAWN = 16;  // a black pawn from the third rank up
// The class of the white figure Black can win, by its value 0..9.
constexpr uint8_t WINNABLE_CLASS_BY_VALUE[10] = {0, 1, 2, 2, 3, 3, 3, 3, 4, 4};

using TCtx = TEstimateRuleContext;

bool IsWhiteKingMove(const TCtx& c) { return c.mv.m_Figure == WHITE_KING; }

// A white pawn promotes in time while staying within two files of the black
// king and not above it: a break beside the king rather than a far runner.
bool HasWhitePawnBreak(TChessboard& node) {
  // The search fills nearKing before the right side of && reads it, so the two operands must keep
  // this order.
  uint8_t nearKing = 0;
  return node.FindWhitePawnPromotingInTime(&nearKing) && nearKing == 1;
}
int BlackKingSquare(const TChessboard& position) { return position.m_BlackKing.Square(); }
bool IsNextToBlackKing(const TChessboard& position, int square) {
  // Distance exactly 1 leaves out the king's own square, which has distance 0.
  return SquareDistance(square, BlackKingSquare(position)) == 1;
}
bool BlackCanTakeOn(TChessboard& position, int square) {
  return position.CanBlackTakeOn(FileOf(square), RankOf(square));
}
enum class TWalk : uint8_t { Uncovered, Blocked, NotApplicable };

// From the queen's square one line beside the black king, the walk along
// that line past the king: at each walked square next to the king, and at
// the square one past the king's line, the queen must stand where Black can
// take her; Uncovered when she does not.
enum class TWalkLine : uint8_t { AlongFile, AlongRank };

// Example along a file: queen on file 5, rank 2, king on file 6, rank 6. The step is +1 and the
// stop is rank 7. Ranks 3 and 4 only have to be empty; rank 5 is next to the king, so there an
// uncapturable queen gives Uncovered. A capturable queen can end only in Blocked or NotApplicable.
TWalk WalkBesideBlackKing(TChessboard& position, int queen, TWalkLine walkLine, bool bQueenCapturable) {
  const bool bAlongFile = walkLine == TWalkLine::AlongFile;
  const int king = BlackKingSquare(position);
  const int side = bAlongFile ? LineDistance(FileOf(queen), FileOf(king)) : LineDistance(RankOf(queen), RankOf(king));
  if (side != 1) return TWalk::NotApplicable;
  const int from = bAlongFile ? RankOf(queen) : FileOf(queen);
  const int target = bAlongFile ? RankOf(king) : FileOf(king);
  const int step = Sign(target - from);
  // Step 0 means that the queen already stands level with the king, so the walk has no direction.
  // ApplyQuietQueenRule tests that placement itself before it walks.
  if (step == 0) return TWalk::NotApplicable;
  // With the king on the edge the line past him is off the board, so the walk stops on his own
  // line: target 7 with step +1 keeps stop at 7.
  const int stop = (target + step >= 0 && target + step < 8) ? target + step : target;
  for (int line = from + step; line >= 0 && line < 8; line += step) {
    const int square = bAlongFile ? MakeSquare(FileOf(queen), line) : MakeSquare(line, RankOf(queen));
    // Occupancy is tested first: a figure on a square next to the king blocks the walk before that
    // square can count as uncovered.
    if (position.m_Board[square] != EMPTY) return TWalk::Blocked;
    // bQueenCapturable was determined once, for the square the queen stands on; it is not asked
    // again for the walked squares.
    if ((IsNextToBlackKing(position, square) || line == stop) && !bQueenCapturable) return TWalk::Uncovered;
    if (line == stop) return TWalk::Blocked;
  }
  return TWalk::Blocked;
}

// Both walks: Uncovered as soon as one finds the queen out of Black's reach.
TWalk WalkBothLines(TChessboard& position, int queen, bool bQueenCapturable) {
  // Both lines apply at once only when the queen is diagonally next to the king. At file distance
  // 1 and rank distance 4 only the walk along the file counts.
  const TWalk file = WalkBesideBlackKing(position, queen, TWalkLine::AlongFile, bQueenCapturable);
  if (file == TWalk::Uncovered) return file;
  const TWalk rank = WalkBesideBlackKing(position, queen, TWalkLine::AlongRank, bQueenCapturable);
  if (rank == TWalk::Uncovered) return rank;
  return rank == TWalk::NotApplicable && file == TWalk::NotApplicable ? TWalk::NotApplicable : TWalk::Blocked;
}

// Rule 1.
void KingWalkCheckerBeforePawn(TCtx& c) {
  if (!c.analysis.m_nKingWalkMode || !(c.node.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return;
  const int to = c.mv.m_To;
  // The moved figure itself must give the check, directly in front of a black pawn, which moves
  // towards lower squares and is thus stopped. The rank test has to precede the board read,
  // because to + 8 would leave the board from the last rank.
  if (c.child.m_BlackKingChecker != to || RankOf(to) >= 6 || c.node.m_Board[to + 8] != BLACK_PAWN) return;
  if (BlackCanTakeOn(c.child, to)) return;
  if (c.node.IsSquareNextToBlockedFigureSquare(to + 8)) c.mv.m_E = c.mv.m_E * 3 / 4;
}

// Rule 2.
void KingWalkRoute(TCtx& c) {
  if (!c.analysis.m_nKingWalkMode || c.analysis.m_sqKingStep != NO_SQUARE) return;
  const TMove& opening = c.analysis.m_RouteOpeningMove;
  // Both halvings of this rule can hit the same move: a capture that is also the opening move of
  // the route can go from 12 to 6 to 3.
  if (c.mv.m_From == opening.m_From && c.mv.m_To == opening.m_To) c.mv.m_E /= 2;
  if (c.mv.IsCapture() && c.mv.m_Record.m_nEscapingRecaptures == 0 &&
      c.child.FindWhiteKingPathStepTowardBlackKing() != NO_SQUARE) {
    c.mv.m_E /= 2;
    // Clearing T2 reaches into later rules: rule 4 skips its boxed-in test and its discounts, and
    // rule 15 adds no penalty for escapes but goes on to its safe mode test.
    c.mv.m_T2 = 0;
  }
}

// Rule 3.
void WhiteInCheck(TCtx& c) {
  // The extra 1 makes the rule bite even at 0: an estimate of 0 becomes 1, and 10 becomes 16.
  if (c.mv.m_Record.m_bCheckingFigureNotWinnable && c.node.m_WhiteKingChecker != CHECKER_NONE)
    c.mv.m_E += c.mv.m_E / 2 + 1;
}

// Rule 4; true when rules 5 and 6 follow.
bool Captures(TCtx& c) {
  const int klass = c.mv.m_nCaptureClass;
  if (klass == 0) return false;
  const int to = c.mv.m_To;
  int& e = c.mv.m_E;
  // Set before the T2 test because rule 5 reads it whatever T2 is. Pawns count as mobile without
  // being asked.
  c.mv.m_bMobileCaptured = klass < 2 || c.node.CanBlackFigureMoveIgnoringPins(FileOf(to), RankOf(to));
  if (c.mv.m_T2 >= 1) {
    // The answer is kept in the move. When T2 is below 1 it stays at -1, and rule 5 asks for it
    // then.
    c.mv.m_nBoxedIn = c.node.IsBlackFigureBoxedIn(to);
    if (c.mv.m_nBoxedIn == 0) {
      const int gain = std::min(klass, 3);
      // A mobile rook (class 3) lowers e by 3, an immobile one by 3 / 2 = 1. Queens gain no more
      // than rooks, since the class is capped at 3.
      e = std::max(c.mv.m_bMobileCaptured ? e - gain : e - gain / 2, 0);
      if (klass >= 2 && IsNextToBlackKing(c.node, to) && c.node.CanBlackFigureMove(FileOf(to), RankOf(to)) &&
          c.node.CountBlackOfficersNearBlackKing() <= 1) {
        // The uncapped class divides what the gain left: for a mobile rook, 12 becomes 9 and then
        // 3. A pawn that captures far up the board on a file free of black attacks above it halves
        // that again to 1.
        e /= klass;
        if (c.mv.m_Figure == WHITE_PAWN && RankOf(to) >= 5 && !c.child.IsFileAttackedByBlackAboveRank(FileOf(to), RankOf(to)))
          e /= 2;
      }
      // The officers are counted before the capture, so when an officer is taken here Black has
      // none left. The quarter applies only if no black pawn stands on the two lowest ranks, where
      // it would be close to promoting.
      if (CountBlackOfficers(c.node) == 1 &&
          (c.pass.m_nFirstBlackPawn == -1 || c.pass.m_nFirstBlackPawn >= FIRST_FAR_BLACK_PAWN))
        e /= 4;
    } else if (c.mv.m_nBoxedIn >= 2) {
      // A result of 1 falls between the two branches and leaves the estimate as it is.
      ++e;
    }
  }
  return klass >= 2;
}

// Rule 5; true when rule 6 follows.
bool UnblockingCapture(TCtx& c) {
  const TChessboard& node = c.node;
  const int to = c.mv.m_To;
  if (c.mv.m_Record.m_nOfficerCaptures != 0 || !(node.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) ||
      node.m_pSearchData->m_bDLFUDynamicPending || !c.mv.m_bMobileCaptured)
    return false;
  if (c.mv.m_nBoxedIn < 0) c.mv.m_nBoxedIn = c.node.IsBlackFigureBoxedIn(to);
  if (c.mv.m_nBoxedIn != 0) return false;
  // Every other figure, and a queen that gives check, passes here. Only a queen capturing without
  // check has to go through the tests on the listed squares below.
  if (c.mv.m_Figure != WHITE_QUEEN || c.mv.GivesCheck()) return true;
  if (std::find(std::begin(node.m_aDLFUSquares), std::end(node.m_aDLFUSquares), to) == std::end(node.m_aDLFUSquares))
    return true;
  const TChessboard* owner = node.m_pSearchData->m_pOwnerChessboard;
  // If the owner's position holds another figure on this square, the one captured here is not the
  // figure that was listed, so the stricter test does not concern it.
  if (!owner || owner->m_Board[to] != node.m_Board[to]) return true;
  // The same kind of figure may still have arrived later, so the line of play is searched
  // backwards for a move onto the square. The loop ends at the position without a parent, whose
  // own last move is not looked at.
  for (const TChessboard* position = &node; position && position->m_pParent; position = position->m_pParent)
    if (position->m_LastMove.m_To == to) return true;
  return !c.node.IsLastFreeBlackOfficerRookNextToKing();
}

// Rule 6.
void CaptureWithoutDanger(TCtx& c) {
  int& e = c.mv.m_E;
  // With check the estimate is set outright, whatever the earlier rules made of it; even a 0
  // becomes 1.
  if (c.mv.GivesCheck()) {
    e = 1;
    return;
  }
  const bool bInCheck = c.node.m_WhiteKingChecker != CHECKER_NONE;
  // The rule sets 2 at best, so smaller estimates are left alone rather than raised. The record's
  // promotions and escapes by check count against the move only when White was not in check.
  if (e <= 2 || (!bInCheck && (c.mv.m_Record.m_nEscapingPromotions != 0 || c.mv.m_Record.m_bEscapeByCheck))) return;
  if (bInCheck || !c.node.CanWhiteTakeWithCheckSafely(c.mv.m_To)) e = 2;
  // The test played on the child's slot: the later rules read the child.
  TMove played = c.mv.m_Move;
  // Replaying the move must stay the last step here: rules 8 and 10, among others, read c.child
  // and need the position after the move.
  c.node.CopyToNextPly().MakeWhiteMove(played);
}

// Rule 7.
void KingStepsAndKeySquare(TCtx& c) {
  if (c.analysis.m_bDynamicBlockingSet && IsWhiteKingMove(c)) {
    --c.mv.m_E;
    return;
  }
  // A pawn changes its file only by capturing, so the file comparison picks out pawn captures. The
  // bonus stops at 0: 9 becomes 3, and 4 becomes 0.
  if (c.mv.m_Figure == WHITE_PAWN && (c.node.m_SpecialHeuristics & SH_KEYSQUARE) &&
      BlackKingSquare(c.node) == c.node.m_pSearchData->m_sqKeySquare && FileOf(c.mv.m_From) != FileOf(c.mv.m_To))
    c.mv.m_E = std::max(c.mv.m_E - KEY_SQUARE_PAWN_CAPTURE_BONUS, 0);
}

// Rule 8.
void ExposedWhiteFigure(TCtx& c) {
  const TCandidateMoveAnalysis& record = c.mv.m_Record;
  int& e = c.mv.m_E;
  const int value = c.mv.m_nFigureValue;
  // The hint takes precedence over the plain danger test. With e = 8 and a figure of value 5,
  // danger gives (8 + 25) / 4 = 8, no danger gives 2.
  if (record.m_bMovedFigureHint) {
    e = record.m_bWhiteFigureInDanger ? (e + EXPOSED_FIGURE_WEIGHT * value) / 4 : e / 4;
  } else if (record.m_bWhiteFigureInDanger &&
             !(e == 1 && (CountWhiteOfficers(c.node) > 3 || c.mv.m_nCaptureClass > 1))) {
    // The clamp to 9 keeps the value within the ten entries of WINNABLE_CLASS_BY_VALUE.
    const uint8_t winnable = std::min<uint8_t>(c.child.GetWinnableSingleWhiteMajorFigure(), 9);
    const bool bPromotes = c.mv.m_Move.PromotedKind() != 0;
    // A promotion is weighed as a queen whatever the pawn becomes: class 4 here and at least value
    // 9 in the penalty.
    const int moverClass = bPromotes ? PROMOTION_CLASS : EstimateClassOfKind(c.node, KindOf(c.mv.m_Figure));
    // The penalty falls only when White takes less than he may lose. A knight (class 2, value 3)
    // that takes a pawn (class 1) and can be won as value 3 adds 4 * 3 = 12; taking a minor
    // instead adds nothing.
    if (c.mv.m_nCaptureClass < std::max<int>(WINNABLE_CLASS_BY_VALUE[winnable], moverClass) &&
        !(c.mv.m_bMarked && c.child.IsEdgeSquareGuardedOnlyByBlackKnights(c.mv.m_To)))
      e += EXPOSED_LOSS_WEIGHT * std::max<int>(winnable, bPromotes ? PROMOTION_LOSS_VALUE : value);
  }
  // Only quiet moves are doubled, including any penalty added above. With a pressure of 20 before
  // the move, a minimum of 13 doubles the estimate and 14 does not.
  if (c.mv.m_nCaptureClass == 0 && record.m_shMinPressureOnRecapture < c.pass.m_shKingZonePressure - PRESSURE_DROP_MARGIN)
    e *= 2;
}

// Rule 9.
void RecaptureOfMarkedMove(TCtx& c) {
  // The move escapes the penalty if its target has a clear line to the square where Black has just
  // captured.
  if (c.pass.m_bRecaptureOfMarkedMove && !c.node.IsLineClearFromMoveTarget(c.mv.m_Move, c.node.m_LastMove.m_To))
    c.mv.m_E += UNDEFENDED_RECAPTURE_PENALTY;
}

// Rule 10.
void Promotion(TCtx& c) {
  const uint8_t kind = c.mv.m_Move.PromotedKind();
  if (kind == 0) return;
  int& e = c.mv.m_E;
  const int notQueen = kind != QUEEN;
  // A promoted figure Black can take earns no discount; a promotion to anything but a queen is
  // merely put one step behind.
  if (BlackCanTakeOn(c.child, c.mv.m_To)) {
    e += notQueen;
    return;
  }
  if (!c.mv.GivesCheck() && !c.child.IsPromotionSquareHeld(c.mv.m_To)) {
    e += notQueen;
    return;
  }
  e = kind == ROOK ? e * 3 / 4 : kind == QUEEN ? e / 3 : e * 7 / 8;
  // Small estimates lose their differences in the divisions, so the extra 1 keeps the queen in
  // front: from 3 she gets 1, while a rook or knight gets 2 + 1 = 3.
  if (e < 8) e += notQueen;
}

// Rule 11.
void KeyFigureAgain(TCtx& c) {
  if (c.analysis.m_sqKeyFigure == NO_SQUARE || c.mv.m_From != c.analysis.m_sqKeyFigure) return;
  const bool bRecaptured = c.mv.m_Record.m_nEscapingRecaptures != 0;
  // An unattacked key figure pays 4 for moving again, or 22 if Black can answer by an escaping
  // recapture. An attacked one gains 4 unless such a recapture exists; then nothing changes.
  if (!c.analysis.m_bKeyFigureAttacked)
    c.mv.m_E += KEY_FIGURE_UNATTACKED_PENALTY + (bRecaptured ? KEY_FIGURE_RECAPTURED_PENALTY : 0);
  else if (!bRecaptured)
    c.mv.m_E = std::max(c.mv.m_E - KEY_FIGURE_ATTACKED_BONUS, 0);
}

// Rule 12.
void KingShuffleAndPassingBlack(TCtx& c) {
  if (!IsWhiteKingMove(c)) return;
  const TChessboard* parent = c.node.m_pParent;
  // The last move of the node is Black's, that of its parent White's. The king must move on from
  // where he just arrived, to a square adjacent to the one he came from; a plain step back has
  // distance 0 and does not qualify. The floor of 1 holds.
  if (c.mv.m_E >= 2 && parent && parent->m_pParent && c.mv.m_From == parent->m_LastMove.m_To &&
      SquareDistance(c.mv.m_To, parent->m_LastMove.m_From) == 1)
    c.mv.m_E = std::max(c.mv.m_E - 1, 1);
  else if (c.node.m_OneColorPlayMode != 0 && !c.mv.IsCapture())
    c.mv.m_E += BLACK_PASSES_PENALTY;
}

// Rule 13.
void MarkedDiscoveredCheck(TCtx& c) {
  if (!(c.mv.m_Move.m_Promotion & PROMOTION_MARK_FEW_ESCAPES) || !c.mv.m_Record.m_bDiscoveredCheck) return;
  int& e = c.mv.m_E;
  const int distance = SquareDistance(c.mv.m_To, BlackKingSquare(c.node));
  if (c.mv.m_Figure == WHITE_KNIGHT) {
    // The knight's penalty grows with its distance from the king: 1 at distances 4 and 5, 2 at 6
    // and 7.
    if (distance >= 4) e += (distance - 2) / 2;
    return;
  }
  const TChessboard* parent = c.node.m_pParent;
  // The bishop must already have been the checker after White's previous move, from the square it
  // now leaves.
  if (c.mv.m_Figure != WHITE_BISHOP || !parent || parent->m_BlackKingChecker != c.mv.m_From) return;
  const TMove& previous = parent->m_LastMove;
  // Whether that previous move captured shows only in the position before it, hence the look two
  // plies up.
  const bool bPreviousCaptured =
      !previous.IsPass() && parent->m_pParent && parent->m_pParent->m_Board[previous.m_To] != EMPTY;
  if (bPreviousCaptured) return;
  // The diagonal is measured to where the king stood when the bishop checked him, not to his
  // present square.
  if (!ShareDiagonal(c.mv.m_To, BlackKingSquare(*parent)) && !c.mv.IsCapture()) return;
  e -= 1 + (distance >= 3 || c.mv.IsCapture());
  e = std::max(e, 0);
}

// Rule 14.
void SeaSnakeQueenMove(TCtx& c) {
  if (!c.pass.m_bSeaSnakeRook || c.mv.m_Figure != WHITE_QUEEN) return;
  int& e = c.mv.m_E;
  const int to = c.mv.m_To, from = c.mv.m_From;
  const int snake = c.node.m_pSearchData->m_sqPatternKeySquare;
  const int king = BlackKingSquare(c.node);
  const bool bCheck = c.mv.GivesCheck();
  if (!bCheck) {
    const TFigureCode onTarget = c.child.m_Board[to];
    if (to == snake && (KindOf(onTarget) & (BISHOP | ROOK)) && c.child.FindBlackFigurePinnedByPieceOn(to) != 0) {
      e -= SEA_SNAKE_PIN_BONUS;
      // The bonus is taken off before this surcharge, which therefore works on the reduced value:
      // 9 becomes 4 and then 8, 5 becomes 0 and then 3.
      if (c.child.HasBlackFigureSafeMove(TChessboard::ALL_FIGURES)) e += std::max(e, SEA_SNAKE_SAFE_MOVE_FLOOR);
    }
  } else if (c.node.BlackKingEdgeDistance() == 0 && c.mv.m_Record.m_nEscapingKingMoves != 0 &&
             ((FileOf(to) == FileOf(king) && !IsEdgeLine(FileOf(king))) ||
              (RankOf(to) == RankOf(king) && !IsEdgeLine(RankOf(king))))) {
    // The check runs at a right angle to the edge the king stands on, and he still has escaping
    // king moves. In a corner both of his lines are edge lines, so neither alternative holds.
    e *= 4;
  }
  if (ShareLine(to, snake)) {
    --e;
    // Together with the decrement above, a check costs 1 on the key square itself, gains 3 within
    // distance 3 of the king and gains 2 farther away.
    if (bCheck) e += to == snake ? 2 : SquareDistance(to, king) <= 3 ? -2 : -1;
  }
  const bool bPawnOrQuiet = !c.mv.IsCapture() || c.mv.m_Captured == BLACK_PAWN;
  if (from == snake && bPawnOrQuiet && SquareDistance(to, king) > SquareDistance(from, king) &&
      !c.node.IsSquarePairAlignedWithBlackKing(to, snake))
    ++e;
  // The floor covers every path above, including a pin bonus that went below 0.
  e = std::max(e, 1);
}

// Rule 15: escapes left cost a full move. A lone rook that no longer
// leaves Black an escape but lets black pawns run while Black keeps free
// officers is a sign the heuristics are too bold here: the problem goes
// into safe mode.
void EscapeCountOrSafeMode(TCtx& c) {
  // A nonzero T2 settles the rule here, so the safe mode test below sees only moves that left T2
  // at 0.
  if (c.mv.m_T2 != 0) {
    if (!c.mv.m_bSingleEdgeEscape) c.mv.m_E += ESCAPES_LEFT_PENALTY;
    return;
  }
  TChessboard& node = c.node;
  const uint8_t* counts = node.m_aFigureCounts;
  if (counts[FC_WHITE_PAWNS] || counts[FC_WHITE_ROOKS] != 1 || CountWhiteOfficers(node) != 1 || c.mv.GivesCheck() ||
      c.analysis.m_bStrict || c.mv.m_Record.m_nEscapingPawnMoves == 0 || CountBlackOfficers(node) == 0)
    return;
  const TChessboard* start = node.m_pProblem ? node.m_pProblem->GetStartChessboard() : nullptr;
  // The starting position must already have had a white rook; one that arose only by promotion
  // does not trigger safe mode. Without a problem, start is null, so m_pProblem can be used below.
  if (!start || start->m_aFigureCounts[FC_WHITE_ROOKS] == 0) return;
  const int unblocked = CountBlackOfficers(node) - node.CountBlockedListedBlackQueens() -
                        node.CountBlockedListedBlackRooks() - node.CountBlockedListedBlackBishops() -
                        node.CountBlockedListedBlackKnights();
  const bool bTakesOfficer = IsOfficerKind(KindOf(c.mv.m_Captured));
  // Two free officers are enough whatever is captured. A single one counts only if this move takes
  // no officer, since it might be the very one taken.
  if (unblocked >= 2 || (unblocked == 1 && !bTakesOfficer)) {
    // Unlike the other rules, this one leaves E alone and changes state that outlasts the move: a
    // flag of the node and the mode of the whole problem.
    node.m_wFlags |= F_ROOT_PREPARATION_MARK;
    node.m_pProblem->m_bSafeMode = 1;
  }
}

// Rule 16.
void KnightToTheRimWithCheck(TCtx& c) {
  const int to = c.mv.m_To;
  // The bounds cover squares 0 to 8 and 55 to 63: the first and last rank, plus two squares the
  // edge files include anyway.
  const bool bRim = IsEdgeLine(FileOf(to)) || to < 9 || to > 54;
  if (c.mv.m_E > 1 && c.mv.m_Figure == WHITE_KNIGHT && bRim && c.mv.GivesCheck() && !c.mv.m_Record.m_bDiscoveredCheck)
    ++c.mv.m_E;
}

// Rule 17.
void SeaSnakeMove(TCtx& c) {
  if (!c.pass.m_bSeaSnakeRook) return;
  // A depth of 0 means that no move was found, so the default-constructed move is never compared.
  const bool bWinsRooks = c.pass.m_shQueenWinsRooksDepth > 0 && c.mv.m_Move.IsSameMove(c.pass.m_QueenWinsRooksMove);
  const bool bSnakeWin = !bWinsRooks && c.pass.m_shSeaSnakeDepth > 0 && c.mv.m_Move.IsSameMove(c.pass.m_SeaSnakeMove);
  // This runs after rules 14 and 15, so their surcharges are divided too: 16 plus 8 for escapes
  // left becomes 24 / 8 = 3.
  if (bWinsRooks || bSnakeWin) c.mv.m_E = EstimateOfSeaSnakeMove(c.mv.m_E);
}

// Rule 18.
void RookAgainstPawns(TCtx& c) {
  const uint8_t* counts = c.node.m_aFigureCounts;
  if (counts[FC_WHITE_PAWNS] || !counts[FC_BLACK_PAWNS] || c.mv.m_Record.m_nEscapingPawnMoves == 0 ||
      counts[FC_WHITE_ROOKS] != 1 || CountWhiteOfficers(c.node) != 1)
    return;
  // Black pawns run towards rank 0, so a target on or above the rank of the lowest pawn no longer
  // stands in front of it. Capturing that pawn is exempt.
  if (RankOf(c.mv.m_To) >= c.pass.m_nFirstBlackPawnRank && c.mv.m_To != c.pass.m_nFirstBlackPawn)
    c.mv.m_E += ROOK_AGAINST_PAWNS_PENALTY;
}

// Rule 19.
void UndefendedBlackFigure(TCtx& c) {
  if (!c.pass.m_bBlackLastMoveUndefended) return;
  const TChessboard* parent = c.node.m_pParent;
  // The figure White moved last takes the figure Black moved last: the estimate becomes 1
  // regardless of earlier corrections. Every other move is put back by one.
  if (c.mv.m_To == c.node.m_LastMove.m_To && parent && c.mv.m_From == parent->m_LastMove.m_To)
    c.mv.m_E = 1;
  else
    ++c.mv.m_E;
}

// Rule 20.
void PinsReleased(TCtx& c) {
  // The subtraction is done in int, so a move that adds pins gives a negative number and is
  // ignored here.
  const int released = c.pass.m_nPinnedWhiteOfficers - c.mv.m_Record.m_nPinnedWhiteOfficers;
  if (c.pass.m_nPinnedWhiteOfficers > 0 && released > 0) c.mv.m_E = std::max(c.mv.m_E - released, 0);
}

// Rule 21.
void QueenCheckHit(TCtx& c) {
  if (c.mv.m_bQueenCheckHit && c.mv.m_E >= 1) --c.mv.m_E;
}

// Rule 22.
void CapturesNearBlackKing(TCtx& c) {
  if (!c.mv.IsCapture()) return;
  TChessboard& node = c.node;
  int& e = c.mv.m_E;
  const int to = c.mv.m_To;
  const bool bPawnTaken = c.mv.m_Captured == BLACK_PAWN;
  bool bPawnItem = bPawnTaken;
  if ((node.m_wFlags & F_QUICK_SEARCH_DEEPER) && node.BlackKingEdgeDistance() != 0) {
    // A lone white officer takes an officer on a square Black did not attack, while the king keeps
    // at least three flights. The capture goes to the front unless White has pawns enough near the
    // king or a pawn break of his own.
    if (!bPawnTaken && CountWhiteOfficers(node) == 1 && !node.IsSquareAttackedByBlack(FileOf(to), RankOf(to)) &&
        !(node.m_aFigureCounts[FC_WHITE_PAWNS] > 1 && node.CountWhitePawnsInWideZoneOfBlackKing() >= 2) &&
        CountFlightsWithKingLifted(node) >= 3 && (node.FindLastWhitePawnSquare() < 32 || !HasWhitePawnBreak(node)))
      e = 0;
  } else if (node.m_wFlags & F_QUICK_SEARCH_DEEPER) {
    // With the flag set and the king on the edge, a captured pawn earns none of the discounts
    // below.
    bPawnItem = false;
  }
  if (bPawnItem) {
    if (c.pass.m_bWhiteKingAndBishop && node.IsBlackPawnPathFreeAndUnguarded(to)) e /= 4;
    const int king = BlackKingSquare(node);
    // For a king on the top two ranks this eases the capture of a pawn close to him. The quarter
    // is truncated, so 8 becomes 6, while estimates below 4 stay as they are.
    if (RankOf(king) >= 6 && !c.mv.m_Record.m_bWhiteFigureInDanger && FileDistance(to, king) <= 1 && RankOf(to) >= 5)
      e -= e / 4;
  }
  if (c.mv.m_nCaptureClass < 2 || !(node.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return;
  // The clamp bounds the search to eight entries even if the stored count is larger.
  const uint8_t listed = std::min<uint8_t>(node.m_pSearchData->m_nDLFUSquares, 8);
  if (std::find(node.m_aDLFUSquares, node.m_aDLFUSquares + listed, to) == node.m_aDLFUSquares + listed) return;
  const TChessboard* parent = node.m_pParent;
  if (to != node.m_LastMove.m_To || !parent) return;
  const int from = node.m_LastMove.m_From;
  // The captured figure must have gained its access to the king's zone with Black's last move: it
  // has it from its new square but lacked it from the old one in the parent position.
  if (!node.CanBlackFigureReachBlackKingZone(FileOf(to), RankOf(to)) ||
      parent->CanBlackFigureReachBlackKingZone(FileOf(from), RankOf(from)))
    return;
  if (!BlackCanTakeOn(c.child, to)) e /= 2;
}

// Rule 23.
void SingleEscapeVerdict(TCtx& c) {
  if (c.mv.m_Record.m_bSingleEscapeVerdict) c.mv.m_E *= 4;
}

// Rule 24.
void ZugzwangMoves(TCtx& c) {
  const TProblem* problem = c.node.m_pProblem;
  const TChessboard* parent = c.node.m_pParent;
  if (!problem || !problem->m_pZugzwangMap || problem->m_pZugzwangMap->empty() || !parent) return;
  const int to = c.mv.m_To;
  // White's previous move went to this square and a black pawn stands there now, so that pawn has
  // just captured there.
  if (c.mv.m_Captured != BLACK_PAWN || to != parent->m_LastMove.m_To) return;
  // A capture by a pawn qualifies without further test; other figures must not be open to
  // recapture by anything but the king.
  if (c.mv.m_Figure == WHITE_PAWN || !c.child.IsSquareAttackedByBlackExceptKing(FileOf(to), RankOf(to))) c.mv.m_E /= 4;
}

// Rule 25.
void ReleasedBlockedFigures(TCtx& c) {
  if (c.node.m_pSearchData->m_lstBlockedFigureReleases.m_nCount == 0 || c.mv.m_Record.m_nEscapingRecaptures != 0) return;
  int& e = c.mv.m_E;
  const int to = c.mv.m_To;
  const auto easeByQuarter = [&] { e = e >= 5 ? e * 3 / 4 : std::max(e - 1, 0); };
  if (!c.mv.IsCapture()) {
    if (c.mv.GivesCheck() && c.mv.m_Figure == WHITE_QUEEN && c.node.HasUndefendedDLFUExtraFigureNear(to))
      easeByQuarter();
    // Quiet moves end here, so the tests below deal with captures only.
    return;
  }
  const bool bPromotedTaken = c.mv.m_Captured != BLACK_PAWN &&
                              (c.node.m_SpecialHeuristics & SH_DONTLETPROMOTEDFIGUREMOVE) &&
                              c.node.IsFigureFromRecentBlackPawnMove(to);
  if (!c.node.IsDLFUExtraSquareFigure(to) && !bPromotedTaken) return;
  // A capture with check is eased by a third instead of a quarter: 12 becomes 8 rather than 9.
  if (c.mv.GivesCheck())
    e = e >= 4 ? e * 2 / 3 : std::max(e - 2, 0);
  else
    easeByQuarter();
}

// Rule 26.
bool AreWhiteRooksOnOneLine(const TChessboard& position) {
  int rooks[2], found = 0;
  for (int square = 0; square < 64 && found < 2; ++square)
    if (position.m_Board[square] == WHITE_ROOK) rooks[found++] = square;
  return found == 2 && ShareRankOrFile(rooks[0], rooks[1]);
}

void TwoRooksWithinExtendedEdge(TCtx& c) {
  const uint8_t* counts = c.node.m_aFigureCounts;
  if (!(c.node.m_SpecialHeuristics & SH_KEEPKINGWITHINEXTEDGE) || counts[FC_WHITE_ROOKS] != 2 ||
      counts[FC_WHITE_QUEENS] || CountMinorFigures(counts, WHITE) > 1 || c.mv.m_Figure != WHITE_ROOK)
    return;
  const int8_t off = c.node.IsSquareOffKingEdgeLine(c.mv.m_From);
  const int8_t far = c.child.IsSquareFarFromKingEdgeLine(c.mv.m_To);
  if (off < 0 || far < 0) return;
  // Two changes are summed: whether the rooks come to share a line, and the edge line tests of the
  // squares left and entered. They can cancel out: giving up the shared line (-1) while the second
  // test turns from zero to nonzero (+1) leaves E unchanged.
  const int d = AreWhiteRooksOnOneLine(c.child) - AreWhiteRooksOnOneLine(c.node) + (far != 0) - (off != 0);
  if (d > 0) c.mv.m_E /= 2;
  if (d < 0) c.mv.m_E *= 2;
}

}  // namespace

// Rule 0, inside the first estimate: a quiet queen move that pins a black
// figure from a square where the black king can take her is worth less,
// unless it wins the pinned figure.
void TChessboard::ApplyQuietQueenRule(TNodeAnalysis&, TEstimatedMove& mv) {
  if (mv.m_Figure != WHITE_QUEEN || mv.IsCapture() || mv.GivesCheck()) return;
  TChessboard& child = *mv.m_pChild;
  const int q0 = mv.m_From, q1 = mv.m_To;
  const bool bSharesKingLine0 = ShareRankOrFile(q0, BlackKingSquare(*this));
  // The queen must have had a hold on the king before the move: orthogonally next to him, or with
  // an uncovered walk beside him. Without it the move gives up nothing and the rule ends.
  if (!(IsNextToBlackKing(*this, q0) && bSharesKingLine0) &&
      WalkBothLines(*this, q0, BlackCanTakeOn(*this, q0)) != TWalk::Uncovered)
    return;
  const TSquare pinned = child.FindBlackFigurePinnedByPieceOn(q1);
  if (pinned == 0) return;
  const bool bCapturable = BlackCanTakeOn(child, q1);
  // A queen the king's side can take next to him goes straight to the penalty. Otherwise she is
  // spared if she keeps such a hold from the new square.
  if (!(IsNextToBlackKing(child, q1) && bCapturable)) {
    if (IsNextToBlackKing(child, q1) && ShareRankOrFile(q1, BlackKingSquare(child))) return;
    if (WalkBothLines(child, q1, bCapturable) == TWalk::Uncovered) return;
  }
  // The pinned figure must become winnable through this move; one White could already win before
  // it does not excuse the queen.
  const bool bWinsPinned = child.CanWhiteCaptureOnSquareSafely(FileOf(pinned), RankOf(pinned)) &&
                           !CanWhiteCaptureOnSquareSafely(FileOf(pinned), RankOf(pinned));
  // Multiplying first keeps the precision, yet small values do not move: 9 becomes 12, but 2 stays
  // 2.
  if (!bWinsPinned) mv.m_E = mv.m_E * QUIET_QUEEN_PENALTY_NUM / QUIET_QUEEN_PENALTY_DEN;
}

// Each rule rewrites mv.m_E in place with integer arithmetic, so their order is part of the
// result: 8 plus 8 and then a quarter gives 4, the reverse gives 10. The caller must have set
// mv.m_pChild, which is dereferenced at once.
void TChessboard::ApplyEstimateRules(TNodeAnalysis& analysis, TEstimatePass& pass, TEstimatedMove& mv) {
  TEstimateRuleContext c{*this, analysis, pass, mv, *mv.m_pChild};
  KingWalkCheckerBeforePawn(c);
  KingWalkRoute(c);
  WhiteInCheck(c);
  // The short circuit matters: rule 5 runs only for captures of class 2 and above and relies on
  // what rule 4 stored in the move, and rule 6 needs the consent of both.
  if (Captures(c) && UnblockingCapture(c)) CaptureWithoutDanger(c);
  KingStepsAndKeySquare(c);
  ExposedWhiteFigure(c);
  RecaptureOfMarkedMove(c);
  Promotion(c);
  KeyFigureAgain(c);
  KingShuffleAndPassingBlack(c);
  MarkedDiscoveredCheck(c);
  SeaSnakeQueenMove(c);
  EscapeCountOrSafeMode(c);
  KnightToTheRimWithCheck(c);
  SeaSnakeMove(c);
  RookAgainstPawns(c);
  UndefendedBlackFigure(c);
  PinsReleased(c);
  QueenCheckHit(c);
  CapturesNearBlackKing(c);
  SingleEscapeVerdict(c);
  ZugzwangMoves(c);
  ReleasedBlockedFigures(c);
  TwoRooksWithinExtendedEdge(c);
  ApplySweepingRookRule(c);
  ApplyRookBeforePawnsRule(c);
  ApplyTracedFigureRule(c);
  // A move capped here skips the late rules, so nothing in them can raise or lower it again.
  if (CapsQueenEndingCapture(c)) return;
  ApplyLateEstimateRules(c);
}
