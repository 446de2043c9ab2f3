#pragma once
// A oneTBB arena whose threads run on an alternate signal stack: the crash
// handler then runs also when the body of a parallel loop overflows the
// stack of a thread that oneTBB started. Each thread takes its stack as it
// joins the arena and keeps it for its life.

#include <tbb/task_arena.h>
#include <tbb/task_scheduler_observer.h>

#include "platform/signal_stack.h"

#if defined(__SANITIZE_THREAD__)
#define CORVANEL_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define CORVANEL_THREAD_SANITIZER 1
#endif
#endif
#ifdef CORVANEL_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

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

// The thread sanitizer does not see how oneTBB joins a parallel loop (the
// library is built without it), so what a loop's bodies wrote on oneTBB's
// threads looks unordered with what the waiting thread does after the loop.
// Each body holds a TBody while it runs and the waiting thread a TWait around
// the loop: on their way out, normal or by an exception, the bodies mark
// their end and the waiting thread takes the marks. Nothing in other builds.
class TParallelJoin {
  enum class TSide { Body, Wait };

  template <TSide Side>
  class TScope {
   public:
    explicit TScope(TParallelJoin& join) : m_Join(join) {}
    ~TScope() {
#ifdef CORVANEL_THREAD_SANITIZER
      if constexpr (Side == TSide::Body)
        __tsan_release(&m_Join);
      else
        __tsan_acquire(&m_Join);
#endif
    }
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

   private:
    [[maybe_unused]] TParallelJoin& m_Join;
  };

 public:
  using TBody = TScope<TSide::Body>;
  using TWait = TScope<TSide::Wait>;
};
