#pragma once
// Which searches use the temporary register: every search, whatever its
// length, since a result stored for a position holds in any search that
// reaches it with the same plies left. The setting
// TempRegisterAboveNinePliesOnly keeps the register to searches of more than
// 9 plies at their root, the older rule, so that runs can be compared.

#include <atomic>
#include <cstdint>

#include "app/settings.h"

inline bool IsTempRegisterInUse(uint16_t rootPlies) {
  constexpr uint16_t LONG_SEARCH_PLIES = 10;
  return rootPlies >= LONG_SEARCH_PLIES || !g_bTempRegisterAboveNinePliesOnly.load(std::memory_order_relaxed);
}
