// The longest stipulation on two pass threads: their final pass follows a
// line of #300 all the way down to three plies left, with probes nested in
// the nodes at its end, and finds the keys one thread finds, with half the
// thread's stack or more still unused at the deepest point.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>

#include "board/results.h"
#include "search/threads/pass_problem_support.h"
#include "support/positions.h"

namespace {

constexpr uint64_t UNTOUCHED = 0x5eedf00d5eedf00dull;
// Left unpainted below the measuring frame: the calls it makes to paint.
constexpr size_t PAINTER_ROOM = 4096;

// The first-move search that left the least of its thread's stack unused:
// the stack it took at its deepest and the thread's whole stack.
struct TStackUse {
  size_t m_nDeepest = 0;
  size_t m_nWhole = 1;
};
std::mutex g_StackUseLock;
TStackUse g_WorstStackUse;

struct TThreadStack {
  uint64_t* m_pLowest;  // the lowest word the thread may use
  char* m_pTop;
};

TThreadStack CurrentThreadStack() {
  pthread_attr_t attributes;
  pthread_getattr_np(pthread_self(), &attributes);
  void* lowest = nullptr;
  size_t bytes = 0;
  pthread_attr_getstack(&attributes, &lowest, &bytes);
  pthread_attr_destroy(&attributes);
  return {static_cast<uint64_t*>(lowest), static_cast<char*>(lowest) + bytes};
}

// The unused stack below the caller is painted and, after the search, read
// back from the bottom: the first word the search wrote is the deepest it
// went. Words are written one by one (no memset), outside the address
// sanitizer's checks: the red zones of frames long returned may still be
// marked there.
[[gnu::no_sanitize_address, gnu::noinline]] void Paint(volatile uint64_t* from, volatile uint64_t* to) {
  for (volatile uint64_t* word = from; word < to; ++word) *word = UNTOUCHED;
}

[[gnu::no_sanitize_address, gnu::noinline]] const volatile uint64_t* FirstTouched(const volatile uint64_t* from,
                                                                             const volatile uint64_t* to) {
  while (from < to && *from == UNTOUCHED) ++from;
  return from;
}

// The pass threads' search of a first move (the black-to-move node), the
// deepest stack it took noted.
int8_t SearchNotingTheDeepestStack(TChessboard& afterMove) {
  const TThreadStack stack = CurrentThreadStack();
  volatile char here = 0;
  auto* const paintedEnd = reinterpret_cast<volatile uint64_t*>(
      (reinterpret_cast<uintptr_t>(&here) - PAINTER_ROOM) & ~uintptr_t(7));
  Paint(stack.m_pLowest, paintedEnd);
  const int8_t result = afterMove.FindMateBlackNode<NODE_KIND_SOLVING, 0>();
  const auto* deepest = reinterpret_cast<const volatile char*>(FirstTouched(stack.m_pLowest, paintedEnd));
  const TStackUse use{size_t(stack.m_pTop - deepest), size_t(stack.m_pTop - reinterpret_cast<char*>(stack.m_pLowest))};
  std::lock_guard lock(g_StackUseLock);
  if (use.m_nDeepest * g_WorstStackUse.m_nWhole > g_WorstStackUse.m_nDeepest * use.m_nWhole) g_WorstStackUse = use;
  return result;
}

TEST(DeepestLine, MateInThreeHundredOnTwoThreadsKeepsHalfTheStack) {
  TPassProblem problem("7k/8/3KR3/8/8/8/8/8 w - - 0 1", 599, 2);
  problem.Problem().m_nSolveMode = SOLVE_ALL_SOLUTIONS | SOLVE_MULTITHREADED;
  TMoveList keys;
  const int8_t result = problem.Run(keys, {.m_pfnSearch = SearchNotingTheDeepestStack});
  ASSERT_TRUE(result == DRIVER_DONE || result == DRIVER_KEY_FOUND) << int(result);
  std::set<std::string> found;
  for (const TMove& key : keys) found.insert(MoveText(key));
  // Every legal move mates within the stipulation: the king's seven and the
  // rook's ten.
  EXPECT_EQ(found, (std::set<std::string>{"d6c5", "d6c6", "d6c7", "d6d5", "d6d7", "d6e5", "d6e7", "e6e1", "e6e2",
                                          "e6e3", "e6e4", "e6e5", "e6e7", "e6e8", "e6f6", "e6g6", "e6h6"}));
  const TStackUse worst = g_WorstStackUse;
  RecordProperty("deepest_stack_bytes", std::to_string(worst.m_nDeepest));
  RecordProperty("thread_stack_bytes", std::to_string(worst.m_nWhole));
  EXPECT_LE(2 * worst.m_nDeepest, worst.m_nWhole) << worst.m_nDeepest << " bytes of " << worst.m_nWhole;
}

}  // namespace
