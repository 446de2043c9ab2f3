/*
 * Decides whether a white node gets a scheduler and turns its jobs' results into steps for the
 * node's move loop. Begin gathers the facts, waits until the thread may run, then creates and
 * registers the scheduler. Submit, Next and Drain each return one TJobStep and share m_Mode, which
 * tells Next whether to go on collecting, finish the king walk or move on. Submit uses the node
 * and the scheduler unchecked, so it needs a Begin that returned Active; RetireMove, Drain and End
 * also work without a scheduler.
 */
#include "search/threads/scheduler/node_scheduler.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "search/nodes/node_control.h"
#include "search/threads/scheduler/scheduler.h"

namespace {

constexpr uint32_t WAIT_TO_GO_ON_MS = 10;

// SH_KEEPKINGONTHEEDGE held strictly, with its exceptions, against at most
// one white officer: the node then judges as exactly as in the final pass.
bool IsEdgeHeldAgainstOneOfficer(const TChessboard& node) {
  const TSearchData& data = *node.m_pSearchData;
  return (node.m_SpecialHeuristics & SH_KEEPKINGONTHEEDGE) && data.m_bKeepKingStrict &&
         data.m_bKeepKingAllowExceptions && CountWhiteOfficers(node) <= 1;
}

// Waits out a pause or a suspension of the thread; false when the node is
// to end: the thread is cancelled or stopped, or a redirect aims above it.
bool WaitUntilThreadMayGoOn(const TChessboard& node) {
  const TSearchData& data = *node.m_pSearchData;
  const TProblem& problem = *node.m_pProblem;
  for (;;) {
    // State 0 runs, 1 is suspended and anything higher is cancelled, so this test comes before any
    // sleep.
    if (data.m_nSchedulerState > 1) return false;
    const TSolvingState state = problem.GetSolvingState();
    const bool bMeant = state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == data.m_shWorkerId;
    if (bMeant && state.m_nState == SOLVING_STOP && IsStopMeantForThread(node)) return false;
    // With a redirect to 21 plies, a node with 17 left ends, while one with 21 or 23 goes on.
    if (bMeant && state.m_nState == SOLVING_REDIRECT && problem.m_shRedirectMoves > node.m_nMoves) return false;
    if (data.m_nSchedulerState == 0 && !(bMeant && state.m_nState == SOLVING_PAUSE)) return true;
    SleepMs(WAIT_TO_GO_ON_MS);
  }
}

}  // namespace

TSchedulerFacts CollectSchedulerFacts(const TChessboard& node, uint8_t leadCount) {
  const TProblem& problem = *node.m_pProblem;
  const TSearchData& data = *node.m_pSearchData;
  const bool bSingleQueen = (node.m_SpecialHeuristics & SH_SINGLEQUEENMATE) && node.m_nPass < EXACT_PASS &&
                            !problem.m_bSafeMode && !IsEdgeHeldAgainstOneOfficer(node);
  // The values fill TSchedulerFacts by position. Keep them in the order of its fields, as two
  // swapped flags would still compile.
  return {problem.m_nSchedulerLevels,
          problem.m_nMultithreadingLevels,
          problem.m_bCustomScheduler != 0,
          node.m_nMoves,
          node.m_nRootMoves,
          (node.m_wFlags & F_QUICK_SEARCH_DEEPER) != 0,
          leadCount,
          CountWhiteOfficers(node),
          data.m_nProbeNesting,
          problem.m_bKingWalkPattern != 0,
          data.m_chPinningQueenSquare >= 0,
          bSingleQueen,
          data.m_pHelpedNodes != nullptr};
}

TSchedulerForm DecideScheduler(const TSchedulerFacts& facts) {
  const int levels = facts.m_nSchedulerLevels;
  if (levels == 0 || levels > MAX_SCHEDULER_LEVELS) return TSchedulerForm::None;
  const int m = facts.m_nMoves;
  if (m < 15 || (m < 17 && facts.m_bQuickSearchDeeper)) return TSchedulerForm::None;
  if (facts.m_nProbeNesting || facts.m_bKingWalk || facts.m_bPinningQueen || facts.m_bSingleQueenUnsettled ||
      facts.m_bHelpedRun)
    return TSchedulerForm::None;
  // Plies already played from the root. With plain = 2 and levels = 3, up to 2 gives no scheduler,
  // 3 to 8 the normal form, and from 9 on only the deep form is possible. The middle range must
  // agree with IsWithinSchedulerLevels in scheduler.cpp.
  const int below = int(facts.m_nRootMoves) - m;
  const int plain = facts.m_nMultithreadingLevels;
  if (below <= 2 * plain - 2) return TSchedulerForm::None;
  if (below <= 2 * (plain + levels) - 2) return TSchedulerForm::Normal;
  if (facts.m_bCustomScheduler && facts.m_nLeadCount > 1 && facts.m_nWhiteOfficers > 1) return TSchedulerForm::Deep;
  return TSchedulerForm::None;
}

