// The machine and its processes, read from /proc and /sys.

#include "platform/system.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <set>
#include <signal.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// The machine: physical memory and processors.
namespace {

std::atomic<uint64_t> g_nLogicalProcessors{0};
std::atomic<uint64_t> g_nPhysicalCores{0};
// A test's counts; 0 while none is set.
std::atomic<uint64_t> g_nTestLogicalProcessors{0};
std::atomic<uint64_t> g_nTestPhysicalCores{0};

uint64_t ReadMemAvailableBytes() {
  std::ifstream meminfo("/proc/meminfo");
  std::string name;
  uint64_t kibibytes = 0;
  std::string unit;
  while (meminfo >> name >> kibibytes >> unit)
    if (name == "MemAvailable:") return kibibytes * 1024;
  return 0;
}

uint64_t QueryOnlineProcessors() {
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<uint64_t>(online) : 1;
}

// The processors the process may run on (its affinity mask), by number;
// empty when the mask cannot be read.
std::vector<int> QueryAllowedProcessors() {
  // The mask grows until it holds every processor the system numbers.
  for (size_t processors = 1024; processors <= (size_t(1) << 20); processors *= 2) {
    cpu_set_t* mask = CPU_ALLOC(processors);
    if (!mask) return {};
    const size_t bytes = CPU_ALLOC_SIZE(processors);
    CPU_ZERO_S(bytes, mask);
    const bool read = sched_getaffinity(0, bytes, mask) == 0;
    const bool tooSmall = !read && errno == EINVAL;
    std::vector<int> allowed;
    for (size_t cpu = 0; read && cpu < processors; ++cpu)
      if (CPU_ISSET_S(cpu, bytes, mask)) allowed.push_back(int(cpu));
    CPU_FREE(mask);
    if (!tooSmall) return allowed;
  }
  return {};
}

bool ReadNumber(const std::filesystem::path& file, long& value) {
  std::ifstream in(file);
  return static_cast<bool>(in >> value);
}

bool IsProcessorEntry(const std::string& name) {
  return name.size() >= 4 && name.compare(0, 3, "cpu") == 0 &&
         std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Distinct (package, core) pairs among the processors whose topology is
// published, all of them or only those of the list; 0 when none is.
uint64_t QueryPhysicalCores(const std::vector<int>* processors) {
  std::set<std::pair<long, long>> cores;
  const std::filesystem::path cpus = "/sys/devices/system/cpu";
  const auto add = [&cores](const std::filesystem::path& cpu) {
    long package = 0, core = 0;
    if (ReadNumber(cpu / "topology/physical_package_id", package) && ReadNumber(cpu / "topology/core_id", core))
      cores.emplace(package, core);
  };
  if (processors) {
    for (const int cpu : *processors) add(cpus / ("cpu" + std::to_string(cpu)));
    return cores.size();
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(cpus, error))
    if (IsProcessorEntry(entry.path().filename().string())) add(entry.path());
  return cores.size();
}

// Logical processors and physical cores: of the machine, or of the
// processors the process may run on.
std::pair<uint64_t, uint64_t> QueryProcessorCounts(bool bAllowedOnly) {
  const std::vector<int> allowed = bAllowedOnly ? QueryAllowedProcessors() : std::vector<int>();
  const uint64_t logical = allowed.empty() ? QueryOnlineProcessors() : allowed.size();
  const uint64_t cores = logical > 1 ? QueryPhysicalCores(allowed.empty() ? nullptr : &allowed) : 1;
  return {logical, cores != 0 ? std::min(cores, logical) : logical};
}

void RefreshProcessorCounts() {
  const auto [logical, cores] = QueryProcessorCounts(true);
  g_nLogicalProcessors.exchange(logical);
  g_nPhysicalCores.exchange(cores);
}

}  // namespace

TMemoryStatus GetPhysicalMemoryStatus() {
  TMemoryStatus status{GetTotalPhysicalMemory(), ReadMemAvailableBytes()};
  if (status.m_nAvailablePhysicalBytes == 0) {
    const long freePages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (freePages > 0 && pageSize > 0) status.m_nAvailablePhysicalBytes = static_cast<uint64_t>(freePages) * pageSize;
  }
  return status;
}

// Asked by every register a problem makes: the system answers without the
// reading of /proc/meminfo that the available memory takes.
uint64_t GetTotalPhysicalMemory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? static_cast<uint64_t>(pages) * pageSize : 0;
}

uint64_t GetProcessorCount(bool logical, bool useCache) {
  if (const uint64_t cores = g_nTestPhysicalCores.load(); cores != 0)
    return logical ? g_nTestLogicalProcessors.load() : cores;
  if (!useCache || g_nPhysicalCores.load() == 0) RefreshProcessorCounts();
  return logical ? g_nLogicalProcessors.load() : g_nPhysicalCores.load();
}

TProcessorCounts SetProcessorCountsForTests(TProcessorCounts counts) {
  const TProcessorCounts before{g_nTestLogicalProcessors.load(), g_nTestPhysicalCores.load()};
  const bool bSet = counts.m_nCores != 0;
  // Never fewer than one, nor more cores than logical processors, as the
  // mask's counts are.
  const uint64_t logical = bSet ? std::max<uint64_t>(1, counts.m_nLogical) : 0;
  g_nTestLogicalProcessors = logical;
  g_nTestPhysicalCores = bSet ? std::min(counts.m_nCores, logical) : 0;
  return before;
}

uint64_t GetMachineProcessorCount(bool logical) {
  const auto [processors, cores] = QueryProcessorCounts(false);
  return logical ? processors : cores;
}

// Processes.
namespace {

std::filesystem::path ProcEntry(uint32_t processId, const char* name) {
  return std::filesystem::path("/proc") / std::to_string(processId) / name;
}

// The one-letter state of /proc/<id>/stat: the field after the parenthesised
// command name, which may itself hold blanks and parentheses.
char ProcessState(uint32_t processId) {
  std::ifstream in(ProcEntry(processId, "stat"));
  std::string line;
  if (!std::getline(in, line)) return '\0';
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '\0';
}

}  // namespace

uint32_t GetOwnProcessId() { return static_cast<uint32_t>(getpid()); }

bool IsProcessRunning(uint32_t processId) {
  if (processId == 0 || processId > static_cast<uint32_t>(INT32_MAX)) return false;
  if (kill(static_cast<pid_t>(processId), 0) != 0 && errno != EPERM) return false;
  const char state = ProcessState(processId);
  return state != 'Z' && state != 'X';
}

std::string GetProcessExecutablePath(uint32_t processId) {
  if (processId == 0) return {};
  std::error_code error;
  const auto target = std::filesystem::read_symlink(ProcEntry(processId, "exe"), error);
  return error ? std::string() : target.string();
}

uint64_t GetOwnResidentMemoryBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmRSS:") == 0) return std::strtoull(line.c_str() + 6, nullptr, 10) * 1024;
  return 0;
}
