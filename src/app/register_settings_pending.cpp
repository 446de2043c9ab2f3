// Not yet built: reading options.ini and the save dialog; neutral behaviour: the defaults of a missing settings file.
#include "app/register_settings.h"

std::atomic<uint8_t> g_bCheckTempRegCoherency{0};
std::atomic<int32_t> g_nAutoSaveMinutes{240};
std::atomic<int32_t> g_nAutoSaveMB{256};
std::atomic<uint8_t> g_bLogToFileTmpRegLoad{0};
std::atomic<uint8_t> g_bRegisterInfoLog{0};
std::atomic<uint32_t> g_nTmpRegSaveSizeMB{256};
std::atomic<uint8_t> g_bTmpRegSaveCompress{1};
