#include "app/start_directory.h"

#include <system_error>

namespace {

std::filesystem::path CurrentDirectory() {
  std::error_code error;
  std::filesystem::path directory = std::filesystem::current_path(error);
  return error ? std::filesystem::path(".") : directory;
}

}  // namespace

// Taken while the program's globals are built, before any code can change
// the current directory.
std::filesystem::path g_wszStartDirectory = CurrentDirectory();

std::filesystem::path GetOptionsIniPath() { return g_wszStartDirectory / "options.ini"; }
