// The scheduler of black-to-move jobs: creating and ending a scheduler,
// handing out and cancelling its jobs, the work of a job on its job thread,
// the suspension and resumption of jobs, and the process-wide state of all
// schedulers.

#include "search/threads/scheduler/scheduler.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <mutex>
#include <new>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "search/current_line.h"
#include "search/threads/worker_ids.h"

namespace {

constexpr int ADD_CHILD_TRIES = 100;

bool IsWithinSchedulerLevels(uint16_t rootPlies, uint16_t nodeMoves, int levels, int schedulerLevels) {
  const int distance = int(rootPlies) - int(nodeMoves);
  return 2 * levels - 2 < distance && distance <= 2 * (levels + schedulerLevels) - 2;
}

}  // namespace

TSchedulerServices DefaultSchedulerServices() { return {&SystemClock(), &g_SchedulerThreadPool}; }

std::unique_ptr<TScheduler> TScheduler::Create(TChessboard& node, TScheduler* parent, uint8_t leadCount,
                                               std::optional<uint8_t> deepLeadCount,
                                               const TSchedulerServices& services) {
  std::unique_ptr<TScheduler> scheduler(new (std::nothrow)
                                            TScheduler(node, parent, leadCount, deepLeadCount, services));
  if (!scheduler) return nullptr;
  if (parent && !parent->AddChild(*scheduler)) return nullptr;
  return scheduler;
}

TScheduler::TScheduler(TChessboard& node, TScheduler* parent, uint8_t leadCount, std::optional<uint8_t> deepLeadCount,
                       const TSchedulerServices& services)
    : m_pNodeChessboard(&node),
      m_pParent(parent),
      m_Services(services),
      m_nNodeMoves(node.m_nMoves),
      m_nRootPlies(node.m_nRootMoves),
      m_nSchedulerLevels(node.m_pProblem->m_nSchedulerLevels),
      m_nMultithreadingLevels(node.m_pProblem->m_nMultithreadingLevels),
      m_nLeadCount(leadCount),
      m_nDeepLeadCount(deepLeadCount.value_or(0)),
      m_bWithinSchedulerLevels(deepLeadCount || IsWithinSchedulerLevels(m_nRootPlies, m_nNodeMoves,
                                                                        m_nMultithreadingLevels, m_nSchedulerLevels)),
      m_nLevel(SchedulerLevelOf(m_nRootPlies, m_nMultithreadingLevels, m_nNodeMoves)),
      m_TickRings(TSchedulerTickRings::Fresh(services.m_pClock->NowMs())) {
  for (int slot = 0; slot < SLOTS; ++slot) {
    m_aSlots[slot].m_pScheduler = this;
    m_aSlots[slot].m_nIndex = uint8_t(slot);
  }
}

// Jobs are cancelled and run to their end before anything they use goes:
// their records, their job threads, and this scheduler as their parent's
// child.
TScheduler::~TScheduler() {
  m_bStop = true;
  {
    TSearchData& node = NodeThread();
    std::lock_guard lock(node.m_csSchedulerJobs);
    const auto entry = node.m_mapSchedulerJobs.find(MapKey());
    if (entry != node.m_mapSchedulerJobs.end() && entry->second == this) node.m_mapSchedulerJobs.erase(entry);
  }
  if (m_pParent) m_pParent->RemoveChild(*this);
  CancelJobs();
  TSearchData* shown = NodeThread().m_bChained ? nullptr : &NodeThread();
  const TSchedulerDisplayHook hook = g_pfnSchedulerDisplayHook.load();
  for (TSlot& slot : m_aSlots) {
    m_Services.m_pPool->ParkThread(std::move(slot.m_pThread));
    if (slot.m_pJobRecord && hook) hook(&JobThread(slot), shown);
    NodeThread().m_bWonStop |= slot.m_bWonStop.load();
  }
}

TSearchData& TScheduler::NodeThread() const { return *m_pNodeChessboard->m_pSearchData; }

TSearchData& TScheduler::JobThread(const TSlot& slot) { return *slot.m_pJobChessboard->m_pSearchData; }

uint64_t TScheduler::Now() const { return m_Services.m_pClock->NowMs(); }

