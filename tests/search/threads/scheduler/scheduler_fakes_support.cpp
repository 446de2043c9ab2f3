/*
 * Plays scheduler jobs from a script and sets up the node that submits them. Test, helper and job
 * threads meet in the atomics of one global job table, indexed by slot, which each fixture resets
 * before use. A submitted child carries its slot number, by which the job finds its script.
 */
#include "search/threads/scheduler/scheduler_fakes_support.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include "board/record/search_data.h"
#include "platform/thread.h"
#include "problems/problem.h"
#include "search/nodes/node_control.h"

std::array<TFakeJob, TScheduler::SLOTS> g_FakeJobs;

void ResetFakeJobs() {
  for (TFakeJob& job : g_FakeJobs) {
    job.m_bReleased = false;
    job.m_nResult = 0;
    job.m_bThrows = false;
    job.m_nPlyValue = 0;
    job.m_bStarted = false;
    job.m_nThreadId = 0;
    job.m_nResumptions = 0;
    job.m_bCancelled = false;
    job.m_bEnded = false;
  }
}

void ReleaseFakeJob(int slot, int8_t result) {
  // The result is stored before the flag, because the job reads it as soon as it sees the release.
  g_FakeJobs[slot].m_nResult = result;
  g_FakeJobs[slot].m_bReleased = true;
}

int8_t RunFakeJob(TChessboard& position) {
  TFakeJob& job = g_FakeJobs[position.m_HeurParams];
  TSearchData& data = *position.m_pSearchData;
  job.m_bStarted = true;
  job.m_nThreadId = CurrentThreadId();
  while (!job.m_bReleased) {
    // A state of 2 or more cancels the job, while 1 asks it to suspend. Cancelling is looked at
    // first, so a cancelled job leaves without suspending again.
    if (data.m_nSchedulerState >= 2 || IsStopMeantForThread(position)) {
      job.m_bCancelled = true;
      job.m_bEnded = true;
      return 0;
    }
    if (TScheduler::PassSuspensionPoint(data.m_nSchedulerState == 1)) ++job.m_nResumptions;
    SleepMs(1);
  }
  data.m_ashPlyValue[position.m_nMoves] = job.m_nPlyValue;
  // Set before the throw, so that a failing job also counts as ended.
  job.m_bEnded = true;
  if (job.m_bThrows) throw std::runtime_error("the job's search failed");
  return job.m_nResult;
}

void WaitFor(const std::function<bool()>& condition) {
  while (!condition()) SleepMs(1);
}

int CountProcessThreads() {
  std::ifstream status("/proc/self/status");
  // The number follows the 8 characters of "Threads:", and stoi skips the blanks between. Without
  // a readable status file the answer is -1.
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
  return -1;
}

TSchedulerFixture::TSchedulerFixture() {
  Node().m_nMoves = NODE_PLIES;
  m_Problem.Problem().m_nSchedulerLevels = 4;
  m_Problem.Problem().m_nMultithreadingLevels = 1;
  ResetFakeJobs();
}

TChessboard& TSchedulerFixture::Child(uint8_t slot) {
  TChessboard& child = Node().CopyToNextPly();
  child.m_nMoves = uint16_t(Node().m_nMoves - 1);
  child.m_HeurParams = slot;
  return child;
}

void TSchedulerFixture::When(std::function<bool()> condition, std::function<void()> action) {
  m_Helpers.emplace_back([condition, action] {
    WaitFor(condition);
    action();
  });
}

void TSchedulerFixture::ExpireSliceWhenStarted(int slot, uint64_t ms) {
  When([slot] { return g_FakeJobs[slot].m_bStarted.load(); }, [this, ms] { m_Clock.JumpSoon(ms); });
}

void TSchedulerFixture::JoinHelpers() {
  for (std::thread& helper : m_Helpers) helper.join();
  // A joined thread cannot be joined again, so the list is emptied; tests join early and the
  // destructors once more.
  m_Helpers.clear();
}
