#pragma once
// Stack size of a thread that searches: 2048 bytes per ply of the deepest
// search it may run, at least 1 MiB.

#include <algorithm>
#include <cstddef>
#include <cstdint>

constexpr size_t SEARCH_THREAD_MIN_STACK_BYTES = 0x100000;
constexpr size_t SEARCH_STACK_BYTES_PER_PLY = 2048;

constexpr size_t SearchThreadStackBytes(uint32_t plies) {
  return std::max(SEARCH_THREAD_MIN_STACK_BYTES, size_t{plies} * SEARCH_STACK_BYTES_PER_PLY);
}
