// The relaxation of the special heuristics, pass by pass. A pass pruned by
// the special heuristics may miss keys, so after every pass that leaves the
// problem unsolved the root's word is made one fixed step weaker: the
// forced-mate level rises, a bit goes, a strict form turns mild, the list of
// blocked figures shrinks, or a heuristic gives way to a weaker one. When
// nothing is left the exact pass follows, which keeps the answer exact
// whatever the earlier passes did. One step depends on the time the passes
// took, so the sequence of passes may differ from machine to machine; the
// final answer does not.

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

#include "app/program_log.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "heuristics/relaxation/relaxation_context.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "problems/problem.h"

namespace {

// The int8_t results are NOTHING_TO_RELAX, RELAXED_ONE_STEP or RELAXED_IN_TIME. Where a result is
// optional, an empty one means that the rule did not apply and the caller must try its next rule.
int8_t RelaxParentOfBlackToMove(TChessboard& position, TRelaxationContext& context);
int8_t RelaxWhiteToMove(TChessboard& position, TRelaxationContext& context);
int8_t RelaxForcedMate(TChessboard& position, TRelaxationContext& context, uint8_t step);
int8_t RelaxBlockedFiguresList(TChessboard& position);
void DropKeyWhiteFigure(TChessboard& position);
std::optional<int8_t> RelaxStrictEdge(TChessboard& position, bool bDLFUPutBack);
int8_t RelaxRemainingHeuristics(TChessboard& position);
bool IsTimeRuleApplicable(TChessboard& position);
std::optional<int8_t> RelaxInTime(TChessboard& position, TRelaxationContext& context, uint8_t step);
bool IsAlmostStrictEdgeEnough(TChessboard& position);
bool IsBlackKingAtOccupiedCorner(const TChessboard& position);
bool IsLoneBlackRookBesideKingAgainstQueen(TChessboard& position, int queen);
int8_t DropEdgeHeuristic(TChessboard& position);
void RelaxExtendedEdgeOrLastBits(TChessboard& position);
void DropBlockedFiguresRule(TChessboard& position);
void AddExtendedEdge(TChessboard& position);
bool IsCornerGateSquareClosed(const TChessboard& position, int square);

}  // namespace

std::filesystem::path g_wsRelaxationLogPath = "TryRelaxSpecialHeuristics.log";

namespace {

// Keeps the lines of several threads whole in the log; the text of a line is built before the lock
// is taken.
std::mutex g_csRelaxLog;

// The stamps are copied whole from the problem to the context and back entry by entry, so a
// shorter table on either side would be overrun.
static_assert(TRelaxationContext::STEP_STAMPS == PASS_END_STAMPS);

// The pass time below which the time rule may spend one more forced-mate level.
constexpr uint64_t TIME_RULE_LIMIT_MS = 1000;
// Both ends of this band are included. Inside it a slightly faster or slower run could decide the
// other way, so the decision is logged.
constexpr uint64_t TIME_RULE_LOG_FROM_MS = 800, TIME_RULE_LOG_TO_MS = 1200;

// Forced-mate levels the relaxation treats by name.
constexpr uint8_t FFM_CHECK_ONLY = 2, FFM_MATE1 = 3, FFM_MATE1_PLUS = 4, FFM_MATE2 = 5, FFM_MATE2_PLUS = 6;

// Writes the BEFORE line at construction and the AFTER line when the step
// ends, also when it ends by an exception.
class TRelaxationLogScope {
 public:
  // Keeps a reference, so the position must outlive the scope.
  explicit TRelaxationLogScope(TChessboard& position) : m_Position(position) {
    m_Position.LogTryRelaxSpecialHeuristics(true);
  }
  ~TRelaxationLogScope() { m_Position.LogTryRelaxSpecialHeuristics(false); }
  // A copy would write a second AFTER line for the same step.
  TRelaxationLogScope(const TRelaxationLogScope&) = delete;
  TRelaxationLogScope& operator=(const TRelaxationLogScope&) = delete;

 private:
  TChessboard& m_Position;
};

void Drop(TSpecialHeuristics& word, TSpecialHeuristics bits) { word &= ~bits; }
// Sets the new bits even if the old ones were absent: word 0110, from 0010, to 1000 gives 1100.
void Exchange(TSpecialHeuristics& word, TSpecialHeuristics from, TSpecialHeuristics to) { word = (word & ~from) | to; }

}  // namespace

// Takes a private copy of what the step needs, so that the relaxation itself runs without holding
// the global lock. Only the pass stamps are read under the lock.
TRelaxationContext ReadRelaxationContext(const TProblem& problem) {
  TRelaxationContext context;
  context.m_bSafeMode = problem.m_bSafeMode;
  context.m_nRunStartTick = problem.m_nRelaxationStartTick;
  context.m_pClock = problem.m_pRelaxationClock;
  TGlobalSpinLockGuard lock;
  AcquireGlobalSpinLock(lock);
  std::copy(problem.m_atPassEnd.begin(), problem.m_atPassEnd.end(), context.m_aStepTicks.begin());
  return context;
}