TNodeScheduler::TStart TNodeScheduler::Begin(TChessboard& node, uint8_t leadCount, const TSchedulerServices& services) {
  // An earlier scheduler must go first: its destructor cancels its jobs and takes the map lock of
  // its node's thread, which is also taken below.
  End();
  const TSchedulerForm form = DecideScheduler(CollectSchedulerFacts(node, leadCount));
  if (form == TSchedulerForm::None) return TStart::NoScheduler;
  if (!WaitUntilThreadMayGoOn(node)) return TStart::ReturnZero;
  TSearchData& data = *node.m_pSearchData;
  // White nodes have an odd number of plies left, so the key equals m_nMoves; an even 16 would
  // become 17.
  const uint16_t key = uint16_t(node.m_nMoves | 1);
  TScheduler* parent;
  {
    std::lock_guard lock(data.m_csSchedulerJobs);
    // Tested again under the lock, since a stop or cancellation may have come after the wait
    // ended.
    if (data.m_nSchedulerState > 1 || IsStopMeantForThread(node)) return TStart::ReturnZero;
    if (data.m_mapSchedulerJobs.size() >= MAX_THREAD_SCHEDULERS) return TStart::NoScheduler;
    // The topmost band has no scheduler above it; deeper nodes nest in the
    // nearest scheduler above them in this thread (a job's thread knows the
    // schedulers of the threads it was cloned from).
    const bool bTopmost = node.m_nMoves == node.m_nRootMoves - 2 * node.m_pProblem->m_nMultithreadingLevels;
    parent = bTopmost ? nullptr : data.FindSchedulerJobAbove(node.m_nMoves);
  }
  const std::optional<uint8_t> deepLeadCount =
      form == TSchedulerForm::Deep ? std::optional<uint8_t>(leadCount) : std::nullopt;
  std::unique_ptr<TScheduler> scheduler = TScheduler::Create(node, parent, leadCount, deepLeadCount, services);
  if (!scheduler) return TStart::NoScheduler;
  {
    std::lock_guard lock(data.m_csSchedulerJobs);
    try {
      data.m_mapSchedulerJobs[key] = scheduler.get();
    } catch (const std::bad_alloc&) {
      // On this return the lock guard is destroyed before the scheduler, whose destructor takes
      // the same lock. It finds no entry of its own in the map and erases none.
      return TStart::NoScheduler;
    }
  }
  m_pScheduler = std::move(scheduler);
  m_pNode = &node;
  m_Mode = TMode::Done;
  m_bRetryPending = false;
  m_bKingWalkJobDone = false;
  return TStart::Active;
}

void TNodeScheduler::End() { m_pScheduler.reset(); }

void TNodeScheduler::RetireMove(uint8_t index) {
  if (IsActive()) m_pScheduler->RetireSlot(index);
}

TJobStep TNodeScheduler::Submit(TChessboard& child, uint8_t index, uint8_t count, TJobSearch search) {
  TSearchData& data = *m_pNode->m_pSearchData;
  const uint16_t m = m_pNode->m_nMoves;
  data.m_aCurMoveIndex2[m] = index;
  // Read before the new job exists: with slot 1 still live while move 4 is submitted,
  // m_aCurMoveIndex gets 1 and m_aCurMoveIndex2 gets 4.
  const int live = m_pScheduler->FirstLiveSlot();
  data.m_aCurMoveIndex[m] = live >= 0 ? uint8_t(live) : index;
  m_bMoreMoves = index + 1 < count;
  bool bCapReached = false;
  // With SUBMIT_RETRIES = 3 a move gets four attempts before SubmitFailed decides. The temp
  // register is called on only when the job cap was not the cause, because the cap depends on the
  // number of running jobs.
  for (int retries = 0; !m_pScheduler->SubmitJob(child, index, count, bCapReached, search); ++retries) {
    if (m_pScheduler->IsStopRequested()) return {TJobStep::TKind::ReturnZero};
    if (retries == SUBMIT_RETRIES) return SubmitFailed(index);
    if (!bCapReached) m_pNode->m_pProblem->m_tempRegister.EmptySomeDataWhenRegisterFull(true);
  }
  const int8_t result = m_pScheduler->WaitForSlot(index);
  // Begin refuses a scheduler once this flag is set, so finding it here means it was set after
  // that test, for instance while job 0 ran.
  if (index == 0 && m_pNode->m_pProblem->m_bKingWalkPattern) {
    // The king walk is searched without jobs: job 0 is seen to its end,
    // the other moves are searched directly.
    m_Mode = TMode::KingWalk;
    if (result == RESULT_NO_VERDICT) return WaitForKingWalkJob();
    m_bKingWalkJobDone = true;
    return Reply(0, result);
  }
  if (result == RESULT_NO_VERDICT && m_pScheduler->TakeAbandonedSlot(index)) {
    m_Mode = TMode::Done;
    return {.m_Kind = TJobStep::TKind::SearchAgain, .m_nMoveIndex = index};
  }
  // Jobs of earlier moves may still be unfinished; they stay with the scheduler until a later
  // Collect or Drain.
  if (result != RESULT_NO_VERDICT) {
    m_Mode = TMode::Done;
    return Reply(index, result);
  }
  // The job has no verdict yet and was not given up, so it keeps its slot and Collect picks what
  // to wait for next.
  m_Mode = TMode::Collect;
  return Collect();
}

