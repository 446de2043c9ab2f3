#include "app/precalc_setting.h"

// Not yet built: reading MaxMemRatioForPrecalculatedData from options.ini; neutral behaviour: 0, no precalculated data.
std::atomic<uint32_t> g_nMaxMemRatioForPrecalculatedData{0};
