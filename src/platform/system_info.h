#pragma once
// The machine: physical memory and processors.

#include <cstdint>

struct TMemoryStatus {
  uint64_t m_nTotalPhysicalBytes;
  uint64_t m_nAvailablePhysicalBytes;  // what can be given to programs without swapping
};

TMemoryStatus GetPhysicalMemoryStatus();

// The number of logical processors (logical true) or of physical cores. With
// useCache the counts found by an earlier call are returned without asking the
// system again. Never fails: when the core topology cannot be read, or lists
// no core, the core count is the logical count. At least 1.
uint64_t GetProcessorCount(bool logical, bool useCache);