bool TScheduler::IsLive(uint8_t slot) const {
  const TSlot& s = m_aSlots[slot];
  return !s.m_bNotStarted.load(std::memory_order_acquire) && !s.m_bFinished.load(std::memory_order_acquire);
}

bool TScheduler::IsRunning(uint8_t slot) const { return IsLive(slot) && !m_aSlots[slot].m_bSuspended; }

bool TScheduler::IsAnySlotRunning(int except) const {
  const int count = m_nMoveCount;
  for (int slot = 0; slot < count && slot < SLOTS; ++slot)
    if (slot != except && IsRunning(uint8_t(slot))) return true;
  return false;
}

int TScheduler::FirstLiveSlot() const {
  for (int slot = 0; slot < SLOTS; ++slot)
    if (IsLive(uint8_t(slot))) return slot;
  return -1;
}

std::vector<TLiveSlot> TScheduler::CollectLiveSlots() const {
  std::vector<TLiveSlot> live;
  for (int slot = 0; slot < SLOTS; ++slot)
    if (IsLive(uint8_t(slot))) live.push_back({uint8_t(slot), GetSlotCost(uint8_t(slot))});
  return live;
}

bool TScheduler::AddChild(TScheduler& child) {
  for (int attempt = 0; attempt < ADD_CHILD_TRIES; ++attempt) {
    if (attempt) YieldThread();
    try {
      std::lock_guard lock(m_csChildren);
      m_setChildren.insert(&child);
      return true;
    } catch (const std::bad_alloc&) {
    }
  }
  return false;
}

void TScheduler::RemoveChild(TScheduler& child) {
  std::lock_guard lock(m_csChildren);
  m_setChildren.erase(&child);
}

// Stop tests.

bool TScheduler::IsProblemStopFor(int16_t workerId) const {
  TProblem& problem = *m_pNodeChessboard->m_pProblem;
  const auto applies = [&problem, workerId](const TSolvingState& state) {
    if (state.m_nState < SOLVING_REDIRECT) return false;
    if (state.m_shOwner != SOLVING_OWNER_ALL && state.m_shOwner != workerId) return false;
    return state.m_nState == SOLVING_STOP || problem.SearchPlies() < problem.m_shRedirectMoves;
  };
  if (!applies(problem.GetSolvingState())) return false;
  std::lock_guard lock(problem.m_spinSolvingState);
  return applies(problem.GetSolvingState());
}

// The thread is cancelled, or a stop for it came.
bool TScheduler::IsThreadStopRequested(const TSearchData& thread) const {
  return thread.m_nSchedulerState >= 2 || IsProblemStopFor(thread.m_shWorkerId);
}

bool TScheduler::IsStopRequested() const { return m_bStop || IsThreadStopRequested(NodeThread()); }

bool TScheduler::IsSlotStopRequested(uint8_t slot) const {
  const TSlot& s = m_aSlots[slot];
  if (s.m_pJobChessboard && IsThreadStopRequested(JobThread(s))) return true;
  return IsThreadStopRequested(NodeThread());
}

// Submission.

bool TScheduler::SubmitJob(TChessboard& position, uint8_t slot, uint8_t moveCount, bool& capReached,
                           TJobSearch search) {
  capReached = g_nSchedulerJobsRunning.load() >= int64_t(MaxSchedulerJobs(m_nRootPlies));
  if (capReached) return false;
  TSearchData& caller = *position.m_pSearchData;
  // The job's copy is taken from the position's slot of the ply stack.
  if (&position != &caller.m_pPlyStack[position.m_nMoves + 1] || !caller.m_pOwnerChessboard) return false;
  RetireSlot(slot);
  std::lock_guard lock(g_csScheduler);
  if (!IsSubmissionAllowed()) return false;
  CountDiscoveredCheck(position, slot);
  TSlot& s = m_aSlots[slot];
  TOwnedChessboard record = MakeJobRecord(*caller.m_pOwnerChessboard);
  if (!record) return false;
  {
    std::lock_guard slots(m_csSlots);
    s.m_pJobRecord = std::move(record);
    s.m_pJobChessboard = &s.m_pJobRecord->m_pSearchData->m_pPlyStack[position.m_nMoves + 1];
    s.m_pfnSearch = search;
  }
  if (m_bStop) return false;
  m_nMoveCount = moveCount;
  return StartJob(slot, SearchThreadStackBytes(m_nRootPlies));
}

