#pragma once
// TScheduler: time-slicing of the black-to-move replies of one white node.
//
// A white node high in the tree need not search its moves one after the
// other. With a scheduler it hands the black-to-move position after each
// move to a job: the black node run on a job thread of its own (a fiber,
// scheduler_pool.h) with a clone of the node thread's search data. The node
// waits for one job at a time for a time slice, running the job on its own
// system thread meanwhile; when the slice runs out the job gives the thread
// back at its next black-node entry, stays suspended there, and the node
// hands out its next move; once every move is out it resumes the suspended
// jobs, cheapest first, until one mates or all are decided. A move with a
// short mate is so found early even when an earlier move leads into a long
// search. Only the order of the work changes: each job's answer is the
// black node's own. A suspended job holds its stack and its search data, no
// system thread.
//
// Schedulers nest: the search of a job has white nodes with schedulers of
// their own, whose parent is the scheduler of the enclosing job. Suspending
// or cancelling a job reaches the schedulers nested in it through the job
// thread's map of schedulers; suspending a whole scheduler also reaches its
// children.
//
// Threads: a scheduler, its jobs and the schedulers nested in them all run
// on the system thread of the outermost node, one at a time: the node
// creates, submits, waits, chooses and destroys, a job ends its slot, and the
// nodes of enclosing and nested schedulers suspend, resume and cancel. The
// locks order them against the schedulers of other threads. Lock order:
// g_csScheduler, a scheduler's slot lock, a job thread's map lock (TryEnter
// when a slot lock is held), the slot lock of a nested scheduler; the child
// set lock is held while a child is suspended or resumed, so a child stays
// alive meanwhile. No lock is held while the node runs a job.
//
// Besides the scheduler, this header holds its parts: the choice of the job
// to wait for next, the running time of a scheduler, the time slices of the
// jobs and the process-wide state of all schedulers. The choice, the running
// time and the slices are defined in scheduler_slices.cpp.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "board/record/owned_chessboard.h"
#include "board/results.h"
#include "platform/sync.h"
#include "search/threads/scheduler/scheduler_pool.h"

// Which job a scheduler's node waits for next.
//
// Once its slice has run out a job stays suspended until the node comes back
// to it. The node hands out a new move while the jobs it has are all
// expensive; otherwise it resumes the cheapest one, with a bias toward the
// earlier slots: a later slot must be cheaper by a factor that grows with its
// distance (the bias is weaker within the node's lead).
struct TLiveSlot {
  uint8_t m_nSlot;
  uint32_t m_nCost;  // charged time, in units of 100 ms
};

// The slot to resume among the live slots (in slot order, not empty).
uint8_t PickCheapestLiveSlot(std::span<const TLiveSlot> live, uint8_t leadingDiscoveredChecks, uint8_t leadCount);

// Whether the first runningJobs live slots have each been charged at least
// the first-job slice: the node then hands out its next move instead.
bool HaveLeadingSlotsUsedFirstSlice(std::span<const TLiveSlot> live, uint8_t runningJobs,
                                    uint32_t firstJobSliceSeconds);

// How long a scheduler has been running since a moment.
//
// A whole scheduler is suspended while the job it lives in is suspended by
// the scheduler above; a time slice counts only the time in which its
// scheduler ran. Each scheduler remembers the ticks of its last eight
// suspensions and resumptions, newest first.
constexpr int SCHEDULER_TICK_RING = 8;

struct TSchedulerTickRings {
  uint64_t m_aSuspendTicks[SCHEDULER_TICK_RING];
  uint64_t m_aResumeTicks[SCHEDULER_TICK_RING];

  // Rings of a scheduler that has never been suspended: both filled with
  // now - 500 - i, so neither side is newer.
  static TSchedulerTickRings Fresh(uint64_t now);
  void PushSuspend(uint64_t tick);
  void PushResume(uint64_t tick);
};

// Milliseconds between t0 and now during which the scheduler ran. A
// suspension and a resumption with the same tick count as "suspended" when
// bTieSuspended is set (the caller knows that the job is suspended), else as
// "running". Only eight intervals are remembered: before the oldest one the
// scheduler counts as running.
uint64_t RunningTimeSince(const TSchedulerTickRings& rings, uint64_t t0, uint64_t now, bool bTieSuspended);

class TChessboard;
class TClock;
class TSearchData;

