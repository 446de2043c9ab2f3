#pragma once
// The language of the user texts (setting LanguageId): 0 Polish, 1 English,
// 2 Ukrainian; any other value shows the English texts.

#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> g_nLanguageId;