// Without a problem the step runs on a default context whose changes are thrown away. With one it
// works on a copy, and afterwards the safe mode and the new stamps are merged back.
int8_t TChessboard::TryRelaxSpecialHeuristics() {
  if (!m_pProblem) {
    TRelaxationContext context;
    return TryRelaxSpecialHeuristics(context);
  }
  TProblem& problem = *m_pProblem;
  TRelaxationContext context = ReadRelaxationContext(problem);
  const uint8_t safeMode = context.m_bSafeMode;
  const int8_t result = TryRelaxSpecialHeuristics(context);
  if (context.m_bSafeMode != safeMode) problem.m_bSafeMode = context.m_bSafeMode;
  // The first thread to ask for a step in this run dates it for all.
  TGlobalSpinLockGuard lock;
  AcquireGlobalSpinLock(lock);
  // A stamp older than the run start counts as unset. With a run start of 5000, a stored 4200 is
  // replaced, while a stored 5600, set meanwhile by another thread, stays.
  for (int step = 0; step < PASS_END_STAMPS; ++step)
    if (problem.m_atPassEnd[step] < context.m_nRunStartTick) problem.m_atPassEnd[step] = context.m_aStepTicks[step];
  return result;
}

// Makes one step and leaves word and parameters matching. An odd m_nMoves is handled here as White
// to move; an even one is passed to the parent, whose word this position then takes over.
int8_t TChessboard::TryRelaxSpecialHeuristics(TRelaxationContext& context) {
  // Must come before any change, so that BEFORE shows the old word; its destructor then covers
  // each of the returns below.
  TRelaxationLogScope log(*this);
  // The flag speaks of the current step alone; RelaxBlockedFiguresList may set it again further
  // down.
  m_pSearchData->m_bDLFUDroppedInVariantB = 0;
  if (!m_pSearchData->m_bRelaxHeuristics) {
    m_SpecialHeuristics = 0;
    m_HeurParams = 0;
    return NOTHING_TO_RELAX;
  }
  if (!(m_nMoves & 1)) return RelaxParentOfBlackToMove(*this, context);
  return RelaxWhiteToMove(*this, context);
}