// The search a job runs on its black-to-move position: the black node (or
// a stand-in in tests). Its result byte goes to the node.
using TJobSearch = int8_t (*)(TChessboard& position);

// What a scheduler measures time with and takes its job threads from. A
// running job looks at its slice at every m_nLookEvery-th black-node entry.
struct TSchedulerServices {
  static constexpr uint32_t LOOK_EVERY = 256;

  const TClock* m_pClock;
  TSchedulerThreadPool* m_pPool;
  uint32_t m_nLookEvery = LOOK_EVERY;
};
TSchedulerServices DefaultSchedulerServices();

class TScheduler final {
 public:
  static constexpr int SLOTS = 248;  // one per move of the node, as many as a shared move list holds

  // The scheduler of the node (White to move) whose jobs run inside the
  // jobs of parent (or null); deepLeadCount gives the deep form used below
  // the scheduler levels. Null when it cannot be allocated or registered
  // with its parent.
  static std::unique_ptr<TScheduler> Create(TChessboard& node, TScheduler* parent, uint8_t leadCount,
                                            std::optional<uint8_t> deepLeadCount,
                                            const TSchedulerServices& services = DefaultSchedulerServices());
  // Cancels the jobs and returns once none of them runs any more.
  ~TScheduler();
  TScheduler(const TScheduler&) = delete;
  TScheduler& operator=(const TScheduler&) = delete;

  // The first started slot whose job has not ended, or -1.
  int FirstLiveSlot() const;
  // Starts a job on the black-to-move position after the slot's move;
  // position lives in its thread's ply stack. False when no job was started;
  // capReached tells when the cap on running jobs was the reason.
  bool SubmitJob(TChessboard& position, uint8_t slot, uint8_t moveCount, bool& capReached, TJobSearch search);
  // A stop, cancellation or redirect for the node, or the scheduler stopped.
  bool IsStopRequested() const;
  // Runs the slot's job up to its time slice: the job's result, or
  // RESULT_NO_VERDICT when the slice ran out and the job was suspended. An
  // error that ended the job's search is thrown here, in the node's thread
  // (scheduler_slices.cpp).
  int8_t WaitForSlot(uint8_t slot);
  // The ply bound a finished slot's job left (its position's plies)
  // (scheduler_slices.cpp).
  uint16_t GetSlotPlyValue(uint8_t slot) const;
  // The slot to wait for next (scheduler_slices.cpp), or -1 to hand out the
  // next move (moreMoves false once the last move is out: -1 only when
  // nothing is left).
  int ChooseNextSlot(bool moreMoves);
  // Jobs submitted and not yet ended.
  uint8_t CountRunningJobs() const { return m_nRunningJobs.load(std::memory_order_acquire); }
  // True, once, for a finished slot whose job gave its move up without a
  // verdict (a redirect aimed above its position): the move is undecided
  // and must be searched again (scheduler_slices.cpp).
  bool TakeAbandonedSlot(uint8_t slot);
  // Before a slot is submitted again: its job is cancelled and waited for,
  // and nothing of it is left in the slot.
  void RetireSlot(uint8_t slot);
  // Slot + 1 of the last job that mated, 0 for none.
  uint8_t GetMateSlot() const { return m_nMateSlot.load(std::memory_order_acquire); }
  // Time charged to the slot, in units of 100 ms.
  uint32_t GetSlotCost(uint8_t slot) const { return m_aSlots[slot].m_nCost.load(std::memory_order_relaxed); }

  // The suspension point of a running job, at its black-node entries (and
  // those of the searches with a move loop of their own): when the slice of
  // the node that runs it, or of a node further out, is used up, or the job
  // was suspended, the job gives the thread back to that node. True when it
  // did and runs again now. Outside jobs it does nothing
  // (scheduler_slices.cpp).
  static bool PassSuspensionPoint(bool bSuspended);

