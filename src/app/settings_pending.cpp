#include "app/settings.h"

#include "platform/system_info.h"

// Not yet built: reading options.ini; neutral behaviour: every setting has the default of a missing file.
std::atomic<uint8_t> g_bQuickMode{1};
std::atomic<int16_t> g_nSchedulerLevels{6};
std::atomic<uint8_t> g_bCustomScheduler{1};
std::atomic<uint8_t> g_nUseMainVariantAsSortIndications{0};
std::atomic<uint8_t> g_nMultithreadingLevels{1};
// MaxMemRatioForTempReg 20: a fifth of the physical memory.
std::atomic<uint32_t> g_nTempRegMemoryBudgetMB{uint32_t((GetPhysicalMemoryStatus().m_nTotalPhysicalBytes >> 20) * 20 / 100)};
std::atomic<uint8_t> g_bSmallTempRegister{0};
