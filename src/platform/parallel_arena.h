#pragma once
// A oneTBB arena whose threads run on an alternate signal stack: the crash
// handler then runs also when the body of a parallel loop overflows the
// stack of a thread that oneTBB started. Each thread takes its stack as it
// joins the arena and keeps it for its life.

#include <tbb/task_arena.h>
#include <tbb/task_scheduler_observer.h>

#include "platform/signal_stack.h"

class TSignalStackArena {
 public:
  explicit TSignalStackArena(int threads) : m_Arena(threads), m_Observer(m_Arena) { m_Observer.observe(true); }
  ~TSignalStackArena() { m_Observer.observe(false); }
  TSignalStackArena(const TSignalStackArena&) = delete;
  TSignalStackArena& operator=(const TSignalStackArena&) = delete;

  tbb::task_arena& Arena() { return m_Arena; }

 private:
  class TObserver final : public tbb::task_scheduler_observer {
   public:
    explicit TObserver(tbb::task_arena& arena) : tbb::task_scheduler_observer(arena) {}
    void on_scheduler_entry(bool) override { EnsureThreadSignalStack(); }
  };

  tbb::task_arena m_Arena;
  TObserver m_Observer;
};
