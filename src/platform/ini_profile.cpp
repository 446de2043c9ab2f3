/*
 * Reads and writes single keys of a settings file and keeps no text between calls: each call loads
 * the whole file and parses it into a TIniDocument. Reads go through FindValue, which gives the
 * same empty answer for an unreadable file, a missing section and a missing key, so its callers
 * fall back to their default. A write keeps an unreadable file apart from a missing one and gives
 * up on it before anything is replaced.
 */
#include "platform/ini_profile.h"

#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

#include "platform/file_replace.h"
#include "platform/ini_document.h"

namespace {

namespace fs = std::filesystem;

std::mutex& ProfileWriteMutex() {
  static std::mutex mutex;
  return mutex;
}

// The file's text; "" for a missing file, nothing when it exists but cannot
// be read (then it must not be replaced).
std::optional<std::string> ReadFileText(const fs::path& file) {
  std::error_code error;
  if (!fs::exists(file, error)) return error ? std::nullopt : std::optional<std::string>("");
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

std::optional<std::string> FindValue(const fs::path& file, std::string_view section, std::string_view key) {
  const auto text = ReadFileText(file);
  if (!text) return std::nullopt;
  return TIniDocument(*text).Find(section, key);
}

}  // namespace

std::string ReadProfileString(const fs::path& file, std::string_view section, std::string_view key,
                              std::string_view defaultValue) {
  if (auto value = FindValue(file, section, key)) return *value;
  while (!defaultValue.empty() && defaultValue.back() == ' ') defaultValue.remove_suffix(1);
  return std::string(defaultValue);
}

int32_t ReadProfileInt(const fs::path& file, std::string_view section, std::string_view key, int32_t defaultValue) {
  const auto value = FindValue(file, section, key);
  return value && !value->empty() ? ParseProfileInt(*value) : defaultValue;
}

int32_t ParseProfileInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  uint32_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    magnitude = magnitude * 10 + static_cast<uint32_t>(text[i] - '0');
  // The sign is applied in unsigned arithmetic, where wrapping is defined: "-5" gives 2^32 - 5,
  // which converts to -5, and "4294967297" has already wrapped to 1.
  return static_cast<int32_t>(negative ? 0u - magnitude : magnitude);
}

bool WriteProfileString(const fs::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
  // Held from the read to the replacement; otherwise two writers could start from the same text
  // and the later one would drop the other's key.
  std::lock_guard lock(ProfileWriteMutex());
  // Through a link the file it points to is changed, not the link.
  std::error_code error;
  const bool isLink = fs::symlink_status(file, error).type() == fs::file_type::symlink;
  const fs::path target = isLink ? fs::canonical(file, error) : file;
  // A link to a missing file fails here. The error counts for links alone, as symlink_status may
  // also set it for a file not made yet.
  if (isLink && error) return false;
  const auto text = ReadFileText(target);
  if (!text) return false;
  TIniDocument document(*text);
  return document.Set(section, key, value) && ReplaceFileText(target, document.Text());
}