// With no job running the node searches the move itself; otherwise the
// jobs are collected first and the move is submitted again.
TJobStep TNodeScheduler::SubmitFailed(uint8_t index) {
  if (m_pScheduler->CountRunningJobs() == 0) return {.m_Kind = TJobStep::TKind::SearchDirectly, .m_nMoveIndex = index};
  // While this is set, Collect tells ChooseNextSlot that no more moves come, and answers RetryMove
  // instead of NextMove once no slot is left to choose.
  m_bRetryPending = true;
  m_Mode = TMode::Collect;
  return Collect();
}

TJobStep TNodeScheduler::Next() {
  switch (m_Mode) {
    case TMode::Collect:
      return Collect();
    case TMode::KingWalk:
      if (!m_bKingWalkJobDone) return WaitForKingWalkJob();
      // Job 0 has been answered, so the scheduler goes and IsActive turns false for the remaining
      // moves.
      End();
      return {TJobStep::TKind::NextMove};
    case TMode::Done:
      break;
  }
  return {TJobStep::TKind::NextMove};
}

TJobStep TNodeScheduler::Drain() {
  if (!IsActive()) return {TJobStep::TKind::NextMove};
  m_bMoreMoves = false;
  m_Mode = TMode::Collect;
  return Collect();
}

bool TNodeScheduler::IsEnded() const {
  return m_pNode->m_pSearchData->m_nSchedulerState > 1 || IsStopMeantForThread(*m_pNode);
}

TJobStep TNodeScheduler::Collect() {
  for (;;) {
    const int slot = m_pScheduler->ChooseNextSlot(m_bMoreMoves && !m_bRetryPending);
    if (slot < 0) {
      m_Mode = TMode::Done;
      if (!m_bRetryPending) return {TJobStep::TKind::NextMove};
      m_bRetryPending = false;
      return {TJobStep::TKind::RetryMove};
    }
    const int8_t result = m_pScheduler->WaitForSlot(uint8_t(slot));
    // Comes before the result is read: a cancelled job's search returns 0, which must not pass for
    // a verdict.
    if (IsEnded()) return {TJobStep::TKind::ReturnZero};
    // RunJob stores the slot plus one, so 0 means no mate: a mate in slot 4 is kept as 5 and
    // answered as move 4, even if the wait was for slot 2.
    if (const uint8_t mateSlot = m_pScheduler->GetMateSlot())
      return Reply(result == RESULT_MATE ? uint8_t(slot) : uint8_t(mateSlot - 1), RESULT_MATE);
    if (result == RESULT_NO_VERDICT && m_pScheduler->TakeAbandonedSlot(uint8_t(slot)))
      return {.m_Kind = TJobStep::TKind::SearchAgain, .m_nMoveIndex = uint8_t(slot)};
    // A plain no-mate gets no reply here; the loop just asks for the next slot.
    if (result != RESULT_NO_MATE && result != RESULT_NO_VERDICT) return Reply(uint8_t(slot), result);
  }
}

TJobStep TNodeScheduler::WaitForKingWalkJob() {
  for (;;) {
    const int8_t result = m_pScheduler->WaitForSlot(0);
    if (IsEnded()) return {TJobStep::TKind::ReturnZero};
    const bool bAbandoned = result == RESULT_NO_VERDICT && m_pScheduler->TakeAbandonedSlot(0);
    // The wait ended without a verdict and the job was not given up, so slot 0 is waited for
    // again.
    if (result == RESULT_NO_VERDICT && !bAbandoned) continue;
    m_bKingWalkJobDone = true;
    if (bAbandoned) return {.m_Kind = TJobStep::TKind::SearchAgain, .m_nMoveIndex = 0};
    return Reply(0, result);
  }
}

// A repetition code carries the job's ply bound up to the node's child
// entry, where the node reads it as from its own black node, which sets the
// entry afresh.
TJobStep TNodeScheduler::Reply(uint8_t slot, int8_t result) {
  // RunJob kept the bound as unsigned 16 bits; the cast restores the sign, so -3, held as 65533,
  // is written back as -3.
  if (IsRepetitionCode(result))
    m_pNode->m_pSearchData->m_ashPlyValue[m_pNode->m_nMoves - 1] = int16_t(m_pScheduler->GetSlotPlyValue(slot));
  return {TJobStep::TKind::Reply, result, slot};
}
