// The open problem file as a whole: moving it between owners, and the watch
// that notices when another program changes it.

#include <sys/stat.h>

#include "problems/files/problem_file.h"

namespace {

// Keeps the problem map, path, write time and change watch of a file together as ownership moves.
// StartChangeWatch records the file's time stamp and asks the installed factory for a watch on its
// folder and name; TakeOutsideChange later compares a fresh stamp with the recorded one. While no
// factory is set, StartChangeWatch leaves the watch null and TakeOutsideChange reports false.
std::atomic<TChangeWatchFactory> g_ChangeWatchFactory{nullptr};

}  // namespace

void SetChangeWatchFactory(TChangeWatchFactory factory) { g_ChangeWatchFactory = factory; }

// Nanoseconds since the epoch, or 0 for an empty path or a failed stat, so a file that vanishes
// after its stamp was taken also counts as changed.
int64_t FileLastWriteTime(const std::string& path) {
  struct stat status {};
  if (path.empty() || ::stat(path.c_str(), &status) != 0) return 0;
  return int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

TProblemFile::TProblemFile(TProblemFile&& other) noexcept
    : m_mapProblems(std::move(other.m_mapProblems)),
      m_wsPath(std::move(other.m_wsPath)),
      m_nWriteTime(other.m_nWriteTime),
      m_wsFolder(std::move(other.m_wsFolder)),
      m_wsFileName(std::move(other.m_wsFileName)),
      m_pChangeWatch(std::move(other.m_pChangeWatch)) {
  // A moved-from map is valid but its content is unspecified; clearing it guarantees that the
  // source is empty.
  other.m_mapProblems.clear();
}

void TProblemFile::StartChangeWatch() {
  m_nWriteTime = FileLastWriteTime(m_wsPath);
  // "/a/b.txt" gives folder "/a" and name "b.txt"; a bare "b.txt" is watched in ".".
  const size_t separator = m_wsPath.find_last_of("/\\");
  m_wsFolder = separator == std::string::npos ? "." : m_wsPath.substr(0, separator);
  m_wsFileName = separator == std::string::npos ? m_wsPath : m_wsPath.substr(separator + 1);
  const TChangeWatchFactory factory = g_ChangeWatchFactory.load();
  m_pChangeWatch = factory ? factory(m_wsFolder, m_wsFileName) : nullptr;
}

void TProblemFile::RestartChangeWatch(const std::string& path) {
  m_pChangeWatch.reset();
  m_wsPath = path;
  StartChangeWatch();
}

TProblemFile& TProblemFile::MoveIntoOpenFile(TProblemFile& other) {
  TProblemFile& open = g_ProblemFile;
  if (&other == &open) return open;
  open.m_pChangeWatch.reset();
  open.m_mapProblems = std::move(other.m_mapProblems);
  other.m_mapProblems.clear();
  open.m_wsPath = std::move(other.m_wsPath);
  open.m_nWriteTime = other.m_nWriteTime;
  open.m_wsFolder = std::move(other.m_wsFolder);
  open.m_wsFileName = std::move(other.m_wsFileName);
  open.m_pChangeWatch = std::move(other.m_pChangeWatch);
  return open;
}

bool TProblemFile::TakeOutsideChange() {
  if (!m_pChangeWatch || !m_pChangeWatch->IsSignalled()) return false;
  m_pChangeWatch->Rearm();
  const int64_t now = FileLastWriteTime(m_wsPath);
  const bool bChanged = now != m_nWriteTime;
  // Storing the new stamp makes each change count once: a later signal with the same stamp returns
  // false.
  m_nWriteTime = now;
  return bChanged;
}
