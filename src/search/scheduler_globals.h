#pragma once
// Process-wide state of the schedulers of black-to-move jobs.
//
// Lock order: g_csScheduler, then a scheduler's slot lock, then a job
// thread's scheduler map lock (taken with TryEnter) or a scheduler's child
// set lock. g_csScheduler is re-entered by the nested calls of suspension
// and resumption, so it is recursive.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/critical_section.h"

class TSearchData;

extern TRecursiveCriticalSection g_csScheduler;
// Running jobs of all schedulers (the progress panel shows it).
extern std::atomic<int32_t> g_nSchedulerJobsRunning;
// Called with a finished job's search data and the search data the progress
// display should show instead (null: nothing).
using TSchedulerDisplayHook = void (*)(TSearchData* job, TSearchData* instead);
extern std::atomic<TSchedulerDisplayHook> g_pfnSchedulerDisplayHook;

// Memory one job holds while it lives: its thread's stack, the search data
// with its ply stack and its home position.
size_t SchedulerJobBytes(uint16_t rootPlies);
// How many jobs fit into the budget at once.
uint32_t SchedulerJobCap(uint64_t budgetBytes, uint16_t rootPlies);
// The cap for the scheduler memory budget of the settings.
uint32_t MaxSchedulerJobs(uint16_t rootPlies);

// One step down the scale of thread priorities (the lowest stays).
int LowerThreadPriority(int priority);
