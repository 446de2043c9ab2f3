#include "platform/signal_stack.h"

#include <signal.h>

namespace {

// Room for the crash handler: it formats its lines in small buffers and
// walks the stack.
constexpr size_t SIGNAL_STACK_BYTES = 64 * 1024;

}  // namespace

TSignalStack::TSignalStack() : m_pStack(new (std::nothrow) char[SIGNAL_STACK_BYTES]) {
  if (!m_pStack) return;
  stack_t stack{};
  stack.ss_sp = m_pStack.get();
  stack.ss_size = SIGNAL_STACK_BYTES;
  m_bInstalled = sigaltstack(&stack, nullptr) == 0;
}

TSignalStack::~TSignalStack() {
  if (!m_bInstalled) return;
  stack_t disabled{};
  disabled.ss_flags = SS_DISABLE;
  sigaltstack(&disabled, nullptr);
}

void EnsureThreadSignalStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  thread_local const TSignalStack stack;
}
