#pragma once
// Worker ids of the search threads.
//
// Pass threads are 0 .. n - 1 (n = m_nRootWorkers). A level spawned below
// them numbers its workers in a tree: with radix h, the first level starts at
// n, a worker w of the previous level owns the h ids from
// l + (w - m) * h, and level k starts at n * (h + 1)^(k - 1), so the ranges of
// different levels and of different parents never overlap as long as every
// level uses one radix at least as large as its worker count.
//
// Ids are 16-bit and -1 means "all threads" to the problem's solving state,
// so a level whose range would leave 0 .. 32767 gets no ids at all: its
// spawner then searches the moves itself instead of wrapping onto -1 or onto
// the ids of live workers.

#include <cstdint>
#include <limits>

class TProblem;

constexpr int32_t WORKER_IDS_EXHAUSTED = std::numeric_limits<int32_t>::max();

// Whether the count ids from first are all valid live worker ids.
constexpr bool IsWorkerIdRangeUsable(int32_t first, int32_t count) {
  return first >= 0 && count >= 0 && int64_t(first) + count - 1 <= std::numeric_limits<int16_t>::max();
}

// The thread count of the run before the last change of the thread count,
// or 0 when the problem runs one thread per level or has no multithreaded
// root.
uint32_t PreviousRunThreads(const TProblem& problem);
