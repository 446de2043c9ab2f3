#pragma once
// The checks of the desktop program's start: another running instance, the
// thread defaults of a large machine, and an analysis that an earlier run
// left unfinished in the auto-save files.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class TProblem;

#include "app/host.h"
#include "app/settings.h"  // g_bSecondInstance, set here at start-up

// The user chose to resume the analysis the auto-save files hold.
extern std::atomic<bool> g_bResumeInterruptedAnalysis;

// The lock every running instance holds for its whole life: an exclusive
// flock of "corvanel.lock" in the user's runtime folder ($XDG_RUNTIME_DIR,
// else /tmp/corvanel-UID.lock).
std::filesystem::path InstanceLockPath();
// Takes the lock and keeps it open until the process ends. True when this
// is the first instance; false when another holds it (or the lock file
// cannot be opened, which counts as no other instance: true).
bool TakeInstanceLock(const std::filesystem::path& path);

// On a machine of more than 7 cores, or more than 5 with more than 11
// logical processors: max(4, sqrt(cores)) threads per level on 2 levels.
struct TThreadDefaults {
  uint64_t m_nThreadsPerLevel;
  uint8_t m_nLevels;
  bool operator==(const TThreadDefaults&) const = default;
};
TThreadDefaults ApplyProcessorRule(uint64_t cores, uint64_t logical, TThreadDefaults current);

// The shortest problem that runs on the start-up rule's threads by default
// when the threads do not help one another.
constexpr uint16_t MATE_IN_EIGHT_PLIES = 15;
// The default threads of a problem of the plies on a machine of the cores:
// every core on one level, at every length while the threads help one
// another's first moves (HelpRunningFirstMoves), since the helpers share a
// long first move's search where a few threads per level leave most cores
// idle (measured on 16 and 32 cores up to mate in ten); without the helping
// only below mate in eight, whose first moves are too short for the levels
// to split, and the start-up rule's from mate in eight up. With the setting
// AllCoresBelowMateInEight off, the start-up rule's for every length.
TThreadDefaults DefaultThreadsForPlies(uint16_t plies, uint64_t cores, TThreadDefaults startupRule);
// The threads and levels a solve from the window gets: the user's own once
// they set them, else the defaults for the problem's plies.
TThreadSetting WindowThreadSetting(uint16_t plies);

// What the auto-save files say of the last run.
enum class TInterruptedAnalysis {
  None,              // no register file, no owner, or a running instance owns it
  RegisterOnly,      // interrupted, but its problem file is missing
  Resumable,         // interrupted, with its problem file
};
// The processes the check asks about; the platform's by default.
struct TProcessProbe {
  std::function<uint32_t()> ownId;
  std::function<bool(uint32_t)> isRunning;
  std::function<std::string(uint32_t)> executablePath;
};
TProcessProbe SystemProcessProbe();
TInterruptedAnalysis CheckInterruptedAnalysis(const std::filesystem::path& registerPath,
                                              const std::filesystem::path& problemPath, const TProcessProbe& probe);
// Set when the analysis is resumed; the next completed paint of the window
// starts solving the first problem.
extern std::atomic<bool> g_bStartSolvingOnNextPaint;
// Prepares the first problem of the auto-save problem file for resuming:
// its description, the memory ratios and the register of the auto-save
// files, and this process as their owner.
void PrepareResumedAnalysis(TProblem& problem);

// The two texts the start shows for an interrupted analysis.
std::string InterruptedAnalysisInformation(const std::filesystem::path& registerPath);
std::string InterruptedAnalysisQuestion(const std::filesystem::path& registerPath);
// The second-instance box's text (English unless the language is Polish
// or Ukrainian).
std::string SecondInstanceText(int32_t language);
