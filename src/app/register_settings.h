#pragma once
// Settings of options.ini (section "chess") that the registers read, and the
// values of the save dialog of the temporary register. Engine threads read
// them without a lock while the options dialog may change them.

#include <atomic>
#include <cstdint>

extern std::atomic<uint8_t> g_bCheckTempRegCoherency;  // report contradictions of exact results
extern std::atomic<int32_t> g_nAutoSaveMinutes;        // 0: no auto-save
extern std::atomic<int32_t> g_nAutoSaveMB;             // size limit of an auto-saved register
extern std::atomic<uint8_t> g_bLogToFileTmpRegLoad;    // "TmpRegLoad.log"
extern std::atomic<uint8_t> g_bRegisterInfoLog;        // "registerInfo.log"

// What the save dialog of the temporary register stored last.
extern std::atomic<uint32_t> g_nTmpRegSaveSizeMB;
extern std::atomic<uint8_t> g_bTmpRegSaveCompress;
