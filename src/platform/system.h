#pragma once
// The machine and its processes: physical memory and processors, the
// program's own process and the others it asks about.

#include <cstdint>
#include <string>

// The machine: physical memory and processors.

struct TMemoryStatus {
  uint64_t m_nTotalPhysicalBytes;
  uint64_t m_nAvailablePhysicalBytes;  // what can be given to programs without swapping
};

TMemoryStatus GetPhysicalMemoryStatus();
// Total physical memory in bytes.
uint64_t GetTotalPhysicalMemory();

// The number of logical processors (logical true) or of physical cores the
// process may run on: those of its affinity mask (taskset, a container's
// CPU set), which every count of threads to start is taken from. With
// useCache the counts found by an earlier call are returned without asking
// the system again. Never fails: when the mask cannot be read the machine's
// processors count; when the core topology cannot be read, or lists no core,
// the core count is the logical count. At least 1.
uint64_t GetProcessorCount(bool logical, bool useCache);

// Counts that GetProcessorCount gives in place of the mask's, for tests that
// need a number of processors: a machine's counts vary with its mask, and
// code under test takes its thread counts from them. No cores gives the
// mask's again. Set while no other thread asks; returns the counts set
// before.
struct TProcessorCounts {
  uint64_t m_nLogical;
  uint64_t m_nCores;
};
TProcessorCounts SetProcessorCountsForTests(TProcessorCounts counts);
// The same for the whole machine, whatever the mask: the processors a mask
// can name (the window's affinity menu). Never cached.
uint64_t GetMachineProcessorCount(bool logical);

// Processes: the program's own id, whether another process still runs, the
// program file another process runs, and the program's own memory use.
uint32_t GetOwnProcessId();

// False for 0, for an id that no process has, and for a process that has
// ended but not yet been reaped.
bool IsProcessRunning(uint32_t processId);

// The full path of the program file of a running process; empty when the
// process does not exist or its file may not be inspected.
std::string GetProcessExecutablePath(uint32_t processId);

// The physical memory the program occupies now (its resident set), in bytes;
// 0 when it cannot be read.
uint64_t GetOwnResidentMemoryBytes();
