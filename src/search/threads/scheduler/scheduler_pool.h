#pragma once
// The threads that run the schedulers' jobs.
//
// A job is a deep recursive search that its scheduler suspends and resumes
// many times. It runs as a thread of execution of its own: a fiber, with a
// deep stack of its own, run on the system thread of the node that waits for
// it (platform/fiber.h). A job that waits to go on holds its stack, never a
// system thread, so the system threads of a run are those of its pass
// threads and levels, however many jobs the schedulers keep.
//
// Mapping a deep stack for each job would be slow, so the job thread of a
// finished job parks in one process-wide pool and is handed the next job,
// the most recently parked first. With the pool switched off, or with 512
// threads parked already, a job thread is freed after its job.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/fiber.h"

// The thread of execution of one job.
using TSchedulerThread = TFiber;

class TSchedulerThreadPool {
 public:
  static constexpr size_t MAX_PARKED = 512;

  // enabled: the option that lets finished job threads park.
  explicit TSchedulerThreadPool(const std::atomic<uint8_t>& enabled, size_t maxParked = MAX_PARKED);
  TSchedulerThreadPool(const TSchedulerThreadPool&) = delete;
  TSchedulerThreadPool& operator=(const TSchedulerThreadPool&) = delete;

  // A parked job thread whose stack is large enough, else a new one; null
  // when the memory for one cannot be had.
  std::unique_ptr<TSchedulerThread> AcquireThread(size_t stackBytes);
  // A job thread whose job has ended: parked for the next job, or freed.
  void ParkThread(std::unique_ptr<TSchedulerThread> thread);
  // Frees every parked job thread.
  void Shutdown();

  size_t CountParked() const;

 private:
  const std::atomic<uint8_t>& m_bEnabled;
  const size_t m_nMaxParked;
  mutable std::mutex m_Mutex;                                // guards the parked threads
  std::vector<std::unique_ptr<TSchedulerThread>> m_Parked;  // newest at the back
};

// The pool of the program (the option SchedulerThreadPool).
extern TSchedulerThreadPool g_SchedulerThreadPool;