// Under g_csScheduler. The node submits only while it runs, and it runs only
// while its scheduler and its own thread do: no sweep is under way and
// nothing is suspended, so there is nothing to wait for. Submitting ends
// with a stop, a cancellation or the scheduler's end.
bool TScheduler::IsSubmissionAllowed() const {
  return !m_bStop && !m_bSweeping && !m_bSuspended && NodeThread().m_nSchedulerState == 0 &&
         !IsThreadStopRequested(NodeThread());
}

// The slots from 0 whose moves give discovered or double check form a lead
// of their own.
void TScheduler::CountDiscoveredCheck(const TChessboard& position, uint8_t slot) {
  if (slot != m_nLeadingDiscoveredChecks) return;
  const bool bBlackToMove = position.m_nMoves % 2 == 0;
  const uint8_t checker = bBlackToMove ? position.m_BlackKingChecker : position.m_WhiteKingChecker;
  if (checker == CHECKER_NONE) return;
  const int king = bBlackToMove ? position.m_BlackKing.Square() : position.m_WhiteKing.Square();
  if (checker == CHECKER_DOUBLE || !position.IsSquareAttackedByFigureAt(king, position.m_LastMove.m_To))
    ++m_nLeadingDiscoveredChecks;
}

// The job starts when the node first waits for it, on the node's thread.
bool TScheduler::StartJob(uint8_t slot, size_t stackBytes) {
  TSlot& s = m_aSlots[slot];
  std::unique_ptr<TSchedulerThread> thread = m_Services.m_pPool->AcquireThread(stackBytes);
  if (!thread) return false;
  thread->Arm(&TScheduler::RunJobThread, &s);
  s.m_pThread = std::move(thread);
  m_nRunningJobs.fetch_add(1);
  g_nSchedulerJobsRunning.fetch_add(1);
  s.m_bNotStarted = 0;
  // A cancellation whose scan passed the slot while it was not started yet
  // still reaches the job: it starts cancelled.
  if (m_bStop) CancelSlotJob(s);
  return true;
}

void TScheduler::RetireSlot(uint8_t slot) {
  TSlot& s = m_aSlots[slot];
  if (s.m_bNotStarted) return;
  CancelSlotJob(s);
  RunToEnd(slot);
  NodeThread().m_bWonStop |= s.m_bWonStop.load();
  std::lock_guard slots(m_csSlots);
  s.m_bNotStarted = 1;
  s.m_bSuspended = 0;
  s.m_bFinished = 0;
  s.m_bJobEnded = 0;
  s.m_bAbandoned = 0;
  s.m_chResult = RESULT_NO_VERDICT;
  s.m_nCost = 0;
  s.m_nPlyValue = 0;
  s.m_Failure = nullptr;
  s.m_bWonStop = 0;
  uint8_t mate = uint8_t(slot + 1);
  m_nMateSlot.compare_exchange_strong(mate, 0);
  m_setOutstandingSlots.erase(slot);
}

// Cancellation.

// Cancels the jobs and everything nested in them, without waiting: each
// job's searches return 0 at their next black-node entry and store nothing.
// A nested scheduler is reached through its job thread's map under the map
// lock, so it cannot be destroyed meanwhile.
void TScheduler::MarkJobsCancelled() {
  m_bStop = true;
  for (TSlot& s : m_aSlots) CancelSlotJob(s);
}

// The slot's job and the schedulers nested in it.
void TScheduler::CancelSlotJob(TSlot& s) {
  TSearchData* job;
  {
    std::lock_guard slots(m_csSlots);
    if (s.m_bNotStarted || s.m_bJobEnded || !s.m_pJobChessboard) return;
    job = &JobThread(s);
  }
  if (job->m_nSchedulerStops < 255) job->m_nSchedulerStops.FetchAdd(1);
  job->m_nSchedulerState = 2;
  std::lock_guard map(job->m_csSchedulerJobs);
  auto& schedulers = job->m_mapSchedulerJobs;
  const auto mine = schedulers.find(MapKey());
  if (mine == schedulers.end()) return;
  for (auto nested = std::make_reverse_iterator(mine); nested != schedulers.rend(); ++nested)
    nested->second->MarkJobsCancelled();
  schedulers.erase(MapKey());
}

