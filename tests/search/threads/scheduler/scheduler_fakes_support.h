#pragma once
// Scripted scheduler jobs: a job runs until the test releases it, passing
// its suspension point every millisecond and noting what it went through;
// its slot is the submitted position's m_HeurParams. A job runs on the
// thread that waits for it, so another thread releases it.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "board/chessboard.h"
#include "platform/clock.h"
#include "search/search_problem_support.h"
#include "search/threads/scheduler/scheduler.h"
#include "search/threads/scheduler/scheduler_pool.h"

struct TFakeJob {
  std::atomic<bool> m_bReleased{false};
  std::atomic<int8_t> m_nResult{0};
  std::atomic<bool> m_bThrows{false};
  std::atomic<int16_t> m_nPlyValue{0};  // left in the job's ply value entry
  std::atomic<bool> m_bStarted{false};
  std::atomic<uint32_t> m_nThreadId{0};  // the system thread it ran on
  std::atomic<int> m_nResumptions{0};    // suspended, then running again
  std::atomic<bool> m_bCancelled{false};
  std::atomic<bool> m_bEnded{false};
};

extern std::array<TFakeJob, TScheduler::SLOTS> g_FakeJobs;

void ResetFakeJobs();
// Releases the slot's job with the result.
void ReleaseFakeJob(int slot, int8_t result);
// The job search of the fakes: runs until its release, leaving with 0 when
// cancelled or stopped.
int8_t RunFakeJob(TChessboard& position);

// Polls until the condition holds.
void WaitFor(const std::function<bool()>& condition);

// A clock that stands still until told to jump: it then jumps at its second
// reading, so that a waiting node thread sees the jump within its wait
// whether or not it had taken the wait's start time yet.
class TJumpingClock final : public TClock {
 public:
  explicit TJumpingClock(uint64_t startMs) : m_nNowMs(startMs) {}
  uint64_t NowMs() const override {
    if (m_nReadsToJump.load() > 0 && m_nReadsToJump.fetch_sub(1) == 1) m_nNowMs.fetch_add(m_nJumpMs.load());
    return m_nNowMs.load();
  }
  void JumpSoon(uint64_t ms) {
    m_nJumpMs = ms;
    m_nReadsToJump = 2;
  }

 private:
  mutable std::atomic<uint64_t> m_nNowMs;
  mutable std::atomic<int> m_nReadsToJump{0};
  std::atomic<uint64_t> m_nJumpMs{0};
};

// The system threads of the process.
int CountProcessThreads();

// The scheduler tests' node: the deepest of four scheduler levels below one
// plain level, with a pool of job threads of its own, a clock the test makes
// jump, jobs that look at their slices at every suspension point, and helper
// threads that act once a condition holds.
class TSchedulerFixture : public ::testing::Test {
 public:
  static constexpr uint16_t ROOT_PLIES = 23;
  static constexpr uint16_t NODE_PLIES = 15;

 protected:
  TSchedulerFixture();
  ~TSchedulerFixture() override { JoinHelpers(); }

  TChessboard& Node() { return m_Problem.Root(); }
  // The position after the slot's move, in the node thread's ply stack; its
  // m_HeurParams names the fake job that searches it.
  TChessboard& Child(uint8_t slot);
  // From a helper thread: once the condition holds, does the action.
  void When(std::function<bool()> condition, std::function<void()> action);
  // The slice of the wait under way or about to begin runs out once the
  // slot's job has started.
  void ExpireSliceWhenStarted(int slot, uint64_t ms);
  void JoinHelpers();

  TJumpingClock m_Clock{100000};
  std::atomic<uint8_t> m_bPoolOn{1};
  TSchedulerThreadPool m_Pool{m_bPoolOn};
  const TSchedulerServices m_Services{&m_Clock, &m_Pool, 1};
  TSearchProblem m_Problem{"4k3/8/8/8/8/8/8/4K2R w - - 0 1", ROOT_PLIES};

 private:
  std::vector<std::thread> m_Helpers;
};
