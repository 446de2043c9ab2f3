#pragma once
// Small system queries used across the program.

#include <cstdint>
#include <string>

// Size in bytes of the file, -1 when it cannot be opened or sized.
int64_t GetFileSizeByName(const std::string& path);
// Creates an empty file unless the path names an existing one; true when it
// created it.
bool CreateEmptyFileIfMissing(const std::string& path);
// Total physical memory in bytes.
uint64_t GetTotalPhysicalMemory();

// The window installs the query of the keyboard's modifier keys; without a
// window no key is down.
enum TModifierKey : uint8_t { MODIFIER_CONTROL = 1, MODIFIER_SHIFT = 2 };
using TModifierKeysQuery = uint8_t (*)();
void SetModifierKeysQuery(TModifierKeysQuery query);
bool IsControlKeyDown();
bool IsShiftKeyDown();

uint32_t CountSetBits64(uint64_t word);