 private:
  struct TSlot {
    TScheduler* m_pScheduler = nullptr;
    uint8_t m_nIndex = 0;
    TOwnedChessboard m_pJobRecord = nullptr;  // the job's home position, owning its search data
    TChessboard* m_pJobChessboard = nullptr;  // the job's copy of the position, in its own ply stack
    TJobSearch m_pfnSearch = nullptr;
    std::unique_ptr<TSchedulerThread> m_pThread;  // from the submission to the job's end
    std::atomic<uint8_t> m_bNotStarted{1};
    std::atomic<uint8_t> m_bSuspended{0};
    std::atomic<uint8_t> m_bFinished{0};  // the result is valid (the job ended, or a redirect settled it)
    std::atomic<uint8_t> m_bJobEnded{0};
    std::atomic<uint8_t> m_bAbandoned{0};  // the job ended with no verdict
    uint8_t m_bSuspendedBeforeSweep = 0;
    std::atomic<int8_t> m_chResult{RESULT_NO_VERDICT};
    std::atomic<uint32_t> m_nCost{0};
    std::atomic<uint16_t> m_nPlyValue{0};
    std::exception_ptr m_Failure;        // an error that ended the job's search
    std::atomic<uint8_t> m_bWonStop{0};  // the job stopped the problem in its thread's name
  };

  TScheduler(TChessboard& node, TScheduler* parent, uint8_t leadCount, std::optional<uint8_t> deepLeadCount,
             const TSchedulerServices& services);

  TSearchData& NodeThread() const;
  static TSearchData& JobThread(const TSlot& slot);
  uint16_t MapKey() const { return uint16_t(m_nNodeMoves | 1); }
  uint64_t Now() const;

  bool IsLive(uint8_t slot) const;
  bool IsRunning(uint8_t slot) const;
  bool IsAnySlotRunning(int except = -1) const;
  std::vector<TLiveSlot> CollectLiveSlots() const;

  // Registration with the parent.
  bool AddChild(TScheduler& child);
  void RemoveChild(TScheduler& child);

  // Submission.
  bool IsSubmissionAllowed() const;
  void CountDiscoveredCheck(const TChessboard& position, uint8_t slot);
  TOwnedChessboard MakeJobRecord(const TChessboard& home) const;
  bool StartJob(uint8_t slot, size_t stackBytes);

  // The job on its job thread.
  static void RunJobThread(void* slot);
  void RunJob(uint8_t slot);

  // Waiting (scheduler_slices.cpp): the slot's job runs on the node's
  // thread until it ends or a slice is used up.
  struct TSlotWait;
  bool RunSlot(uint8_t slot, uint64_t sliceMs);
  void RunToEnd(uint8_t slot);
  bool IsSliceUsedUp(TSlotWait& wait) const;
  void ResumeForWait(uint8_t slot);
  int ComputeTimeSlice(uint8_t slot) const;
  uint64_t GetRunningTimeSince(uint64_t t0, bool bTieSuspended) const;
  void ApplyRedirect(uint8_t slot);
  int8_t TakeResult(uint8_t slot);

  // Stop tests.
  bool IsProblemStopFor(int16_t workerId) const;
  bool IsThreadStopRequested(const TSearchData& thread) const;
  bool IsSlotStopRequested(uint8_t slot) const;

  // Suspension.
  bool SetSlotSuspended(uint8_t slot, bool suspend, bool fromSweep);
  void SetSuspended(bool suspend);
  void SuspendRunningSlots();
  void SuspendNestedInJob(uint8_t slot, bool suspend);
  void SweepChildren(bool suspend);

  // Cancellation.
  void CancelSlotJob(TSlot& slot);
  void MarkJobsCancelled();
  void CancelJobs();

  TChessboard* const m_pNodeChessboard;
  TScheduler* const m_pParent;
  const TSchedulerServices m_Services;
  const uint16_t m_nNodeMoves;
  const uint16_t m_nRootPlies;
  const uint8_t m_nSchedulerLevels;
  const uint8_t m_nMultithreadingLevels;
  const uint8_t m_nLeadCount;
  const uint8_t m_nDeepLeadCount;
  const bool m_bWithinSchedulerLevels;
  const int8_t m_nLevel;  // scheduler level of the node

  mutable TRecursiveCriticalSection m_csSlots{4000};
  std::set<TScheduler*> m_setChildren;
  TCriticalSection m_csChildren;

  std::atomic<uint8_t> m_nMoveCount{0};
  std::atomic<uint8_t> m_nRunningJobs{0};
  std::atomic<uint8_t> m_nMateSlot{0};
  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bSuspended{false};
  std::atomic<bool> m_bSweeping{false};
  uint8_t m_nLeadingDiscoveredChecks = 0;
  TSchedulerTickRings m_TickRings;          // under g_csScheduler
  std::set<uint8_t> m_setOutstandingSlots;  // the node's thread only
  std::array<TSlot, SLOTS> m_aSlots;

