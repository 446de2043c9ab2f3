// Not yet built: the start-up sequence that records the start-up directory; neutral behaviour: the current directory when the program's globals are built.
#include "app/startup_directory.h"

#include <system_error>

namespace {

std::filesystem::path CurrentDirectory() {
  std::error_code error;
  std::filesystem::path directory = std::filesystem::current_path(error);
  return error ? std::filesystem::path(".") : directory;
}

}  // namespace

std::filesystem::path g_wsStartupDirectory = CurrentDirectory();
