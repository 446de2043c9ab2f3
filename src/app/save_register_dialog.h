#pragma once
// What the save dialog of the temporary register stored last: the size limit
// of the saved register and whether it is compressed.

#include <atomic>
#include <cstdint>

extern std::atomic<uint32_t> g_nTmpRegSaveSizeMB;
extern std::atomic<uint8_t> g_bTmpRegSaveCompress;
