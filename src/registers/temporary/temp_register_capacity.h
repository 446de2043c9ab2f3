#pragma once
// The slot count of a problem's temporary register for a search of the given
// plies at the problem's root: small for short problems and while the find
// dialog solves problem after problem, large only for long stipulations with
// memory to spare. Defined in aggregated_temporary_register.cpp.

#include <cstdint>

uint32_t TempRegisterCapacity(uint16_t rootPlies, bool bSmallRegister, uint32_t memoryBudgetMB);
// The same with the program's settings.
uint32_t TempRegisterCapacity(uint16_t rootPlies);