  // The waits of the calling thread's nodes for jobs that run on it, the
  // innermost first; the wait whose slice a job gave the thread back for;
  // the black-node entries until a running job looks at the slices again.
  static thread_local TSlotWait* t_pInnermostWait;
  static thread_local TSlotWait* t_pSliceUsedUp;
  static thread_local int32_t t_nLookCountdown;
};

// Time slices of the scheduler's jobs.
//
// A white node in the scheduler band hands each of its moves to a job and
// waits for one job at a time. How long it waits depends on how far the
// node's scheduler level lies above the deepest one: deep nodes switch
// quickly between their jobs, high ones let a job run for a long time. The
// first job of a node, and a job with no earlier live job, get the long
// first-job slice; later jobs get the short follow-on slice, longer within
// the node's lead (the moves the node analysis put first).
//
// A slice code v stands for v seconds when v > 0, 300 ms when v = 0 and
// 100 ms when v < 0; a slot whose slice ran out is charged the slice's
// length in units of 100 ms.
// The tables cover scheduler levels 1 to 9; a run never uses more.
constexpr uint8_t MAX_SCHEDULER_LEVELS = 9;
// Below the scheduler levels (the deep form of a scheduler) every first job
// runs this long.
constexpr uint8_t DEEP_FIRST_JOB_SECONDS = 6;

struct TSliceRow {
  uint8_t m_nFirstJobSeconds;
  int8_t m_nFollowOnCode;
  uint8_t m_nLeadFactor;
};

// The row of a scheduler level by its distance from the deepest scheduler
// level (0 for the deepest, at most MAX_SCHEDULER_LEVELS - 1).
TSliceRow SliceRowForDistance(int distance);

// The scheduler level of a node: 1 for the first white level below the
// multithreading levels, the problem's scheduler levels for the deepest one,
// more below them.
int8_t SchedulerLevelOf(uint16_t rootPlies, uint8_t multithreadingLevels, uint16_t nodeMoves);

// What the slice of one slot depends on.
struct TSliceFacts {
  int8_t m_nLevel;             // SchedulerLevelOf the node
  uint8_t m_nSchedulerLevels;  // the problem's, at most MAX_SCHEDULER_LEVELS
  uint8_t m_nDeepLeadCount;    // lead count of the deep form, 0 otherwise
  uint8_t m_nSlot;
  uint8_t m_nRunningJobs;  // submitted and not yet ended
  bool m_bLiveSlotBelow;   // a started, unfinished slot lies below m_nSlot
  uint8_t m_nLeadingDiscoveredChecks;
  uint8_t m_nLeadCount;
};

// The slice code of the slot.
int ComputeSliceCode(const TSliceFacts& facts);
// The first-job slice of the node's level, in seconds.
uint32_t FirstJobSliceSeconds(int8_t level, uint8_t schedulerLevels);

uint32_t SliceCodeMs(int code);
// What a used-up slice adds to its slot's cost, in units of 100 ms.
uint32_t SliceCodeCost(int code);

// Process-wide state of the schedulers of black-to-move jobs.
//
// Lock order: g_csScheduler, then a scheduler's slot lock, then a job
// thread's scheduler map lock (taken with TryEnter) or a scheduler's child
// set lock. g_csScheduler is re-entered by the nested calls of suspension
// and resumption, so it is recursive.
extern TRecursiveCriticalSection g_csScheduler;
// Running jobs of all schedulers (the progress panel shows it).
extern std::atomic<int32_t> g_nSchedulerJobsRunning;
// Called with a finished job's search data and the search data the progress
// display should show instead (null: nothing).
using TSchedulerDisplayHook = void (*)(TSearchData* job, TSearchData* instead);
extern std::atomic<TSchedulerDisplayHook> g_pfnSchedulerDisplayHook;

// Memory one job holds while it lives: its job thread's stack, the search
// data with its ply stack and its home position.
size_t SchedulerJobBytes(uint16_t rootPlies);
// How many jobs fit into the budget at once.
uint32_t SchedulerJobCap(uint64_t budgetBytes, uint16_t rootPlies);
// The cap for the scheduler memory budget of the settings.
uint32_t MaxSchedulerJobs(uint16_t rootPlies);

