#include "platform/fiber.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#define CORVANEL_FIBER_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define CORVANEL_FIBER_TSAN 1
#endif

// The saved registers of the fiber and of the code that resumed it, with
// what the sanitizers keep of each side.
struct TFiber::TContext {
  ucontext_t m_Fiber;
  ucontext_t m_Resumer;
#ifdef CORVANEL_FIBER_ASAN
  void* m_pFakeStack = nullptr;  // the fiber's, while it yields
  const void* m_pResumerStack = nullptr;
  size_t m_nResumerStackBytes = 0;
#endif
#ifdef CORVANEL_FIBER_TSAN
  void* m_pTsanFiber = nullptr;
  void* m_pTsanResumer = nullptr;
#endif
};

namespace {

thread_local TFiber* t_pCurrentFiber = nullptr;

size_t PageBytes() {
  static const size_t page = size_t(sysconf(_SC_PAGESIZE));
  return page;
}

}  // namespace

std::unique_ptr<TFiber> TFiber::Create(size_t stackBytes) {
  const size_t page = PageBytes();
  const size_t stack = (stackBytes + page - 1) / page * page;
  const size_t mappingBytes = stack + page;
  void* mapping = mmap(nullptr, mappingBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  if (mprotect(mapping, page, PROT_NONE) != 0) {
    munmap(mapping, mappingBytes);
    return nullptr;
  }
  std::unique_ptr<TFiber> fiber(new (std::nothrow) TFiber(mapping, mappingBytes, stack));
  if (!fiber || !fiber->m_pContext) {
    if (!fiber) munmap(mapping, mappingBytes);
    return nullptr;
  }
  return fiber;
}

TFiber::TFiber(void* mapping, size_t mappingBytes, size_t stackBytes)
    : m_pMapping(mapping),
      m_nMappingBytes(mappingBytes),
      m_nStackBytes(stackBytes),
      m_pContext(new (std::nothrow) TContext) {}

TFiber::~TFiber() {
#ifdef CORVANEL_FIBER_TSAN
  if (m_pContext && m_pContext->m_pTsanFiber) __tsan_destroy_fiber(m_pContext->m_pTsanFiber);
#endif
  munmap(m_pMapping, m_nMappingBytes);
}

void TFiber::Arm(TEntry entry, void* argument) {
  m_pfnEntry = entry;
  m_pArgument = argument;
  m_bEnded = false;
#ifdef CORVANEL_FIBER_ASAN
  // The job before may have left by an exception, whose frames the
  // sanitizer still marks: the new function starts on a clean stack.
  ASAN_UNPOISON_MEMORY_REGION(static_cast<char*>(m_pMapping) + PageBytes(), m_nStackBytes);
#endif
  ucontext_t& context = m_pContext->m_Fiber;
  getcontext(&context);
  context.uc_stack.ss_sp = static_cast<char*>(m_pMapping) + PageBytes();
  context.uc_stack.ss_size = m_nStackBytes;
  context.uc_link = nullptr;
  const auto self = reinterpret_cast<uintptr_t>(this);
  makecontext(&context, reinterpret_cast<void (*)()>(&TFiber::Start), 2, unsigned(self >> 32), unsigned(self));
#ifdef CORVANEL_FIBER_TSAN
  // A fresh fiber for the sanitizer too: the one before ended inside Start,
  // whose frame it would keep.
  if (m_pContext->m_pTsanFiber) __tsan_destroy_fiber(m_pContext->m_pTsanFiber);
  m_pContext->m_pTsanFiber = __tsan_create_fiber(0);
#endif
}

void TFiber::Start(unsigned high, unsigned low) {
  TFiber& fiber = *reinterpret_cast<TFiber*>((uintptr_t(high) << 32) | uintptr_t(low));
#ifdef CORVANEL_FIBER_ASAN
  __sanitizer_finish_switch_fiber(nullptr, &fiber.m_pContext->m_pResumerStack,
                                  &fiber.m_pContext->m_nResumerStackBytes);
#endif
  fiber.m_pfnEntry(fiber.m_pArgument);
  fiber.m_bEnded = true;
  fiber.SwitchOut();
  std::abort();  // a finished fiber is armed anew before it is resumed
}

void TFiber::Resume() {
  if (m_bEnded) return;
  m_pResumer = t_pCurrentFiber;
  t_pCurrentFiber = this;
  TContext& context = *m_pContext;
#ifdef CORVANEL_FIBER_TSAN
  context.m_pTsanResumer = __tsan_get_current_fiber();
  __tsan_switch_to_fiber(context.m_pTsanFiber, 0);
#endif
#ifdef CORVANEL_FIBER_ASAN
  void* fakeStack = nullptr;
  __sanitizer_start_switch_fiber(&fakeStack, static_cast<char*>(m_pMapping) + PageBytes(), m_nStackBytes);
#endif
  swapcontext(&context.m_Resumer, &context.m_Fiber);
#ifdef CORVANEL_FIBER_ASAN
  __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
  t_pCurrentFiber = m_pResumer;
}

// From the fiber's stack to its resumer's; a finished fiber never comes back.
void TFiber::SwitchOut() {
  TContext& context = *m_pContext;
#ifdef CORVANEL_FIBER_TSAN
  __tsan_switch_to_fiber(context.m_pTsanResumer, 0);
#endif
#ifdef CORVANEL_FIBER_ASAN
  __sanitizer_start_switch_fiber(m_bEnded ? nullptr : &context.m_pFakeStack, context.m_pResumerStack,
                                 context.m_nResumerStackBytes);
#endif
  swapcontext(&context.m_Fiber, &context.m_Resumer);
#ifdef CORVANEL_FIBER_ASAN
  __sanitizer_finish_switch_fiber(context.m_pFakeStack, &context.m_pResumerStack, &context.m_nResumerStackBytes);
#endif
}

void TFiber::Yield() {
  if (TFiber* fiber = t_pCurrentFiber) fiber->SwitchOut();
}

TFiber* TFiber::Current() { return t_pCurrentFiber; }
