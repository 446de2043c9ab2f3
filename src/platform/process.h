#pragma once
// Processes: the program's own id, whether another process still runs, the
// program file another process runs, and the program's own memory use.

#include <cstdint>
#include <string>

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
