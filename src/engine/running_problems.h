#pragma once
// Which problems are being solved and which of them are being stopped. The
// window asks before it starts or stops anything; the engine threads enter
// and leave their problems. Lock order: g_csRunState first, then the reader
// or writer side of one set.

#include <cstddef>
#include <cstdint>
#include <set>

#include "platform/critical_section.h"
#include "registers/rw_spin_lock.h"

extern std::set<int32_t> setRunningProblemsIds;
extern std::set<int32_t> setProblemsBeingStoppedIds;
extern TRecursiveRWSpinLock g_lockRunningProblemsIds;
extern TRecursiveRWSpinLock g_lockProblemsBeingStoppedIds;
extern TRecursiveCriticalSection g_csRunState;

// Enters (on) or removes (off) the problem; removing also ends its stop.
void SetCurrentProblemRunning(bool bOn);
void SetProblemRunning(bool bOn, int32_t problemId);
bool IsAnyProblemRunning();
size_t CountRunningProblems();
// With bMarkAsStopping a running problem is entered as being stopped.
bool IsProblemRunning(int32_t problemId, bool bMarkAsStopping);
// False when the window shows no problem.
bool IsCurrentProblemRunning();
bool IsProblemBeingStopped(int32_t problemId);
// Forgets every running problem (the window closes).
void ClearRunningProblems();
