#pragma once
// Fibers: a function run on a stack of its own by the thread that resumes
// it. A fiber runs until it yields or its function returns, and control is
// then back with the code that resumed it; resumed again, it goes on where
// it yielded. It holds memory (its stack) but no thread: a search that waits
// to be resumed costs no thread of the system.
//
// A fiber is resumed from one thread at a time and never while it runs; it
// may be resumed from a thread or from another fiber, so fibers nest. The
// function must not throw: it catches what its work throws. A finished
// fiber can be armed with a new function, its stack kept.
//
// Stacks are mapped as needed (untouched pages take no memory) with a guard
// page below them, so an overflow faults at once and reaches the crash
// handler like that of a thread's stack. The sanitizers are told of every
// switch of stacks.

#include <cstddef>
#include <memory>

class TFiber {
 public:
  using TEntry = void (*)(void* argument);

  // A fiber with a stack of at least stackBytes; null when the memory for
  // it cannot be had.
  static std::unique_ptr<TFiber> Create(size_t stackBytes);
  // Only while its function runs nothing: unarmed, or finished.
  ~TFiber();
  TFiber(const TFiber&) = delete;
  TFiber& operator=(const TFiber&) = delete;

  size_t StackBytes() const { return m_nStackBytes; }
  // entry(argument) runs from the start at the next Resume. Only while the
  // fiber is unarmed or finished.
  void Arm(TEntry entry, void* argument);
  // Runs the fiber on the calling thread from where it stood until it
  // yields or its function returns.
  void Resume();
  // Its function has returned (or it was never armed).
  bool HasEnded() const { return m_bEnded; }

  // From the fiber that runs: back to the code that resumed it; returns when
  // the fiber is resumed again. The calling thread's own code (no fiber runs)
  // cannot yield.
  static void Yield();
  // The fiber that runs on the calling thread, null outside fibers.
  static TFiber* Current();

 private:
  struct TContext;

  TFiber(void* mapping, size_t mappingBytes, size_t stackBytes);
  static void Start(unsigned high, unsigned low);
  void SwitchOut();

  void* const m_pMapping;
  const size_t m_nMappingBytes;
  const size_t m_nStackBytes;
  std::unique_ptr<TContext> m_pContext;
  TEntry m_pfnEntry = nullptr;
  void* m_pArgument = nullptr;
  bool m_bEnded = true;
  TFiber* m_pResumer = nullptr;  // the fiber that resumed this one, null for the thread's own code
};
