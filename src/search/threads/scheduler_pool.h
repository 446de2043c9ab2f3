#pragma once
// The threads that run the schedulers' jobs.
//
// Every job runs in a thread of its own with a deep stack. Starting such a
// thread for each job would be slow, so a thread that has finished its job
// parks in one process-wide pool and is handed the next job, the most
// recently parked first. With the pool switched off, or with 512 threads
// parked already, a thread ends after its job; its owner closes it later
// through CloseIfExited.
//
// The pool owns the thread records. A thread is known to its scheduler by a
// handle that is never reused.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/sync.h"
#include "platform/thread.h"

using TSchedulerThreadHandle = uint64_t;  // 0: no thread

// What a pooled thread runs: the job of one slot of a scheduler.
class TSchedulerJobRunner {
 public:
  // Never throws. Setting the slot's job-done event is its last access to
  // the runner.
  virtual void RunJob(uint8_t slot) = 0;

 protected:
  ~TSchedulerJobRunner() = default;
};

struct TSchedulerThread {
  TSchedulerJobRunner* m_pScheduler = nullptr;
  uint8_t m_nSlot = 0;
  std::atomic<uint8_t> m_bStop{0};
  TSchedulerThreadHandle m_hThread = 0;
  size_t m_nStackBytes = 0;
  TEvent m_Wake{TEvent::TReset::Auto};  // set with the next job or the stop
  std::unique_ptr<TThread> m_pThread;
};

class TSchedulerThreadPool {
 public:
  static constexpr size_t MAX_PARKED = 512;
  // Failed thread starts are retried this many times, 1 ms apart.
  static constexpr int START_TRIES = 100;

  // enabled: the option that lets finished threads park.
  explicit TSchedulerThreadPool(const std::atomic<uint8_t>& enabled, size_t maxParked = MAX_PARKED);
  // Waits for the threads that still run a job, then ends them all.
  ~TSchedulerThreadPool();
  TSchedulerThreadPool(const TSchedulerThreadPool&) = delete;
  TSchedulerThreadPool& operator=(const TSchedulerThreadPool&) = delete;

  // Hands the job to a parked thread whose stack is large enough, or to a
  // new one, which takes the priority before it runs the job; the thread's
  // handle, 0 when no thread could be started. The record is the pool's:
  // once the job is handed over the thread may end and be closed.
  TSchedulerThreadHandle AcquireThread(TSchedulerJobRunner& scheduler, uint8_t slot, size_t stackBytes, int priority);
  // Called by a thread after its job: the event to wait on for the next
  // one, or null when the thread is to end.
  TEvent* ParkThread(TSchedulerThread& thread);
  // Joins and forgets the thread when it has ended; false while it runs or
  // is parked, and for a handle the pool no longer knows.
  bool CloseIfExited(TSchedulerThreadHandle handle);
  // Ends every parked thread and every ended one not yet closed.
  void Shutdown();

  size_t CountParked() const;
  size_t CountLive() const;  // running a job or parked

 private:
  TSchedulerThreadHandle StartThread(std::unique_ptr<TSchedulerThread> record, int priority);
  bool RegisterLive(std::unique_ptr<TSchedulerThread>& record);
  void CloseEndedThreads();
  void ThreadBody(TSchedulerThread& thread);

  const std::atomic<uint8_t>& m_bEnabled;
  const size_t m_nMaxParked;
  mutable std::mutex m_Mutex;              // guards everything below
  std::deque<TSchedulerThread*> m_Parked;  // newest at the back
  std::unordered_map<TSchedulerThreadHandle, std::unique_ptr<TSchedulerThread>> m_Live;
  std::unordered_map<TSchedulerThreadHandle, std::unique_ptr<TSchedulerThread>> m_Ended;
  TSchedulerThreadHandle m_nLastHandle = 0;
};

// The pool of the program (the option SchedulerThreadPool); it shuts down
// when the program ends.
extern TSchedulerThreadPool g_SchedulerThreadPool;
