/*
 * Chooses the temporary register's capacity from three sizes by root depth, the small-register
 * setting and the memory budget.
 */
#include "search/temp_register_capacity.h"

#include "app/problem_search.h"
#include "app/settings.h"

uint32_t TempRegisterCapacity(uint16_t rootPlies, bool bSmallRegister, uint32_t memoryBudgetMB) {
  if (rootPlies < 15 || bSmallRegister) return 0x4000;
  // At 23 plies a budget of 8192 still gives 0x80000; 8193 gives 0x400000.
  if (rootPlies < 23 || memoryBudgetMB <= 8192) return 0x80000;
  return 0x400000;
}

uint32_t TempRegisterCapacity(uint16_t rootPlies) {
  return TempRegisterCapacity(rootPlies, g_bSmallTempRegister.load(std::memory_order_relaxed),
                              g_nTempRegMemoryBudgetMB.load(std::memory_order_relaxed));
}
