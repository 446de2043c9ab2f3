/*
 * Plants awkward files for tests and arms a process-wide alarm against calls that block.
 */
#include "support/hostile_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

void PlantHostileFile(const fs::path& at, THostileFile kind, uint64_t hugeBytes, const fs::path& linkTarget) {
  // A failed removal is passed over, as creating the new entry reports its own error.
  std::error_code ignored;
  fs::remove(at, ignored);
  switch (kind) {
    case THostileFile::Pipe:
      if (mkfifo(at.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + at.string());
      return;
    case THostileFile::LinkToZero: fs::create_symlink("/dev/zero", at); return;
    case THostileFile::Huge:
      // The temporary stream creates an empty file and closes it, since resize_file needs an
      // existing one.
      std::ofstream(at, std::ios::binary).flush();
      fs::resize_file(at, hugeBytes);
      return;
    // Made absolute because a relative target would be resolved from the link's directory.
    case THostileFile::Link: fs::create_symlink(fs::absolute(linkTarget), at); return;
  }
}

std::string HostileFileName(THostileFile kind) {
  switch (kind) {
    case THostileFile::Pipe: return "pipe";
    case THostileFile::LinkToZero: return "zero-link";
    case THostileFile::Huge: return "huge";
    case THostileFile::Link: return "link";
  }
  return "";
}

// SIGALRM's default action ends the process: the test program fails with it.
THangGuard::THangGuard(unsigned seconds) { alarm(seconds); }
// Cancels the pending alarm; a process has only one, so guards must not be nested.
THangGuard::~THangGuard() { alarm(0); }
