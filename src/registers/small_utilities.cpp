/*
 * Thin wrappers over the file system, the memory status and the bit count, plus a keyboard query
 * that the window installs as a function pointer. The pointer is atomic, so it can be set while
 * other threads ask.
 */
#include "registers/small_utilities.h"

#include <atomic>
#include <bit>
#include <filesystem>
#include <fstream>

#include "platform/system_info.h"

namespace {

std::atomic<TModifierKeysQuery> g_pfnModifierKeysQuery{nullptr};

bool IsModifierDown(TModifierKey key) {
  TModifierKeysQuery query = g_pfnModifierKeysQuery.load();
  return query && (query() & key);
}

}  // namespace

// The file is opened first so that one that exists but cannot be read also gives -1.
int64_t GetFileSizeByName(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return -1;
  std::error_code error;
  uintmax_t size = std::filesystem::file_size(path, error);
  return error ? -1 : int64_t(size);
}

// False covers both an existing path and a failed creation.
bool CreateEmptyFileIfMissing(const std::string& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return false;
  std::ofstream file(path);
  return bool(file);
}

uint64_t GetTotalPhysicalMemory() { return GetPhysicalMemoryStatus().m_nTotalPhysicalBytes; }

void SetModifierKeysQuery(TModifierKeysQuery query) { g_pfnModifierKeysQuery.store(query); }
bool IsControlKeyDown() { return IsModifierDown(MODIFIER_CONTROL); }
bool IsShiftKeyDown() { return IsModifierDown(MODIFIER_SHIFT); }

uint32_t CountSetBits64(uint64_t word) { return uint32_t(std::popcount(word)); }
