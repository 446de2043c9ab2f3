// The tail of the reply chain. The threat stage weighs what White still
// threatens against the black officers it attacked in the node; a reply that
// leaves those threats standing is a weak defence and goes late, one that
// counters with a hanging white figure or an uncovered line goes earlier.
// The closing stage makes the last corrections before the score is written;
// its one refutation is a black queen beside the white king that every white
// move lets mate.

#include "search/screening/stages/closing_stages.h"

#include <algorithm>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/screening/scores/reply_score_stages.h"

namespace screening {
namespace {

constexpr int MAX_LINE_TARGETS = 64;
constexpr int MAX_SQUARE_ATTACKERS = 32;
constexpr int FULL_THREAT_SCORE = 18;  // the whole threat counts; the lines are not looked at
constexpr int SHARED_THREAT_SCORE = 6;
constexpr int QUEEN_SAFE_THREAT_SHARE = 3;
constexpr int MATERIAL_LEAD_HALVING_THREAT = 5;
constexpr int MAX_OFFICERS_HALVING_THREAT = 3;
constexpr int16_t WHITE_KING_MEN_FOR_CHECKS = 7;
constexpr int MATE_IN_ONE_MIN_PLIES = 16;
constexpr int FORCED_MATE_QUIET_MIN_PLIES = 20;
constexpr uint8_t FORCED_MATE_QUIET_MAX_LEVEL = 3;
constexpr int16_t REPETITION_MOVE_PAIRS = 8;
constexpr int BLACK_SECOND_RANK_END = 15;
constexpr uint8_t MIN_ZONE_CONTROLLERS = 4;
constexpr int MIN_WHITE_OFFICERS_FOR_ZONE = 3;

bool IsFindForcedMate(const TChessboard& node) { return node.m_SpecialHeuristics & SH_FINDFORCEDMATE; }
bool IsOfficerKind(uint8_t kind) { return kind >= BISHOP; }

// The value of a figure's class in the threat scale of the screening.
int ClassValue(const TScreeningState& state, TFigureCode figure) {
  return CaptureWeight(uint8_t(FigureClassOnNode(state, KindOf(figure), true)), state.values.bBlackMaterialStrong);
}

bool IsListedOfficer(const TScreenedNode& v, int square) {
  return std::find(v.AttackedBlackOfficers, v.AttackedBlackOfficers + v.nAttackedBlackOfficers, TSquare(square)) !=
         v.AttackedBlackOfficers + v.nAttackedBlackOfficers;
}

// The single attacked officer stays lost: White takes it with check, Black
// keeps no unattacked officer beside its king, and the taker goes on to win
// another black officer.
bool DoesCheckingCaptureWinListedOfficer(const TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& v = state.values;
  const TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int officer = v.AttackedBlackOfficers[0];
  const int from = reply.move.m_From, to = reply.move.m_To;
  if (from == officer || IsOfficerKind(KindOf(node.m_Board[to]))) return false;
  if ((node.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && node.DoesMoveUnblockDLFUFigure(from, to)) return false;
  if (!child.CanWhiteCaptureOnSquareSafelyByMoves(FileOf(officer), RankOf(officer))) return false;
  const TMove capture = child.FindCheckingWhiteCaptureOnSquare(officer);
  if (capture.m_From == 0 || capture.m_To == 0) return false;
  using enum TInPlaceFollowUp;
  return !child.TestAfterMoveInPlace<UNATTACKED_BLACK_OFFICER_NEXT_TO_KING>(capture.m_To, capture.m_From, capture.m_To) &&
         child.TestAfterMoveInPlace<WHITE_FIGURE_WINS_BLACK_OFFICER>(capture.m_To, capture.m_From, capture.m_To);
}

// The threat score on the listed officers after the reply, with the reply's
// own gains counted against it.
int MeasureThreat(const TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& v = state.values;
  TChessboard& child = reply.child;
  int threat = child.GetMaxThreatScoreOnListedFigures(v.nAttackedBlackOfficers, v.AttackedBlackOfficers,
                                                      v.AttackedOfficerFlags, v.bBlackPromotionThreat,
                                                      v.bBlackMaterialStrong);
  if (threat < 1) return threat;
  if (reply.bKingCaptureWins) {
    // The king's capture already won as much as White threatens.
    if (threat <= CaptureWeight(uint8_t(FigureClassOnNode(state, reply.nCapturedKind, true)), v.bBlackMaterialStrong))
      threat = 0;
  } else {
    if (reply.bQueenSafe) threat /= QUEEN_SAFE_THREAT_SHARE;
    const int lead = CountMaterialPoints(child.m_aFigureCounts, BLACK) - CountMaterialPoints(child.m_aFigureCounts, WHITE);
    if (IsOfficerKind(reply.nCapturedKind) && threat <= 2 + 4 * v.bBlackMaterialStrong &&
        CountWhiteOfficers(child) <= MAX_OFFICERS_HALVING_THREAT && lead > MATERIAL_LEAD_HALVING_THREAT)
      threat /= 2;
  }
  if (v.nAttackedBlackOfficers == 1 && DoesCheckingCaptureWinListedOfficer(state, reply)) reply.nScoreMajor += 1;
  return threat;
}

// A white bishop, rook, queen or knight the reply left hanging: one Black
// could not take already in the node, and that is no bait.
TSquare FindNewlyHangingWhiteFigure(const TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& v = state.values;
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int hanging = child.FindHangingWhiteFigure();
  if (hanging < 0 || !IsOfficerKind(KindOf(child.m_Board[hanging]))) return NO_SQUARE;
  if (node.CanBlackTakeOnSquare(FileOf(hanging), RankOf(hanging))) return NO_SQUARE;
  const bool bListedOfficerTakes = v.nAttackedBlackOfficers == 1 && reply.move.m_From == v.AttackedBlackOfficers[0] &&
                                   child.IsSquareAttackedByFigureAt(hanging, reply.move.m_To);
  if (bListedOfficerTakes || child.CanWhiteFigureWinBlackOfficer(hanging) ||
      child.CanFigureCaptureBlackFigureOfSameClass(hanging) || child.TestWhiteFigureMovesAgainstBlackAttacks(hanging, 0) ||
      child.CanWhitePawnPromoteAfterLastMove() || child.CanSideToMoveWinLastMovedFigure())
    return NO_SQUARE;
  return TSquare(hanging);
}

// The best black figure the reply exposes to a white line piece through the
// square it left (or the pawn it took en passant), or to White's captures
// from there; figures White attacked already in the node do not count.
int WeighUncoveredLineTargets(const TScreeningState& state, TScreenedReply& reply, uint8_t& count) {
  const TScreenedNode& v = state.values;
  const TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const TMove& move = reply.move;
  TSquare targets[MAX_LINE_TARGETS], pieces[MAX_LINE_TARGETS];
  count = child.CollectWhiteLinePiecesReachingSquare(move.m_From, targets, pieces);
  const bool bEnPassant = reply.nMovingFigure == BLACK_PAWN && FileOf(move.m_From) != FileOf(move.m_To) &&
                          node.m_Board[move.m_To] == EMPTY;
  if (bEnPassant) count += child.CollectWhiteLinePiecesReachingSquare(move.m_To + 8, targets + count, pieces + count);
  if (!(node.m_SpecialHeuristics & (SH_DONTLETFIGUREUNBLOCK | SH_FINDFORCEDMATE)))
    child.CollectWhiteCapturesOfTargetsFromSquare(targets, pieces, count);

  const int whiteKing = child.m_WhiteKing.Square();
  const bool bWhiteInCheck = child.m_WhiteKingChecker != CHECKER_NONE;
  int best = 0;
  for (int i = 0; i < count; ++i) {
    const int target = targets[i];
    if ((target == move.m_To && move.PromotedKind() != 0) || IsListedOfficer(v, target)) continue;
    int value = ClassValue(state, child.m_Board[target]);
    if (bWhiteInCheck) {
      uint8_t defender = 0;
      if (SquareDistance(target, whiteKing) != 1 ||
          child.FindBlackAttackerOfSquareWithSquareEmptied<King, MarkPinned>(FileOf(target), RankOf(target), defender,
                                                                             whiteKing))
        continue;
    } else if (child.IsSquareAttackedByBlack(FileOf(target), RankOf(target))) {
      // A defended target is worth what the exchange leaves; a pawn or an
      // empty square below nothing, never a large gain.
      value -= v.bBlackMaterialStrong ? 6 : 8;
    }
    best = std::max(best, value);
  }
  return best;
}

// Step 5 of the threat stage: a large threat on the single listed officer
// while Black's material holds, when White's king lines are loose and White
// takes the officer for free, counts half.
void ScoreLooseKingLinesWithListedOfficer(const TScreeningState& state, TScreenedReply& reply, int threat) {
  const TScreenedNode& v = state.values;
  TChessboard& child = reply.child;
  if (threat < SHARED_THREAT_SCORE || v.nAttackedBlackOfficers != 1 || !v.bBlackMaterialHolds ||
      IsFindForcedMate(state.node) || !child.TestWhiteFiguresOnWhiteKingLines())
    return;
  const int officer = reply.move.m_From == v.AttackedBlackOfficers[0] ? reply.move.m_To : v.AttackedBlackOfficers[0];
  if (child.CanWhiteCaptureOnSquareWithoutRecapture(officer)) reply.nScoreMinor -= int16_t(threat / 2);
}

}  // namespace

void ScoreThreatsToAttackedOfficers(TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& v = state.values;
  if (v.nPliesLeft <= v.nAttackedOfficerPlyLimit || v.bHorizonWithin8) return;
  int threat = MeasureThreat(state, reply);

  if (!v.bHorizonWithin14 && !IsFindForcedMate(state.node) && v.sqBlackOfficerWhiteCanTake == NO_SQUARE) {
    const TSquare hanging = FindNewlyHangingWhiteFigure(state, reply);
    if (hanging != NO_SQUARE) {
      const int value = ClassValue(state, reply.child.m_Board[hanging]);
      if (threat >= 1)
        threat = threat > value ? threat - value : 0;
      else if (reply.nReplyBlackKingFlights >= 2)
        reply.nScoreMinor -= int16_t(value / 3);
    }
  }

  // The threat score never falls below 0: an uncovered target only adds
  // what it is worth beyond the threat.
  reply.nScoreMinor += int16_t(threat);
  uint8_t targets = 0;
  if (threat < FULL_THREAT_SCORE) {
    const int uncovered = WeighUncoveredLineTargets(state, reply, targets);
    if (uncovered > threat) reply.nScoreMinor += int16_t(uncovered - threat);
  }
  if (targets == 0) ScoreLooseKingLinesWithListedOfficer(state, reply, threat);
}

namespace {

// White takes the figure on the square at once, by the capture rule of the
// screening.
bool CanWhiteTakeReplyFigure(TScreenedReply& reply) {
  return CanWhiteCaptureOnSquareByRuleW(reply.child, reply.move.m_To);
}

// Step 1 of the closing corrections, far from the horizon.
void ScoreFarFromHorizon(TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& v = state.values;
  const TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int to = reply.move.m_To;
  if (IsFindForcedMate(node)) {
    if (!child.HasWhiteLegalMove()) reply.nScoreMajor -= 1;
    // A reply White mates at once is a poor defence; one after which White
    // has no forcing candidate a good one.
    if (v.nPliesLeft >= MATE_IN_ONE_MIN_PLIES) {
      if (child.HasWhiteMateInOne()) {
        reply.nScoreMajor += 6;
      } else if (!child.HasWhiteMateInTwoOrMateThreat()) {
        TMove scratch[MAX_SIDE_MOVES];
        if (child.FindFirstForcedMateCandidate(scratch, child.IsRepetitionAfterWhiteCaptures(REPETITION_MOVE_PAIRS)) == 0)
          reply.nScoreMajor -= 3;
      }
    }
  }
  if (child.GetWinnablePinnedWhiteFigureValue() != 0) {
    const uint8_t onLine = child.GetWinnablePinnedWhiteFigureValueOnLine();
    if (onLine >= 2)
      reply.nScoreMajor -= 2;
    else if (onLine == 1)
      reply.nScoreMajor -= 1;
    else
      reply.nScoreMinor -= 2;
  }
  if (v.nPliesLeft >= FORCED_MATE_QUIET_MIN_PLIES && IsFindForcedMate(node) &&
      state.data.m_nFFMLevel < FORCED_MATE_QUIET_MAX_LEVEL && reply.nMovingFigure != BLACK_KING &&
      !child.HasWhiteSafeCheckEntry() && !child.CanWhiteCaptureOnSquareSafely(FileOf(to), RankOf(to)))
    reply.nScoreMinor -= 14;
  if (IsMoveAmong(v.MaterialWinningReplies, v.nMaterialWinningReplies, reply.move)) reply.nScoreMajor -= 5;

  const bool bBattery = child.HasWhiteSafeBatteryAgainstSquare(child.m_BlackKing.Square());
  if (!v.bWhiteBatteryOnBlackKing) {
    if (bBattery) reply.nScoreMajor += 1;
  } else if (!bBattery) {
    // The reply broke White's battery against the king.
    if (child.CanSideToMoveWinLastMovedFigure()) {
      reply.nScoreMinor -= 1;
    } else {
      reply.nScoreMajor -= 1;
      if (v.nBlackKingFlights <= 1) reply.nScoreMinor -= 1;
    }
  }
}

// Step 2, without special heuristics: a heavy capture that leaves White
// without rook and queen, and a check White cannot meet by taking the checker.
void ScoreWithoutHeuristics(TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& v = state.values;
  TChessboard& node = state.node;
  TChessboard& child = reply.child;
  const int to = reply.move.m_To;
  if ((reply.nCapturedKind & ROOK) && CountHeavyFigures(child.m_aFigureCounts, WHITE) == 0) {
    reply.nScoreMajor -= 2;
    if (!v.bHorizonWithin14 && v.nBlackKingFlights <= 1 && v.nWhiteOfficers >= MIN_WHITE_OFFICERS_FOR_ZONE &&
        node.DoesWhiteFigureReachBlackKingZone(to) &&
        node.CountWhiteNonPawnFiguresControllingBlackKingZone<King>() >= MIN_ZONE_CONTROLLERS &&
        (node.m_BlackKingChecker != CHECKER_NONE || node.TestWhiteFigureMovesAgainstBlackAttacksKeepBoard(TSquare(to), child)))
      reply.nScoreMinor -= 3;
  }
  // The men are counted before the reply: a checking capture that leaves
  // seven still counts as a check among eight.
  if (child.m_WhiteKingChecker == CHECKER_NONE || CountMen(node) <= WHITE_KING_MEN_FOR_CHECKS) return;
  if (child.m_WhiteKingChecker == CHECKER_DOUBLE) {
    const bool bKingMayTake = SquareDistance(to, child.m_WhiteKing.Square()) == 1 &&
                              !child.IsSquareAttackedByBlack(FileOf(to), RankOf(to));
    if (!bKingMayTake || !CanWhiteTakeReplyFigure(reply)) reply.nScoreMinor -= 6;
  } else if (!CanWhiteTakeReplyFigure(reply)) {
    reply.nScoreMinor -= 6;
  }
}

// Step 3: a black queen White cannot take beside its king, where every white
// move lets Black mate at once.
bool DoesQueenContactMate(const TScreeningState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const int to = reply.move.m_To;
  if (state.values.bHorizonWithin14 || child.m_Board[to] != BLACK_QUEEN || CanWhiteTakeReplyFigure(reply)) return false;
  const int king = child.m_WhiteKing.Square();
  const int step = MakeSquare(FileOf(king) + Sign(FileOf(to) - FileOf(king)), RankOf(king) + Sign(RankOf(to) - RankOf(king)));
  return !child.IsSquareAttackedByWhiteExceptKingWithSquareEmptied(FileOf(step), RankOf(step), king) &&
         child.IsSquareAttackedByBlackWithSquareEmptied(FileOf(step), RankOf(step), to) &&
         !child.CanWhiteInterposeAgainstCheck() && child.DoAllWhiteMovesAllowBlackMateInOne();
}

// Step 5: the reply made White's sole rook or queen takeable; when Black has
// nothing else to do it must pin that figure to the white king.
bool HasMadeSoleHeavyFigureTakeable(const TScreeningState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  if (state.values.bHorizonWithin14 || IsFindForcedMate(state.node) || !child.CanBlackCaptureSoleHeavyFigure()) return false;
  if (child.m_WhiteKingChecker != CHECKER_NONE || child.HasBlackFigureSafeMove(TChessboard::ALL_FIGURES)) return true;
  const int to = reply.move.m_To, king = child.m_WhiteKing.Square();
  const TFigureCode figure = child.m_Board[to];
  const bool bLineFits = ShareRankOrFile(to, king) ? (figure & ROOK) : ShareDiagonal(to, king) && (figure & BISHOP);
  if (!bLineFits) return false;
  // Exactly one figure between the reply's figure and the white king: White's heavy one.
  const int direction = StepTowards(to, king);
  int square = to + direction;
  while (square != king && child.m_Board[square] == EMPTY) square += direction;
  return square != king && IsRookOrQueenOf(WHITE, child.m_Board[square]) && child.IsPathEmpty(square, king);
}

// The value of the figure on the square; a missing pick counts as out of reach.
int ValueOn(const TChessboard& position, TSquare square) {
  constexpr int UNREACHABLE = 99;
  return square == NO_SQUARE ? UNREACHABLE : FigureValue(position.m_Board[square]);
}

// Step 6: does the moved figure survive White's exchange on its square?
bool IsMovedFigureSafe(const TScreeningState& state, TScreenedReply& reply) {
  TChessboard& child = reply.child;
  const int to = reply.move.m_To, file = FileOf(to), rank = RankOf(to);
  const int whiteKing = child.m_WhiteKing.Square();
  const bool bBlackKingBeside = SquareDistance(to, child.m_BlackKing.Square()) == 1;
  if (child.m_WhiteKingChecker != CHECKER_NONE && child.m_WhiteKingChecker != to)
    return SquareDistance(to, whiteKing) != 1 || child.IsSquareAttackedByBlackWithSquareEmptied(file, rank, whiteKing);

  uint8_t attackers[MAX_SQUARE_ATTACKERS];
  uint8_t attackerCount = child.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  if (state.node.m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) child.KeepWhiteRookSquares(attackers, attackerCount);
  if (attackerCount == 0) return true;
  const int unpinned = int(std::count_if(attackers, attackers + attackerCount, [](uint8_t a) { return !(a & ATTACKER_PINNED); }));
  const TSquare cheapest = child.PickLeastValuableFigure(attackerCount, attackers);
  const int value = FigureValue(child.m_Board[to]);
  if (value > ValueOn(child, cheapest)) return false;
  uint8_t defender = 0;
  if (cheapest == whiteKing)
    return bBlackKingBeside ||
           child.FindBlackAttackerOfSquareWithSquareEmptied<NoKing, SkipPinned>(file, rank, defender, whiteKing);

  uint8_t defenders[MAX_SQUARE_ATTACKERS];
  const uint8_t defenderCount =
      attackerCount == 1 && cheapest != NO_SQUARE
          ? child.ListBlackAttackersOfSquareWithSquareEmptied<NoKing, SkipPinned, NoXRay>(file, rank, defenders, cheapest)
          : child.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(file, rank, defenders);
  if (defenderCount == 0) return attackerCount == 1 && bBlackKingBeside;
  if (attackerCount == 1 || unpinned <= 1) return true;
  const TSquare cheapestDefender = child.PickLeastValuableFigure(defenderCount, defenders);
  const TSquare second = child.PickLeastValuableFigureExcept(attackerCount, attackers, cheapest);
  if (second != NO_SQUARE && ValueOn(child, cheapestDefender) > ValueOn(child, second)) return false;
  if (defenderCount >= 2) return true;
  if (ValueOn(child, cheapest) > ValueOn(child, cheapestDefender)) return true;
  return bBlackKingBeside && unpinned < 3;
}

// Steps 4 to 6: the reply and White's sole heavy figure.
void ScoreSoleHeavyFigure(TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& v = state.values;
  TChessboard& child = reply.child;
  const int to = reply.move.m_To;
  if (v.bBlackTakesSoleHeavyFigure) {
    if (reply.nMovingFigure == BLACK_PAWN && to <= BLACK_SECOND_RANK_END && !(reply.nCapturedKind & ROOK))
      reply.nScoreMajor += 1;
    return;
  }
  if (!HasMadeSoleHeavyFigureTakeable(state, reply)) return;
  if (reply.nMovingFigure != BLACK_KING) {
    if (child.CanWhiteWinLastMovedBlackFigure() || !IsMovedFigureSafe(state, reply)) return;
    if (IsOfficerKind(KindOf(child.m_Board[to])) && child.CanWhiteWinFigureOnSquareByCheck(to, 0)) return;
  }
  if (!child.CanWhiteCaptureBlackOfficerSafely()) reply.nScoreMinor -= 3;
}

}  // namespace

TStageExit ScoreClosingAdjustments(TScreeningState& state, TScreenedReply& reply) {
  const TScreenedNode& v = state.values;
  if (!v.bHorizonWithin14) ScoreFarFromHorizon(state, reply);
  if (state.node.m_SpecialHeuristics == 0) ScoreWithoutHeuristics(state, reply);
  if (DoesQueenContactMate(state, reply)) return TStageExit::EndScreening(SCREENING_NO_MATE);
  ScoreSoleHeavyFigure(state, reply);
  return TStageExit::GoOn();
}

}  // namespace screening
