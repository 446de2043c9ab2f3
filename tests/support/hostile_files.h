#pragma once
// What a careless or hostile user may leave at the name of a file the
// program reads or writes, and a guard that fails a test which blocks on it
// instead of letting it hang.

#include <filesystem>
#include <string>

enum class THostileFile {
  Pipe,        // a FIFO without a writer: a plain open for reading blocks
  LinkToZero,  // a symbolic link to /dev/zero: endless zero bytes
  Huge,        // a sparse regular file of the given size, taking no disk
  Link,        // a symbolic link to a regular file elsewhere
};

// Puts the thing at the name (replacing what is there); the link's target
// and the huge file's size come from the arguments.
void PlantHostileFile(const std::filesystem::path& at, THostileFile kind, uint64_t hugeBytes = uint64_t{1} << 30,
                      const std::filesystem::path& linkTarget = {});
// A short name of the kind, usable as a file name.
std::string HostileFileName(THostileFile kind);

// Ends the test program with SIGALRM when the guarded code is still running
// after the given seconds, so that a call which blocks fails the run.
class THangGuard {
 public:
  explicit THangGuard(unsigned seconds);
  ~THangGuard();
  THangGuard(const THangGuard&) = delete;
  THangGuard& operator=(const THangGuard&) = delete;
};