// Returns once every job that was started has ended: each cancelled job
// runs on to its next black-node entry and leaves from there. A job started
// after the scan was cancelled as it started.
void TScheduler::CancelJobs() {
  MarkJobsCancelled();
  for (int slot = 0; slot < SLOTS; ++slot)
    if (!m_aSlots[slot].m_bNotStarted) RunToEnd(uint8_t(slot));
}

// The jobs of a scheduler: the home record of a job and the work its
// pooled thread does.

// A copy of the home position with a clone of its search data (the whole
// ply stack with the line that led to the node); the clone borrows the
// node thread's log, is linked to it and searches below the same root, so
// its repetition tests see the ancestors the node's own search would.
TOwnedChessboard TScheduler::MakeJobRecord(const TChessboard& home) const {
  TOwnedChessboard record = nullptr;
  try {
    record = TOwnedChessboard(home, *home.m_pSearchData);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  TSearchData& job = *record->m_pSearchData;
  job.m_bChained = m_nNodeMoves;
  job.m_pChainNext = home.m_pSearchData;
  job.m_pChainParentPlyStack = home.m_pSearchData->m_pPlyStack;
  job.m_pRootChessboard = home.m_pSearchData->m_pRootChessboard;
  return record;
}

void TScheduler::RunJobThread(void* slot) {
  const TSlot& s = *static_cast<const TSlot*>(slot);
  s.m_pScheduler->RunJob(s.m_nIndex);
}

// The search's outcome goes to the slot unless a redirect settled the slot
// first. Nothing escapes: an error is kept for the node's thread.
void TScheduler::RunJob(uint8_t slot) {
  TSlot& s = m_aSlots[slot];
  TChessboard& position = *s.m_pJobChessboard;
  TSearchData& job = *position.m_pSearchData;
  int8_t result = RESULT_NO_VERDICT;
  std::exception_ptr failure;
  try {
    result = s.m_pfnSearch(position);
  } catch (...) {
    failure = std::current_exception();
  }
  {
    std::lock_guard slots(m_csSlots);
    if (!s.m_bFinished) {
      s.m_Failure = failure;
      s.m_nPlyValue.store(uint16_t(job.m_ashPlyValue[position.m_nMoves]), std::memory_order_relaxed);
      s.m_chResult.store(result, std::memory_order_relaxed);
      s.m_bAbandoned.store(result == RESULT_NO_VERDICT && !failure, std::memory_order_relaxed);
      if (result == RESULT_MATE) m_nMateSlot.store(uint8_t(slot + 1), std::memory_order_release);
      s.m_bFinished.store(1, std::memory_order_release);
    }
    if (const TSchedulerDisplayHook hook = g_pfnSchedulerDisplayHook.load())
      hook(&job, NodeThread().m_bChained ? nullptr : &NodeThread());
    job.ClearPlyLists();
    s.m_bWonStop = job.m_bWonStop;
    m_nRunningJobs.fetch_sub(1, std::memory_order_acq_rel);
    g_nSchedulerJobsRunning.fetch_sub(1);
    s.m_bJobEnded.store(1, std::memory_order_release);
  }
}

// Suspension and resumption of a scheduler's jobs. At most one slot of a
// scheduler runs at a time: a resumption is refused while another slot
// runs, and every wait of the node ends with the running slots suspended. A
// suspended job sleeps at its next black-node entry; the schedulers nested
// in it are suspended with it.

namespace {

constexpr int MAP_LOCK_SPINS = 4000;

}  // namespace

// True when the slot now runs.
bool TScheduler::SetSlotSuspended(uint8_t slot, bool suspend, bool fromSweep) {
  // Sweeps run wholly under g_csScheduler, so none of another thread is
  // under way here.
  std::lock_guard lock(g_csScheduler);
  TSlot& s = m_aSlots[slot];
  std::lock_guard slots(m_csSlots);
  if (s.m_bFinished || s.m_bNotStarted) return false;
  if (fromSweep) {
    if (suspend) s.m_bSuspendedBeforeSweep = s.m_bSuspended;
    const bool bStays = suspend || s.m_bSuspendedBeforeSweep || IsAnySlotRunning(slot);
    if (!m_bStop) {
      s.m_bSuspended = bStays;
      JobThread(s).m_nSchedulerState = bStays ? 1 : 0;
    }
  } else if (!m_bStop && (suspend || !IsAnySlotRunning(slot))) {
    s.m_bSuspended = suspend;
    JobThread(s).m_nSchedulerState = suspend ? 1 : 0;
  }
  const bool bRuns = !s.m_bSuspended;
  if (!m_bStop) {
    SuspendNestedInJob(slot, !bRuns);
    if (suspend) SweepChildren(true);
  }
  return bRuns;
}

// The outermost scheduler nested in the slot's job follows the slot. The
// job thread's map lock is held meanwhile, so that scheduler stays alive.
void TScheduler::SuspendNestedInJob(uint8_t slot, bool suspend) {
  TSearchData& job = JobThread(m_aSlots[slot]);
  for (int attempt = 0; !job.m_csSchedulerJobs.TryEnter(); ++attempt) {
    if (m_bStop) return;
    if (attempt >= MAP_LOCK_SPINS) YieldThread();
  }
  std::lock_guard map(job.m_csSchedulerJobs, std::adopt_lock);
  const auto& schedulers = job.m_mapSchedulerJobs;
  const auto mine = schedulers.find(MapKey());
  if (mine == schedulers.end() || mine == schedulers.begin()) return;
  std::prev(mine)->second->SetSuspended(suspend);
}

// Children are suspended with any slot. On a resumption only those whose
// node's thread runs follow: the others live in jobs that stay suspended.
// The child set lock keeps each child alive while it is swept.
void TScheduler::SweepChildren(bool suspend) {
  std::lock_guard children(m_csChildren);
  for (TScheduler* child : m_setChildren)
    if (suspend || child->NodeThread().m_nSchedulerState == 0) child->SetSuspended(suspend);
}

// On a resumption the first slot that may run again runs.
void TScheduler::SetSuspended(bool suspend) {
  std::lock_guard lock(g_csScheduler);
  if (m_bSuspended == suspend) return;
  m_bSweeping = true;
  if (suspend) m_bSuspended = true;
  bool bResumed = false;
  for (int slot = 0; slot < SLOTS && !bResumed; ++slot)
    if (IsLive(uint8_t(slot)) && SetSlotSuspended(uint8_t(slot), suspend, /*fromSweep=*/true)) bResumed = true;
  if (suspend) {
    m_TickRings.PushSuspend(Now());
  } else {
    m_TickRings.PushResume(Now());
    m_bSuspended = false;
    if (!m_bStop) SweepChildren(false);
  }
  m_bSweeping = false;
}

void TScheduler::SuspendRunningSlots() {
  std::lock_guard lock(g_csScheduler);
  const int count = m_nMoveCount;
  for (int slot = 0; slot < count && slot < SLOTS; ++slot)
    if (IsRunning(uint8_t(slot))) SetSlotSuspended(uint8_t(slot), /*suspend=*/true, /*fromSweep=*/false);
}

// Process-wide state of the schedulers.

TRecursiveCriticalSection g_csScheduler{4000};
std::atomic<int32_t> g_nSchedulerJobsRunning{0};
std::atomic<TSchedulerDisplayHook> g_pfnSchedulerDisplayHook{&ReplaceDisplayedSearchData};

size_t SchedulerJobBytes(uint16_t rootPlies) {
  return SearchThreadStackBytes(rootPlies) + PLY_STACK_SIZE * sizeof(TChessboard) + sizeof(TSearchData) +
         sizeof(TChessboard);
}

uint32_t SchedulerJobCap(uint64_t budgetBytes, uint16_t rootPlies) {
  return uint32_t(std::min<uint64_t>(budgetBytes / SchedulerJobBytes(rootPlies), UINT32_MAX));
}

uint32_t MaxSchedulerJobs(uint16_t rootPlies) {
  return SchedulerJobCap(uint64_t(g_nSchedulerMemoryBudgetMB.load(std::memory_order_relaxed)) << 20, rootPlies);
}

// A thread's map of the schedulers its white nodes run, by the nodes' plies
// left.

TScheduler* TSearchData::FindSchedulerJobAbove(uint16_t plies) const {
  std::lock_guard lock(m_csSchedulerJobs);
  const auto above = m_mapSchedulerJobs.upper_bound(plies);
  return above == m_mapSchedulerJobs.end() ? nullptr : above->second;
}
