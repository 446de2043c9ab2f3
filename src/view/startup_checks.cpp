/*
 * Settles at program start whether another instance is running, how many threads a solve gets and
 * whether an interrupted analysis can go on. The instance check rests on a file lock, the
 * interruption check on the process id and program path in the auto-save ini.
 * CheckInterruptedAnalysis reads that owner, and PrepareResumedAnalysis later writes this process
 * in its place, loads the register and raises the flag that starts solving.
 */
#include "view/startup_checks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/file_utils.h"
#include "app/settings.h"
#include "engine/run_state.h"
#include "platform/ini.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "problems/solving/auto_save.h"
#include "search/threads/pass_driver.h"
#include "view/dialogs/options_apply.h"
#include "view/view_state.h"

std::atomic<bool> g_bSecondInstance{false};
std::atomic<bool> g_bResumeInterruptedAnalysis{false};
std::atomic<bool> g_bStartSolvingOnNextPaint{false};

// An empty XDG_RUNTIME_DIR counts as unset. The user id in the /tmp name keeps the instances of
// different users from competing for one file.
std::filesystem::path InstanceLockPath() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    return std::filesystem::path(runtime) / "corvanel.lock";
  return "/tmp/corvanel-" + std::to_string(::getuid()) + ".lock";
}

// The lock belongs to the open descriptor, not to the file's existence: the system drops it when
// the process ends, even after a crash, so a leftover file does no harm. O_CLOEXEC keeps a program
// started from here from inheriting it. A second call in the same process opens the file anew and
// finds it locked by the first.
bool TakeInstanceLock(const std::filesystem::path& path) {
  // Kept open for the life of the process: closing it would drop the lock.
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) return true;
  if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return true;
  ::close(descriptor);
  return false;
}

// The root is cut to a whole number, then raised to 4: 8 cores give 2 and so 4 threads, 24 cores
// still 4, 36 cores 6. Smaller machines keep the values passed in.
TThreadDefaults ApplyProcessorRule(uint64_t cores, uint64_t logical, TThreadDefaults current) {
  if (cores > 7 || (cores > 5 && logical > 11))
    return {std::max<uint64_t>(4, uint64_t(std::sqrt(double(cores)))), 2};
  return current;
}

// With 16 cores, 14 plies give 16 threads on one level; 15 plies give the same only while helping
// is on, otherwise the start-up rule.
TThreadDefaults DefaultThreadsForPlies(uint16_t plies, uint64_t cores, TThreadDefaults startupRule) {
  if (!g_bAllCoresBelowMateInEight.load(std::memory_order_relaxed)) return startupRule;
  const bool bHelping = g_bHelpRunningFirstMoves.load(std::memory_order_relaxed) != 0;
  return plies < MATE_IN_EIGHT_PLIES || bHelping ? TThreadDefaults{cores, 1} : startupRule;
}

// The two thread globals serve both cases: they are the user's choice when bOwn is set, and
// otherwise go in as the start-up rule. The cap is applied before the cast to uint8_t, where a
// count of 300 would turn into 44.
TThreadSetting WindowThreadSetting(uint16_t plies) {
  const TThreadDefaults chosen{g_nEngineThreads.load(), g_nMultithreadingLevels.load()};
  const bool bOwn = g_bEngineThreadsOfUser.load();
  const TThreadDefaults threads =
      bOwn ? chosen : DefaultThreadsForPlies(plies, GetProcessorCount(/*logical=*/false, /*useCache=*/true), chosen);
  // A level runs no more threads than a run's pass threads: the icon names those.
  return {uint8_t(std::min<uint64_t>(threads.m_nThreadsPerLevel, MAX_PASS_THREADS)), threads.m_nLevels, bOwn};
}

TProcessProbe SystemProcessProbe() {
  return {GetOwnProcessId, IsProcessRunning, GetProcessExecutablePath};
}

// Works through the evidence in order: a register file, an owner in its ini, an owner no longer
// running, then the problem file. The error_code overloads make a failing file query count as a
// missing file instead of throwing.
TInterruptedAnalysis CheckInterruptedAnalysis(const std::filesystem::path& registerPath,
                                              const std::filesystem::path& problemPath, const TProcessProbe& probe) {
  std::error_code error;
  if (!std::filesystem::exists(registerPath, error) || std::filesystem::is_directory(registerPath, error))
    return TInterruptedAnalysis::None;
  const std::filesystem::path ini = GetAutoSaveIniPath(registerPath);
  const std::string processId = ReadProfileString(ini, "AutoSave", "ProcessId", "");
  if (processId.empty()) return TInterruptedAnalysis::None;
  const std::string processFile = ReadProfileString(ini, "AutoSave", "ProcessFileName", "");
  const uint32_t id = uint32_t(std::strtoul(processId.c_str(), nullptr, 10));
  // The id alone proves little, since the system reuses ids. This process may have been given the
  // old one, so its own id never counts as a running owner, and another process counts only if it
  // runs the recorded program.
  const bool bOwnedByRunningInstance =
      id != probe.ownId() && probe.isRunning(id) && probe.executablePath(id) == processFile;
  if (bOwnedByRunningInstance) return TInterruptedAnalysis::None;
  if (problemPath.empty() || !std::filesystem::exists(problemPath, error)) return TInterruptedAnalysis::RegisterOnly;
  return TInterruptedAnalysis::Resumable;
}

