#include "app/temp_problem_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* TEMP_FOLDER = "tmp";

// Line ends become CRLF; those that already are stay as they are.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace

bool WriteUtf8TempFile(std::string& name, std::optional<std::string_view> text, bool bAddX) {
  std::error_code error;
  if (!fs::is_directory(TEMP_FOLDER, error)) fs::create_directory(TEMP_FOLDER, error);
  for (int n = 1;; ++n) {
    const std::string candidate =
        (fs::path(TEMP_FOLDER) / (name + std::to_string(n) + ".cp" + (bAddX ? "x" : ""))).string();
    // Exclusive creation: a file another instance has just made is skipped,
    // never appended to.
    std::FILE* file = std::fopen(candidate.c_str(), "wbx");
    if (!file && errno == EEXIST) continue;
    if (!file) return false;
    const std::string content = text ? WithCrLf("UTF-8\n\n" + std::string(*text)) : std::string();
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    if (std::fclose(file) != 0 || !written) {
      fs::remove(candidate, error);
      return false;
    }
    name = candidate;
    return true;
  }
}
