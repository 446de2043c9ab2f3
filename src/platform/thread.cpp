#include "platform/thread.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/sanitizers.h"
#include "platform/signal_stack.h"

struct TThreadState {
  std::function<void()> m_Body;
  pthread_t m_Handle{};
  TEvent m_Ended{TEvent::TReset::Manual};
  TEvent m_Resumed;
  bool m_bAbandoned = false;  // set before m_Resumed when the body must not run

  std::mutex m_Mutex;  // guards the id and the pending priority
  std::condition_variable m_IdKnown;
  uint32_t m_nId = 0;
  std::optional<int> m_PendingPriority;

  TThreadState(std::function<void()> body, bool suspended)
      : m_Body(std::move(body)), m_Resumed(TEvent::TReset::Manual, !suspended) {}
};

namespace {

// The process's nice value, read once; a change of the process's priority
// class moves it.
std::atomic<int>& ProcessNice() {
  static std::atomic<int> nice{getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()))};
  return nice;
}

// The engine's priority levels spread over nice values around the process's
// own (that of its main thread): one level is two nice steps, the extremes go
// to the ends of the range.
int NiceForPriority(int priority) {
  const int processNice = ProcessNice().load(std::memory_order_relaxed);
  int offset = -2 * priority;
  if (priority <= THREAD_PRIORITY_IDLE) offset = 19 - processNice;
  if (priority >= THREAD_PRIORITY_TIME_CRITICAL) offset = -20 - processNice;
  return std::clamp(processNice + offset, -20, 19);
}

}  // namespace

void SetProcessNiceBase(int nice) { ProcessNice().store(nice, std::memory_order_relaxed); }

namespace {

bool ApplyPriority(uint32_t threadId, int priority) {
  return setpriority(PRIO_PROCESS, threadId, NiceForPriority(priority)) == 0;
}

// The address sanitizer puts red zones around every local of a frame: a
// search as deep as the ply stack allows needs several times the stack that
// a plain build sizes for it.
constexpr size_t STACK_FACTOR = ADDRESS_SANITIZER ? 4 : 1;

size_t StackSizeForRequest(size_t stackBytes) {
  stackBytes *= STACK_FACTOR;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t minimum = static_cast<size_t>(PTHREAD_STACK_MIN);
  const size_t rounded = (std::max(stackBytes, minimum) + page - 1) / page * page;
  return rounded;
}

void PublishId(TThreadState& state) {
  std::lock_guard lock(state.m_Mutex);
  state.m_nId = CurrentThreadId();
  if (state.m_PendingPriority) ApplyPriority(state.m_nId, *state.m_PendingPriority);
  state.m_IdKnown.notify_all();
}

void* ThreadEntry(void* argument) {
  std::shared_ptr<TThreadState> state(std::move(*static_cast<std::shared_ptr<TThreadState>*>(argument)));
  delete static_cast<std::shared_ptr<TThreadState>*>(argument);
  PublishId(*state);
  state->m_Resumed.Wait();
  const TSignalStack signalStack;
  if (!state->m_bAbandoned) {
    try {
      state->m_Body();
    } catch (...) {
      std::terminate();
    }
  }
  state->m_Body = nullptr;  // release what the body captured before the end is announced
  state->m_Ended.Set();
  return nullptr;
}

bool CreateSystemThread(const std::shared_ptr<TThreadState>& state, size_t stackBytes) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  bool created = false;
  if (stackBytes == 0 || pthread_attr_setstacksize(&attributes, StackSizeForRequest(stackBytes)) == 0) {
    auto* argument = new std::shared_ptr<TThreadState>(state);
    created = pthread_create(&state->m_Handle, &attributes, ThreadEntry, argument) == 0;
    if (!created) delete argument;
  }
  pthread_attr_destroy(&attributes);
  return created;
}

}  // namespace

std::unique_ptr<TThread> TThread::Start(std::function<void()> body, size_t stackBytes, TStart start) {
  try {
    auto state = std::make_shared<TThreadState>(std::move(body), start == TStart::Suspended);
    if (!CreateSystemThread(state, stackBytes)) return nullptr;
    return std::unique_ptr<TThread>(new TThread(std::move(state)));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

TThread::TThread(std::shared_ptr<TThreadState> state) : m_pState(std::move(state)) {}

TThread::~TThread() {
  if (!m_pState->m_Resumed.IsSet()) {
    m_pState->m_bAbandoned = true;
    m_pState->m_Resumed.Set();
  }
  Join();
}

void TThread::Resume() { m_pState->m_Resumed.Set(); }

bool TThread::SetPriority(int priority) {
  if (HasEnded()) return false;  // its id may already belong to another thread
  std::lock_guard lock(m_pState->m_Mutex);
  if (m_pState->m_nId != 0) return ApplyPriority(m_pState->m_nId, priority);
  m_pState->m_PendingPriority = priority;
  return true;
}

uint32_t TThread::GetId() const {
  std::unique_lock lock(m_pState->m_Mutex);
  m_pState->m_IdKnown.wait(lock, [this] { return m_pState->m_nId != 0; });
  return m_pState->m_nId;
}

bool TThread::HasEnded() const { return m_pState->m_Ended.IsSet(); }

bool TThread::Wait(uint32_t timeoutMs) { return m_pState->m_Ended.Wait(timeoutMs); }

TEvent& TThread::EndedEvent() { return m_pState->m_Ended; }

void TThread::Join() {
  if (!m_bJoinable) return;
  pthread_join(m_pState->m_Handle, nullptr);
  m_bJoinable = false;
}

void TThread::Detach() {
  if (!m_bJoinable) return;
  pthread_detach(m_pState->m_Handle);
  m_bJoinable = false;
}

uint32_t CurrentThreadId() { return static_cast<uint32_t>(gettid()); }

void SleepMs(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

void YieldThread() { std::this_thread::yield(); }