// Call it after the check has found the analysis resumable: it overwrites the owner which
// CheckInterruptedAnalysis judges by.
void PrepareResumedAnalysis(TProblem& problem) {
  g_bClearRegisterOnStartSolving = 0;  // the loaded register must survive the start
  const std::filesystem::path registerPath = GetAutoSaveTmpRegPath();
  const std::filesystem::path ini = GetAutoSaveIniPath(registerPath);
  problem.m_wsDescription = ReadAutoSaveDescription(ini);
  // -1 marks a ratio absent from the ini; the current setting then stays.
  const int32_t dataRatio = ReadProfileInt(ini, "AutoSave", "MaxMemRatioForPrecalculatedData", -1);
  const int32_t problemRatio = ReadProfileInt(ini, "AutoSave", "MaxMemRatioPerProblem", -1);
  const uint32_t self = GetOwnProcessId();
  const std::string id = std::to_string(self), program = GetProcessExecutablePath(self);
  const std::vector<TProfileEntry> owner = {{"ProcessId", id}, {"ProcessFileName", program}};
  // From here on, another instance's check finds a running owner and leaves these files alone.
  WriteProfileStrings(ini, "AutoSave", owner);
  g_bSkipAutoSaveBackupOnce = 1;
  if (dataRatio != -1) g_nMaxMemRatioForPrecalculatedData = uint8_t(dataRatio);
  if (problemRatio != -1) g_nMaxMemRatioForTempReg = uint8_t(problemRatio);
  // Comes after both ratios are in place and before the register is loaded, so the budget is
  // brought up to date first.
  UpdateTempRegMemoryBudget(GetTotalPhysicalMemory());
  // A register the loader refuses would go to the auto-save's backup and be
  // lost with the next one: it is kept aside until the user removes it.
  if (!problem.LoadTmpRegFile(registerPath.string(), true)) MoveRefusedFileAside(registerPath.string());
  // Raised whether or not the loader took the register, so the solve starts in both cases.
  g_bStartSolvingOnNextPaint = true;
  g_bAcceptThreadCountOnce = 1;
}

namespace {

// The opening shared by both texts, ending in a blank line so that each can add its own closing
// paragraph.
std::string InterruptedHead(const std::filesystem::path& registerPath) {
  return "The last program analysis seems to have been closed forcibly.\n\nPartial solution data is available in "
         "file\n" +
         registerPath.string() +
         "\n(you can load it using menu 'Advanced->Read temporary register from file' and restart analysis)\n\n";
}

}  // namespace

std::string InterruptedAnalysisInformation(const std::filesystem::path& registerPath) {
  return InterruptedHead(registerPath) +
         "If this data is not needed, you can delete this file manually to prevent displaying this information again.";
}

// Only words the question. The renaming it announces for Cancel is up to the caller, so text and
// action must be changed together.
std::string InterruptedAnalysisQuestion(const std::filesystem::path& registerPath) {
  return InterruptedHead(registerPath) +
         "Do you want to use it automatically and resume interrupted analysis?\n\nPress Cancel to avoid displaying "
         "this message again (the file extention will be changed to .BAK)";
}

// Any code other than 0 and 2 falls to the default, so an unknown language still gets a text.
std::string SecondInstanceText(int32_t language) {
  switch (language) {
    case 0:
      return "Uwaga:\nPonieważ nie jest to pierwsza uruchomiona instancja programu, pliki .lichess zostaną otwarte "
             "tylko do odczytu (pamięć podręczna bazy końcówek nie zostanie uzupełniona o pozycje pobrane przez tę "
             "instancję; zob. opcje).\n\nNależy też zachować szczególną ostrożność przy zapisywaniu plików z "
             "problemami (.cp) - choć instancje programu ostrzegają i proponują synchronizację/ponowne wczytanie";
    case 2:
      return "Примітка:\nОскільки це не перший запущений екземпляр програми, файли .lichess буде відкрито лише для "
             "читання.\n\nТакож слід бути особливо обережним під час збереження файлів задач (.cp) - хоча "
             "екземпляри програми попереджають і пропонують синхронізацію/перезавантаження";
    default:
      return "Note:\nSince it is not the first running instance of the program, it will be opened in read-only mode "
             "for .lichess files.\n\nAlso particular care should be taken while saving problem files (.cp) - "
             "although program instances warn and suggest sychronization/reload";
  }
}
