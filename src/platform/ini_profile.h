#pragma once
// Settings files read and written one key at a time, with the behaviour of
// the profile functions the settings were designed for (see ini_document.h
// for how the text is read). A file that is missing or cannot be read gives
// the defaults.
//
// A write reads the whole file, changes one line (or adds the key or the
// section) and puts the new text in place by renaming a completed copy, so
// a failed write leaves the old file whole. Writes within the program are
// serialised.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// The key's value; the default (less trailing blanks) when the file, the
// section or the key is missing. A key present with an empty value gives "".
std::string ReadProfileString(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view defaultValue);

// The key's value read as a decimal integer (ParseProfileInt); the default
// when the file, the section or the key is missing or the value is empty.
int32_t ReadProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                       int32_t defaultValue);

// Leading blanks, an optional sign, then the leading decimal digits; the
// rest is ignored. No digits give 0 ("abc", "-", "0x1F" read as 0). Larger
// numbers wrap around modulo 2^32, as the original parser's 32-bit sum did.
int32_t ParseProfileInt(std::string_view text);

// Creates the file, the section or the key as needed; false when the name is
// unusable (TIniDocument::Set) or the file cannot be read or written, and
// then the file is unchanged.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value);
