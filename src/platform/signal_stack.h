#pragma once
// An alternate signal stack for the calling thread, so that a handler of a
// fatal signal still runs when the thread's own stack is exhausted. Every
// thread of the platform layer takes one; other threads take one with a
// TSignalStack for their life, or, when something else starts them (the
// threads of oneTBB), with EnsureThreadSignalStack.

#include <cstddef>
#include <memory>

class TSignalStack {
 public:
  TSignalStack();
  ~TSignalStack();
  TSignalStack(const TSignalStack&) = delete;
  TSignalStack& operator=(const TSignalStack&) = delete;

 private:
  std::unique_ptr<char[]> m_pStack;
  bool m_bInstalled = false;
};

// Gives the calling thread an alternate signal stack for the rest of its
// life, unless it has one already.
void EnsureThreadSignalStack();