namespace {

// Steps of the relaxation: "finish" recomputes the
// parameters and ends with RELAXED_ONE_STEP unless the word is empty.
int8_t RelaxParentOfBlackToMove(TChessboard& position, TRelaxationContext& context) {
  if (!position.m_pParent) return NOTHING_TO_RELAX;
  // The parent's tests play their moves in this position's ply slot.
  TChessboard saved;
  // A full copy is needed because the parent's tests may overwrite this very object while they
  // run.
  saved = position;
  const int8_t result = position.m_pParent->TryRelaxSpecialHeuristics(context);
  // The restore also brings back the old word, so the parent's new word can be taken over only
  // after it.
  position = saved;
  position.m_SpecialHeuristics = result != NOTHING_TO_RELAX ? position.m_pParent->m_SpecialHeuristics : 0;
  position.m_HeurParams = position.ComputeHeurParams();
  return result;
}

// To be called after the word and its flags are changed, since the parameters are computed from
// the position as it then stands. An empty word means that no heuristic is left to prune with.
int8_t FinishRelaxationStep(TChessboard& position) {
  position.m_HeurParams = position.ComputeHeurParams();
  return position.m_SpecialHeuristics ? RELAXED_ONE_STEP : NOTHING_TO_RELAX;
}

// Unlike FinishRelaxationStep, reports a step even if the word has become empty, for example when
// the key figure was its last bit. The next call then finds nothing and ends the relaxation.
int8_t RelaxedOneStep(TChessboard& position) {
  position.m_HeurParams = position.ComputeHeurParams();
  return RELAXED_ONE_STEP;
}

// Tries the rules in a fixed order and returns at the first that applies, so moving a rule changes
// the sequence of passes. The two put-back blocks at the top are the exception: they restore a bit
// and may go on to a real step.
int8_t RelaxWhiteToMove(TChessboard& position, TRelaxationContext& context) {
  TSearchData& data = *position.m_pSearchData;
  TSpecialHeuristics& word = position.m_SpecialHeuristics;
  // Counts from 1 and goes up on each call, whichever rule applies; RelaxInTime uses step - 1 as
  // the index of the stamp.
  const uint8_t step = ++data.m_nRelaxationStep;
  // The blocked-figures rule rested for one pass: it comes back now.
  bool bDLFUPutBack = false;
  // Tells RelaxStrictEdge not to rest the rule again in the same call, which would only repeat the
  // pass just made.
  if (data.m_bDLFUOffForOnePass) {
    data.m_bDLFUOffForOnePass = 0;
    word |= SH_DONTLETFIGUREUNBLOCK;
    bDLFUPutBack = true;
  }
  // Second half of the turn-taking begun in DropKeyWhiteFigure. From edge, key and rule the word
  // goes to edge and rule, then to edge and key, then back to edge and rule.
  if (data.m_bDLFUKeyFigureSwapPending) {
    if (word & SH_DONTLETFIGUREUNBLOCK) {
      Exchange(word, SH_DONTLETFIGUREUNBLOCK, SH_KEYWHITEFIGURE);
      return FinishRelaxationStep(position);
    }
    // This word was already tried two passes ago, so the call does not return here but goes on to
    // weaken something else as well.
    Exchange(word, SH_KEYWHITEFIGURE, SH_DONTLETFIGUREUNBLOCK);
    data.m_bDLFUKeyFigureSwapPending = 0;
  }
  // While the forced-mate bit is set, the other heuristics stay as they are, apart from the
  // put-backs above.
  if (word & SH_FINDFORCEDMATE) return RelaxForcedMate(position, context, step);

  // The heuristics that cut hardest go first.
  for (const TSpecialHeuristics bit :
       {SH_SWEEPINGWHITEROOK, SH_ZUGZWANG, SH_SEASNAKE, SH_ONECOLORPLAYPOSSIBLE, SH_KEEPKINGNEARCORNER}) {
    // One bit per call: the first one found in the list's order goes, and the others wait for
    // later passes.
    if (!(word & bit)) continue;
    Drop(word, bit);
    // The change is made in the context; the overload without arguments carries it over to the
    // problem.
    if (bit == SH_SEASNAKE && data.m_SeaSnakeSquares.m_nCount == 0) context.m_bSafeMode = 1;
    // The mode belongs to the bit and must not outlive it.
    if (bit == SH_ONECOLORPLAYPOSSIBLE) position.m_OneColorPlayMode = 0;
    return FinishRelaxationStep(position);
  }
  // An edge already softened by exceptions, with a king that has flights, skips its mild form and
  // is traded at once for the surrounded assertion.
  if ((word & SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict && data.m_bKeepKingAllowExceptions &&
      data.m_bEdgeKingHasFlights) {
    Exchange(word, SH_KEEPKINGONTHEEDGE, SH_ASSERTBLACKKINGSURROUNDED);
    return FinishRelaxationStep(position);
  }
  // The dynamic pending flag alone is enough to make the list step due, even when the rule's bit
  // is not in the word.
  const bool bListStepDue = data.m_bDLFURemovalEnabled && ((word & SH_DONTLETFIGUREUNBLOCK) || data.m_bDLFUDynamicPending);
  // With three or more mobile black officers the list is relaxed before the diagonal, the key
  // figure and the edge; with fewer it waits until after them.
  if (bListStepDue && data.m_nMobileBlackOfficers >= 3) return RelaxBlockedFiguresList(position);
  if (word & SH_DONTLEAVEMAINDIAGONAL) {
    Drop(word, SH_DONTLEAVEMAINDIAGONAL);
    return FinishRelaxationStep(position);
  }
  if ((word & SH_KEYWHITEFIGURE) && CountWhiteOfficers(position) >= 2 &&
      IsCornerSquare(position.m_BlackKing.Square()) && position.IsBlackKingWalledInByOwnFigures()) {
    DropKeyWhiteFigure(position);
    return FinishRelaxationStep(position);
  }
  // No result comes back only when the black king is off the edge; the strict edge then stays in
  // force while the later rules are tried.
  if ((word & SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict)
    if (const std::optional<int8_t> result = RelaxStrictEdge(position, bDLFUPutBack)) return *result;
  if (bListStepDue) return RelaxBlockedFiguresList(position);
  return RelaxRemainingHeuristics(position);
}

// Does not recompute the parameters; the caller has to finish the step.
void DropKeyWhiteFigure(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  const TSpecialHeuristics word = position.m_SpecialHeuristics;
  // With the strict edge and the blocked figures beside it, the key figure
  // and the blocked-figures rule take turns for two passes.
  if ((word & SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict && (word & SH_DONTLETFIGUREUNBLOCK))
    data.m_bDLFUKeyFigureSwapPending = 1;
  Drop(position.m_SpecialHeuristics, SH_KEYWHITEFIGURE);
}

}  // namespace

// The forced-mate run and the time rule.

namespace {

// The ways to go on, in order: leave the preliminary run, raise the level within its limit, one
// extra level without a white queen, the advice after verification, the time rule, a second cycle,
// and last the loss of the bit.
int8_t RelaxForcedMate(TChessboard& position, TRelaxationContext& context, uint8_t step) {
  TSearchData& data = *position.m_pSearchData;
  // The preliminary run ran with a word of its own, so the whole word is replaced by the stored
  // one and not just stripped of a bit.
  if (data.m_bFFMPreliminary) {
    data.m_bFFMPreliminary = 0;
    position.m_SpecialHeuristics = data.m_nHeuristicsAfterPreliminary;
    return FinishRelaxationStep(position);
  }
  const int limit = data.m_bFFMCycleTwice ? data.m_nFFMCustomRelaxCount : data.m_nFFMRelaxCount;
  // With start level 2 and limit 2, level 2 rises to 3 (difference 0) and 3 to 4 (difference 1);
  // at 4 the difference is 2 and the raising ends. The skip below may carry the level one beyond
  // that.
  if (int(data.m_nFFMLevel) - int(data.m_nFFMStartLevel) < limit) {
    ++data.m_nFFMLevel;
    // A lone queen with an unstoppable pawn needs no "#1+" pass.
    if (data.m_nFFMLevel == FFM_MATE1_PLUS && position.HasLoneQueenUnstoppablePawn()) data.m_nFFMLevel = FFM_MATE2;
    return FinishRelaxationStep(position);
  }
  const bool bWhiteQueen = position.m_aFigureCounts[FC_WHITE_QUEENS] > 0;
  // Allowed even though the limit is used up. It cannot repeat, as the level is then no longer
  // FFM_MATE2.
  if (data.m_nFFMLevel == FFM_MATE2 && !bWhiteQueen &&
      (((position.m_wFlags & F_DEEP_POSITION) && position.m_aFigureCounts[FC_BLACK_QUEENS] > 0) ||
       position.m_nRootMoves <= 21)) {
    data.m_nFFMLevel = FFM_MATE2_PLUS;
    return FinishRelaxationStep(position);
  }
  if (data.m_chVerifyHeuristics > VERIFY_HEURISTICS_NO) {
    const uint8_t flights = CountFlightsWithKingLifted(position);
    const uint16_t advice =
        position.AdviseForcedMate(int16_t(CountMaterialPoints(position.m_aFigureCounts, WHITE)),
                                  int16_t(CountMaterialPoints(position.m_aFigureCounts, BLACK)), flights);
    if (advice != 0) {
      position.ApplyForcedMateAdvice(advice);
      return FinishRelaxationStep(position);
    }
  }
  if (IsTimeRuleApplicable(position))
    if (const std::optional<int8_t> result = RelaxInTime(position, context, step)) return *result;
  // Clearing the flag also switches the limit from m_nFFMCustomRelaxCount to m_nFFMRelaxCount, so
  // the second cycle starts at the same level but may run to a different height.
  if (data.m_bFFMCycleTwice) {
    data.m_bFFMCycleTwice = 0;
    data.m_nFFMLevel = data.m_nFFMStartLevel;
  } else {
    Drop(position.m_SpecialHeuristics, SH_FINDFORCEDMATE);
  }
  return FinishRelaxationStep(position);
}

// Decides from the position alone, without the clock, so machines can differ only in what
// RelaxInTime measures.
bool IsTimeRuleApplicable(TChessboard& position) {
  const auto& counts = position.m_aFigureCounts;
  const int officers = CountWhiteOfficers(position);
  const bool bWhiteQueen = counts[FC_WHITE_QUEENS] > 0;
  if (!(officers >= 3 || (officers == 2 && !bWhiteQueen))) return false;
  const int king = position.m_BlackKing.Square();
  if (IsCornerSquare(king) && officers >= 4 && position.IsWhiteHeavyFigureAtBlackKing() &&
      position.CountWhiteFiguresNearBlackKing() < 2)
    return false;
  // Listed figures beside the black king are taken off Black's material. With 20 points for Black,
  // 9 of them listed, and 12 for White, 11 is less than 12 and the rule is refused. A listed sum
  // of 0 skips the test.
  const int listed = position.SumValueOfListedFiguresNextToSquare(king);
  if (listed != 0 && CountMaterialPoints(counts, BLACK) - listed < CountMaterialPoints(counts, WHITE)) return false;
  // The mate threat is looked for only when White has a queen with a safe move and at least three
  // officers; if a threat is found then, the rule is refused.
  return !bWhiteQueen || officers < 3 || !position.HasWhiteQueenSafeMove() ||
         !position.HasWhiteMoveThreateningMateInOne();
}

// Raises the level beyond its limit as long as little time has passed since the run start. An
// empty result, with word and level unchanged, sends the caller on to the second cycle or to
// dropping the bit.
std::optional<int8_t> RelaxInTime(TChessboard& position, TRelaxationContext& context, uint8_t step) {
  TSearchData& data = *position.m_pSearchData;
  const uint64_t now = (context.m_pClock ? *context.m_pClock : SystemClock()).NowMs();
  // Steps beyond the table are timed from now and dated nowhere.
  uint64_t stepTick = now;
  if (step >= 1 && step <= PASS_END_STAMPS) {
    uint64_t& stamp = context.m_aStepTicks[step - 1];
    // A stamp already set in this run is kept, so a thread that read it reaches the same decision
    // as the thread that set it, however late it arrives.
    if (stamp < context.m_nRunStartTick) stamp = now;
    stepTick = stamp;
  }
  // The subtraction is unsigned and needs a step time not before the run start. An earlier one
  // would wrap to a huge value and be refused.
  const uint64_t calcTime = stepTick - context.m_nRunStartTick;
  // Strictly below the limit: 999 ms is accepted, 1000 ms refused.
  const bool bAccepted = calcTime < TIME_RULE_LIMIT_MS;
  if (calcTime >= TIME_RULE_LOG_FROM_MS && calcTime <= TIME_RULE_LOG_TO_MS)
    WriteProgramLog("Time dependent relaxation near the limit: calcTime=" + std::to_string(calcTime) +
                    " msec.; limit=" + std::to_string(TIME_RULE_LIMIT_MS) + " msec. " +
                    (bAccepted ? "(additional relaxation accepted)" : "(additional relaxation refused)"));
  uint8_t& level = data.m_nFFMLevel;
  if (!bAccepted || level >= FFM_MATE2_PLUS ||
      (level == FFM_CHECK_ONLY && position.m_aFigureCounts[FC_WHITE_QUEENS] > 0))
    return std::nullopt;
  // With the skips below, level 2 or 3 becomes 4, and 4 or 5 becomes 6, where the test above stops
  // any further raise.
  ++level;
  // The "#1" and "#2" levels are passed over: the level after them costs
  // little more.
  if (level == FFM_MATE1) level = FFM_MATE1_PLUS;
  else if (level == FFM_MATE2) level = FFM_MATE2_PLUS;
  position.m_HeurParams = position.ComputeHeurParams();
  // The word still holds the forced-mate bit here, so the answer is RELAXED_IN_TIME, which lets a
  // caller tell a step that hung on the clock from an ordinary one.
  return position.m_SpecialHeuristics ? RELAXED_IN_TIME : NOTHING_TO_RELAX;
}

}  // namespace

// The strict edge.

namespace {

// Softens the strict edge in stages: first exceptions are allowed, possibly with one pass without
// the blocked-figures rule, then the strictness goes and the edge either stays in its mild form or
// gives way to the surrounded assertion.
std::optional<int8_t> RelaxStrictEdge(TChessboard& position, bool bDLFUPutBack) {
  TSearchData& data = *position.m_pSearchData;
  const auto& counts = position.m_aFigureCounts;
  const bool bAlmostStrict = data.m_bKeepKingAllowExceptions;
  if (!bAlmostStrict && CountHeavyFigures(counts, WHITE) == 0 && CountMinorFigures(counts, WHITE) < 4 &&
      CountFlightsWithKingLifted(position) == 0 && !position.HasBlackNonPawnLegalMove() &&
      position.FindSafeWhitePromotion() == NO_SQUARE) {
    data.m_bKeepKingAllowExceptions = 1;
    return RelaxedOneStep(position);
  }
  // The rule is only suspended: the flag makes the next call of RelaxWhiteToMove put it back
  // before anything else.
  if ((position.m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK) && !bDLFUPutBack &&
      position.CanWhiteFigureLeaveDLFUNet()) {
    Drop(position.m_SpecialHeuristics, SH_DONTLETFIGUREUNBLOCK);
    data.m_bDLFUOffForOnePass = 1;
    return RelaxedOneStep(position);
  }
  if (!bAlmostStrict && IsAlmostStrictEdgeEnough(position)) {
    data.m_bKeepKingAllowExceptions = 1;
    return RelaxedOneStep(position);
  }
  const int king = position.m_BlackKing.Square();
  // Must stand before the strictness is cleared, because an empty result promises the caller that
  // nothing was changed.
  if (!IsEdgeSquare(king)) return std::nullopt;
  // From here on the strict form is gone in every branch; what follows only chooses between the
  // mild edge and its replacement.
  data.m_bKeepKingStrict = 0;
  if (data.m_nMobileBlackFigures < 2) return RelaxedOneStep(position);
  if (!(position.m_wFlags & F_QUICK_SEARCH_DEEPER) && CountHeavyFigures(counts, WHITE) == 2 &&
      counts[FC_WHITE_BISHOPS] > 0 &&
      !position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank)) {
    Exchange(position.m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE, SH_ASSERTBLACKKINGSURROUNDED);
    return RelaxedOneStep(position);
  }
  if (!position.PrefersAssertBlackKingSurrounded()) return RelaxedOneStep(position);
  if (!position.IsQueenAndKnightsAgainstEdgeKing()) {
    Exchange(position.m_SpecialHeuristics, SH_KEEPKINGONTHEEDGE, SH_ASSERTBLACKKINGSURROUNDED);
    return RelaxedOneStep(position);
  }
  // The mild edge gets its own pass first. The flag makes DropEdgeHeuristic put the surrounded
  // assertion in its place later.
  data.m_bEdgeToSurroundedOnDrop = 1;
  data.m_bEdgeInclCorner = IsBlackKingAtOccupiedCorner(position);
  return RelaxedOneStep(position);
}

bool IsBlackKingAtOccupiedCorner(const TChessboard& position) {
  const int king = position.m_BlackKing.Square();
  if (IsCornerSquare(king)) return true;
  const int file = FileOf(king), rank = RankOf(king);
  // On the edge one distance is 0, so a maximum of 1 means the square next to a corner. A king on
  // g8 has file distance 1 and rank distance 0, and the corner looked at is h8.
  if (!IsEdgeSquare(king) || std::max(g_abEdgeDistance[file], g_abEdgeDistance[rank]) != 1) return false;
  const int corner = MakeSquare(file < 4 ? 0 : 7, rank < 4 ? 0 : 7);
  return IsBlack(position.m_Board[corner]);
}

// Any one of several patterns of a tightly held black king is enough. A yes keeps the edge strict
// for another pass with exceptions allowed, instead of turning it mild at once.
bool IsAlmostStrictEdgeEnough(TChessboard& position) {
  const auto& counts = position.m_aFigureCounts;
  const int king = position.m_BlackKing.Square();
  const int officers = CountWhiteOfficers(position), blackOfficers = CountBlackOfficers(position);
  const bool bLoneQueen = counts[FC_WHITE_QUEENS] == 1 && officers == 1;
  const int neighbours = TChessboard::CountSquareNeighbours(king),
            blackNeighbours = position.CountBlackFiguresNextToBlackKing();
  if (bLoneQueen && blackOfficers >= 2 && KingDistance(position) == 2 && IsEdgeSquare(king) &&
      position.HasBlackKingFlightSquareFrom(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank) &&
      !position.HasBlackKingTwoStepEscape())
    return true;
  // All neighbour squares but one are filled by Black's own figures: for a king on the edge
  // outside the corners, four of five.
  if (blackNeighbours == neighbours - 1) return true;
  // Is -1 without a white queen, so each later use needs its own guard.
  const int queen = position.FindFirstFigure(WHITE_QUEEN);
  if (queen >= 0 && position.CountWhiteNonPawnFiguresControllingBlackKingZone<King>() >= 2 &&
      position.CountSafeMovesOfWhiteFigure(queen) >= 2)
    return true;
  // Two open neighbour squares are accepted only with fewer than four officers on the board, both
  // sides together; the test further down accepts them under stricter conditions on Black's
  // mobility.
  if (officers + blackOfficers < 4 && blackNeighbours == neighbours - 2) return true;
  if (IsLoneBlackRookBesideKingAgainstQueen(position, queen)) return true;
  if (blackNeighbours == neighbours - 2 && CountFlightsWithKingLifted(position) == 0 &&
      position.CountMovableBlackNonPawns() <= 1 && position.CountBlackFiguresAbleToMove() <= 2 &&
      position.IsWhiteRookBesideBlackKing())
    return true;
  return IsEdgeSquare(king) && CountFlightsWithKingLifted(position) == 0 && counts[FC_WHITE_ROOKS] == 2 &&
         counts[FC_WHITE_QUEENS] + CountMinorFigures(counts, WHITE) >= 1 &&
         position.IsWhiteHeavyFigureNearBlackKing() && position.CountBlackFiguresInBlackKingBox() >= 7 &&
         !position.HasBlackMobileFigure();
}

bool IsLoneBlackRookBesideKingAgainstQueen(TChessboard& position, int queen) {
  TSquareSet mobile{};
  // Exactly one mobile figure is required, which also guarantees that the first entry of the set
  // is filled.
  if (position.CollectMobileBlackFigures(&mobile) != 1) return false;
  const int rook = mobile.m_aSquares[0];
  // The queen count has to be tested before the last call, because without a white queen the
  // square passed in is -1.
  return position.m_Board[rook] == BLACK_ROOK && SquareDistance(rook, position.m_BlackKing.Square()) == 1 &&
         position.m_aFigureCounts[FC_WHITE_QUEENS] == 1 && position.CountMovableWhiteFigures(0) < 3 &&
         position.HasWhiteFigureSafeMoveEntry(queen);
}

}  // namespace

// Searches from square 0 upwards, so with several such figures the lowest square wins; -1 when
// there is none.
int TChessboard::FindFirstFigure(TFigureCode figure) const {
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == figure) return square;
  return -1;
}

// The last heuristics, the edge drop and the list of blocked figures.

namespace {

// Takes one branch per call. The surrounded assertion and the extended edge each need two calls
// when strict, one to turn mild and one to go.
int8_t RelaxRemainingHeuristics(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  TSpecialHeuristics& word = position.m_SpecialHeuristics;
  if (word & SH_KEYWHITEFIGURE) {
    DropKeyWhiteFigure(position);
    return RelaxedOneStep(position);
  }
  if (data.m_bRelaxQueenCheckTwiceFirst && (word & SH_DONTLETBLACKQUEENCHECKTWICE)) {
    Drop(word, SH_DONTLETBLACKQUEENCHECKTWICE);
    return FinishRelaxationStep(position);
  }
  if (data.m_bRelaxPromotedQueenFirst && (word & SH_DONTLETPROMOTEDQUEENMOVE)) {
    Drop(word, SH_DONTLETPROMOTEDQUEENMOVE);
    return FinishRelaxationStep(position);
  }
  // Setting this flag is a step of its own: the word stays the same, and the flag prevents a
  // second visit.
  if (data.m_nDLFUSquares > 0 && !data.m_bDLFUEff) {
    data.m_bDLFUEff = 1;
    return RelaxedOneStep(position);
  }
  if (word & SH_SINGLEQUEENMATE) {
    Drop(word, SH_SINGLEQUEENMATE);
  } else if ((word & SH_DONTLOSEANYFIGURES) && position.MayDropDontLoseAnyFigures()) {
    // Goes before the surrounded assertion if the position permits it, otherwise only after that
    // assertion has gone.
    Drop(word, SH_DONTLOSEANYFIGURES);
  } else if (word & SH_ASSERTBLACKKINGSURROUNDED) {
    if (data.m_bAssertBKSStrict) data.m_bAssertBKSStrict = 0;
    else Drop(word, SH_ASSERTBLACKKINGSURROUNDED);
  } else if (word & SH_DONTLOSEANYFIGURES) {
    Drop(word, SH_DONTLOSEANYFIGURES);
  } else if (word & SH_KEEPKINGONTHEEDGE) {
    return DropEdgeHeuristic(position);
  } else if ((!(word & SH_DONTLETFIGUREUNBLOCK) && !data.m_bDLFUDynamicPending) ||
             ((word & SH_KEEPKINGWITHINEXTEDGE) && position.IsBlackKingStuckWithoutOfficerMove())) {
    RelaxExtendedEdgeOrLastBits(position);
  } else if (!position.KeepOnlyHeavyDLFUFigures()) {
    // A shortened list is already a weaker rule and deserves its pass; the rule itself goes only
    // when the list cannot be shortened this way.
    DropBlockedFiguresRule(position);
  }
  return FinishRelaxationStep(position);
}

void RelaxExtendedEdgeOrLastBits(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  TSpecialHeuristics& word = position.m_SpecialHeuristics;
  if (word & SH_KEEPKINGWITHINEXTEDGE) {
    if (data.m_bExtEdgeStrict) {
      data.m_bExtEdgeStrict = 0;
      return;
    }
    Drop(word, SH_KEEPKINGWITHINEXTEDGE);
    // The bit is dropped first, then a king with fewer than two flights gets the surrounded
    // assertion in exchange, so the pass is still pruned.
    if (CountFlightsWithKingLifted(position) < 2 || position.IsQueenAgainstPawnWallPattern())
      word |= SH_ASSERTBLACKKINGSURROUNDED;
    return;
  }
  for (const TSpecialHeuristics bit :
       {SH_DONTLETBLACKQUEENCHECKTWICE, SH_SKIPWORSTWHITEMOVES, SH_SAVEQUEENROOK, SH_AREKINGSNEAR}) {
    if (word & bit) {
      Drop(word, bit);
      return;
    }
  }
  // Only bits no step takes by name are left: they go together.
  word = 0;
}

// The dynamic flags go with the bit: a pending flag left behind would keep the list step due for a
// rule that no longer exists.
void DropBlockedFiguresRule(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  Drop(position.m_SpecialHeuristics, SH_DONTLETFIGUREUNBLOCK);
  data.m_bDLFUDynamic = 0;
  data.m_bDLFUDynamicPending = 0;
}

int8_t RelaxBlockedFiguresList(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  // False means that no recorded square was on the list or that the list is now empty; in both
  // cases the rule has nothing more to give.
  if (!position.RemoveRecordedDLFUSquares()) {
    DropBlockedFiguresRule(position);
    if (data.m_bHeuristicsFallback) data.m_bDLFUDroppedInVariantB = 1;
  }
  return FinishRelaxationStep(position);
}

// Removes the edge and chooses a successor from the material, the king's distance to the edge and
// its flights: the extended edge, the surrounded assertion, or neither.
int8_t DropEdgeHeuristic(TChessboard& position) {
  TSearchData& data = *position.m_pSearchData;
  TSpecialHeuristics& word = position.m_SpecialHeuristics;
  const auto& counts = position.m_aFigureCounts;
  Drop(word, SH_KEEPKINGONTHEEDGE);
  if (data.m_bEdgeToSurroundedOnDrop) {
    word |= SH_ASSERTBLACKKINGSURROUNDED;
    return RelaxedOneStep(position);
  }
  const int king = position.m_BlackKing.Square();
  const int edge = EdgeDistance(king);
  const int officers = CountWhiteOfficers(position);
  const bool bHeavy = CountHeavyFigures(counts, WHITE) > 0;
  const bool bSelectedForEdge = position.m_wFlags & F_QUICK_SEARCH_DEEPER;
  const uint8_t flights = CountFlightsWithKingLifted(position);
  // Without white officers only the pawns can hold the king: it needs at most one flight and at
  // least five white pawns in the box, otherwise the edge goes without a successor.
  if (edge == 0 && officers == 0 && !position.IsWhitePawnPromotionUnstoppable2()) {
    // White's pawns alone: a king hemmed in by them stays surrounded.
    if (flights >= 2 || position.CountWhitePawnsInBlackKingBox(2) < 5) return FinishRelaxationStep(position);
    word |= SH_ASSERTBLACKKINGSURROUNDED;
    return RelaxedOneStep(position);
  }
  if (edge < 2) {
    // With queens and rooks on both sides, a position flagged F_QUICK_SEARCH_DEEPER does not get
    // the extended edge here.
    const bool bHeavyAgainstHeavy = counts[FC_WHITE_QUEENS] && counts[FC_WHITE_ROOKS] && counts[FC_BLACK_QUEENS] &&
                                    counts[FC_BLACK_ROOKS];
    const bool bExtEdge = bSelectedForEdge
                              ? (bHeavy || position.IsWhitePawnPromotionUnstoppable()) && !bHeavyAgainstHeavy
                              : position.CanKeepBlackKingWithinExtEdge();
    if (bExtEdge) AddExtendedEdge(position);
  }
  if (!(word & SH_KEEPKINGWITHINEXTEDGE) && officers >= 2 && flights < 3 && CountFiguresBesidesKings(counts) >= 3) {
    const int knights = counts[FC_WHITE_KNIGHTS];
    // Bishop and knight, or two bishops, need the kings closer than 3; two knights need at least
    // one white pawn instead, whatever the distance.
    const bool bTwoMinors = officers == 2 && !bHeavy;
    if (officers >= 3 || bHeavy ||
        (bTwoMinors && ((KingDistance(position) < 3 && knights != 2) || (knights == 2 && counts[FC_WHITE_PAWNS] > 0))))
      word |= SH_ASSERTBLACKKINGSURROUNDED;
  }
  // A flagged position near the edge that got no surrounded assertion above receives the extended
  // edge after all, even if the heavy figures ruled it out before.
  if (bSelectedForEdge && edge < 2 && !(word & SH_ASSERTBLACKKINGSURROUNDED)) AddExtendedEdge(position);
  if (!(word & SH_KEEPKINGWITHINEXTEDGE) && flights < 2) word |= SH_ASSERTBLACKKINGSURROUNDED;
  return FinishRelaxationStep(position);
}

// The bit is set whether or not the corner can be marked; MarkCornerForExtEdge only adds the
// corner flag.
void AddExtendedEdge(TChessboard& position) {
  position.m_SpecialHeuristics |= SH_KEEPKINGWITHINEXTEDGE;
  position.MarkCornerForExtEdge();
}

}  // namespace

// Takes the squares recorded for removal off the list. True only if something went and something
// is left, that is, if the shorter list is worth a pass.
bool TChessboard::RemoveRecordedDLFUSquares() {
  TSearchData& data = *m_pSearchData;
  bool bRemoved = false;
  for (int i = 0; i < data.m_aDLFURemovalSquares.m_nCount; ++i) {
    TSquare* const end = data.m_aDLFUSquares + data.m_nDLFUSquares;
    TSquare* const found = std::find(data.m_aDLFUSquares, end, data.m_aDLFURemovalSquares.m_aSquares[i]);
    if (found == end) continue;
    // Saved before the first removal only, so it holds the length from before the whole step.
    if (!bRemoved) data.m_nDLFUSquaresSaved = data.m_nDLFUSquares;
    // The origin of each entry stays beside its square.
    const ptrdiff_t index = found - data.m_aDLFUSquares, last = end - 1 - data.m_aDLFUSquares;
    // The last entry fills the gap: removing the first of three leaves the third in its place and
    // a count of 2. The order of the list is not kept.
    data.m_aDLFUSquares[index] = data.m_aDLFUSquares[last];
    data.m_aDLFUOriginSquares[index] = data.m_aDLFUOriginSquares[last];
    --data.m_nDLFUSquares;
    bRemoved = true;
  }
  // Without new records the next call removes nothing and returns false, which leads to the rule
  // being dropped.
  data.m_aDLFURemovalSquares.Clear();
  return bRemoved && data.m_nDLFUSquares > 0;
}

// Shortens the list by its bishops and knights, but only if a black queen is on it too. Once it
// has succeeded no minor figure is left, so a repeat on the same list returns false.
bool TChessboard::KeepOnlyHeavyDLFUFigures() {
  TSearchData& data = *m_pSearchData;
  if (data.m_nDLFUSquares <= 1 || (m_pProblem && m_pProblem->m_bAuxMateSearch)) return false;
  TSquare listed[8];
  const int count = std::min<int>(data.m_nDLFUSquares, 8);
  std::copy(data.m_aDLFUSquares, data.m_aDLFUSquares + count, listed);
  // Sorted by square, so the kept figures come out in rising order whatever order the list had.
  std::sort(listed, listed + count);
  TSquare kept[8];
  int keptCount = 0;
  bool bMinorLeftOut = false, bQueenListed = false;
  for (int i = 0; i < count; ++i) {
    const TFigureCode figure = m_Board[listed[i]];
    bQueenListed |= figure == BLACK_QUEEN;
    // Everything but bishops and knights is kept, so pawns stay along with rooks and queens.
    if (figure == BLACK_BISHOP || figure == BLACK_KNIGHT) bMinorLeftOut = true;
    else kept[keptCount++] = listed[i];
  }
  // Both lists are still untouched here, so the caller can drop the rule from a consistent state.
  if (!bQueenListed || !bMinorLeftOut) return false;
  // A listed queen is what the rule is for: the minor figures may go free.
  data.m_nDLFUSquaresSaved = data.m_nDLFUSquares;
  data.m_nDLFUSquares = uint8_t(keptCount);
  // The two copies mark their unused places differently: 0 in the search data, where the count
  // sets the end, and 0xFF in the position. Both must be rewritten together.
  for (int i = 0; i < 8; ++i) {
    data.m_aDLFUSquares[i] = i < keptCount ? kept[i] : 0;
    m_aDLFUSquares[i] = i < keptCount ? kept[i] : 0xFF;
  }
  data.m_nDLFUListChanges = 0;
  return true;
}

// Sets the corner flag if the three squares leading from the king's quarter to the centre are
// closed. It never clears the flag.
bool TChessboard::MarkCornerForExtEdge() {
  const int file = m_BlackKing.m_File, rank = m_BlackKing.m_Rank;
  // On the d and e files and on the fourth rank no corner is chosen; the fifth rank counts as
  // north.
  if (file == 3 || file == 4 || rank == 3) return false;
  const bool bWest = file < 3, bSouth = rank < 3;
  const int innerFile = bWest ? 3 : 4, outerFile = bWest ? 2 : 5;
  const int innerRank = bSouth ? 2 : 5;
  // For a king in the south-west these are d3, c4 and d4; in the north-east e6, f5 and e5.
  const int squares[3] = {MakeSquare(innerFile, innerRank), MakeSquare(outerFile, bSouth ? 3 : 4),
                          MakeSquare(innerFile, bSouth ? 3 : 4)};
  for (const int square : squares)
    if (!IsCornerGateSquareClosed(*this, square)) return false;
  m_pSearchData->m_bEdgeInclCorner = 1;
  return true;
}

namespace {

// A square is closed when an unpinned white pawn attacks it or when it holds a black pawn locked
// against a white one.
bool IsCornerGateSquareClosed(const TChessboard& position, int square) {
  const int file = FileOf(square), rank = RankOf(square);
  if (position.IsSquareAttackedByUnpinnedWhitePawn(file, rank)) return true;
  // Eight less is the square one rank lower; the gate squares lie on the third to sixth ranks, so
  // it is always on the board.
  if (position.m_Board[square] != BLACK_PAWN || position.m_Board[square - 8] != WHITE_PAWN) return false;
  const auto isWhiteAt = [&](int f, int r) { return IsOnBoard(f, r) && IsWhite(position.m_Board[MakeSquare(f, r)]); };
  const auto isBlackAt = [&](int f, int r) { return IsOnBoard(f, r) && IsBlack(position.m_Board[MakeSquare(f, r)]); };
  // The pair stays locked only if neither pawn can capture: no white figure diagonally below for
  // the black pawn, and no black figure beside it for the white pawn.
  return !isWhiteAt(file - 1, rank - 1) && !isWhiteAt(file + 1, rank - 1) && !isBlackAt(file - 1, rank) &&
         !isBlackAt(file + 1, rank);
}

}  // namespace

// The relaxation log.

void TChessboard::LogTryRelaxSpecialHeuristics(bool bBefore) const {
  // Tested first, so that with the log switched off no text is built.
  if (!g_bTryRelaxSpecialHeuristicsLog) return;
  // BEFORE and AFTER are padded to the same width, so the columns after them line up.
  const std::string line = LocalTimeText(SystemWallClock().NowSeconds()) + (bBefore ? " BEFORE" : " AFTER ") +
                           " th=" + std::to_string(int(m_pSearchData->m_shWorkerId)) + " " +
                           GetSpecialHeuristicsText(false) + "\n";
  std::lock_guard<std::mutex> lock(g_csRelaxLog);
  AppendToFile(g_wsRelaxationLogPath, line);
}
