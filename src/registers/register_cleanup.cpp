// Clean-up of a full temporary register: unused doubtful results first, then
// the shallowest results, two ply counts per step, until enough room is free.
#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "app/file_backup.h"
#include "app/settings.h"
#include "problems/auto_save.h"
#include "problems/problem.h"
#include "registers/aggregated_temporary_register.h"

TCriticalSection g_csRegisterCleanup;
std::atomic<uint8_t> g_bRegisterCleanupRunning{0};
std::atomic<int16_t> g_nLastRemovedMoveCount{0};

namespace {

constexpr uint64_t CLEANUP_INTERVAL_MS = 64;
constexpr uint32_t SCHEDULER_ENOUGH = 0x40000;
constexpr uint32_t SCHEDULER_MIN_TARGET = 0x80000;
constexpr uint32_t ENOUGH = 4096;
constexpr uint16_t LAST_REMOVED_PLIES = 255;

// Whether memory can be had again: a small allocation that succeeds.
bool CanAllocateAgain() {
  void* probe = std::malloc(1024);
  std::free(probe);
  return probe != nullptr;
}

// Puts the running flag back however the clean-up ends.
class TCleanupRunningFlag {
 public:
  TCleanupRunningFlag() : m_nSaved(g_bRegisterCleanupRunning.exchange(1)) {}
  ~TCleanupRunningFlag() { g_bRegisterCleanupRunning = m_nSaved; }

 private:
  uint8_t m_nSaved;
};

}  // namespace

void TAggregatedTemporaryChessboardRegister::AutoSaveIfDue(uint64_t now) {
  const int32_t minutes = g_nAutoSaveMinutes.load(std::memory_order_relaxed);
  const int32_t sizeMB = g_nAutoSaveMB.load(std::memory_order_relaxed);
  if (minutes == 0 || sizeMB == 0 || !m_pProblem || !m_pProblem->m_bRunActive) return;
  // Both ticks are in milliseconds: with 10 minutes set, a save is due only when more than 600000
  // ms have passed.
  if (now - m_pProblem->m_nLastAutoSaveTick <= uint64_t(minutes) * 60000) return;
  const std::string pending = GetAutoSavePendingPath();
  const std::string target = GetAutoSaveTmpRegPath();
  // The save goes to a pending path first. The earlier save is moved to the backup and replaced
  // only on a nonzero result, so a save that returns 0 leaves it in place.
  if (SaveToFile(pending, m_pProblem->m_nPlies, uint32_t(sizeMB), true, true) != 0) {
    MoveAutoSaveTmpRegToBackup(false);
    RenameFileWithRetry(pending, target, 10);
  }
  // Set after a failed save too, so the next attempt waits a whole interval instead of coming with
  // the next clean-up.
  m_pProblem->m_nLastAutoSaveTick = now;
  WriteAutoSaveIni(*m_pProblem, target + ".ini", GetAutoSaveProblemPath());
}

bool TAggregatedTemporaryChessboardRegister::EmptySomeDataWhenRegisterFull(bool bFromScheduler) {
  WriteRegisterInfoLog("EmptySomeDataWhenRegisterFull started", bFromScheduler, 0);
  if (g_bRegisterCleanupRunning.load()) return false;
  std::lock_guard cleanup(g_csRegisterCleanup);
  TCleanupRunningFlag running;
  const uint64_t now = m_pClock->NowMs();
  // A thread that passed the flag test just before another set the flag waits at the lock. If the
  // other cleaned this same register, the fresh tick normally sends the waiting thread back here
  // instead of removing results twice.
  if (now <= m_nLastCleanupTick + CLEANUP_INTERVAL_MS) return true;

  const uint32_t count = GetCount();
  const uint32_t max = m_nMaxElements;
  // A scheduler call does nothing while a quarter is free: with max 1000 and count 700, 300 >= 250
  // returns. Comparing count with max first keeps the unsigned subtraction from wrapping when the
  // register is overfull.
  if (bFromScheduler && (count >= max ? 0 : max - count) >= max / 4) return true;

  AutoSaveIfDue(now);

  const uint32_t start = count;
  uint64_t freed = RemoveUnusedDoubtful();
  bool enough = freed > (bFromScheduler ? SCHEDULER_ENOUGH : ENOUGH);
  if (!enough && m_bStoreShortResults) {
    freed += RemoveNMovers(3);
    enough = freed > ENOUGH;
    if (freed < max / 3) {
      // From now on results of 3 plies or fewer are not stored until a clear.
      m_bStoreShortResults = false;
      TReaderLockGuard reader(m_Lock);
      for (auto& [key, sub] : m_mapSubRegisters) sub->m_bStoreShortResults = false;
    }
  }

  const int16_t lastRemoved = g_nLastRemovedMoveCount.load();
  // With max 1000000 a scheduler call aims at 524288, since 83333 is below the minimum; other
  // calls aim at 40000.
  const uint64_t target = std::max<uint64_t>(bFromScheduler ? max / 12 : max / 25,
                                             bFromScheduler ? SCHEDULER_MIN_TARGET : ENOUGH);
  bool finished = false;
  // Starts one step below the point the last clean-up reached: 11 gives 9, so 9 and 8 are asked
  // for first, then 11 and 10. A last value of 6 or less starts at 5.
  for (uint16_t n = lastRemoved > 6 ? uint16_t(lastRemoved - 2) : 5;; n += 2) {
    // Tested before each step, so the loop may end without removing more. The count must also have
    // fallen below its starting value, because entries stored meanwhile can outweigh those freed.
    if (enough && GetCount() < start && CanAllocateAgain()) {
      finished = true;
      break;
    }
    if (IsStoppedForAllThreads()) break;
    freed += RemoveNMovers(n);
    freed += RemoveNMovers(uint16_t(n - 1));
    g_nLastRemovedMoveCount.exchange(int16_t(n));
    const uint32_t current = GetCount();
    if (freed > target || (!enough && current <= max && max - current >= max / 5)) enough = true;
    if (n >= LAST_REMOVED_PLIES) break;
  }
  if (!finished && !IsStoppedForAllThreads()) WriteRegisterInfoLog("!!!! EmptySomeDataWhenRegisterFull failed.", 0, 0);
  WriteRegisterInfoLog("EmptySomeDataWhenRegisterFull complete", 0, 0);
  m_nLastCleanupTick = m_pClock->NowMs();
  return true;
}
