/*
 * Decides whether a search node hands its moves to other threads, and whether a processor is free
 * for an extra split. DecidePlainLevel works from the given facts alone, while
 * TryReserveExtraSplit reads and changes the shared thread counters.
 */
#include "search/handoff_decision.h"

#include "search/running_threads.h"

namespace {

constexpr uint16_t LEVEL_MIN_PLIES = 13;
constexpr uint16_t DEEP_LEVEL_MIN_PLIES = 11;  // with F_DEEP_POSITION
constexpr uint16_t LAST_WORKER_SPLIT_MIN_PLIES = 21;
constexpr uint16_t EXTRA_SPLIT_MIN_PLIES = 19;
constexpr uint16_t STRONG_EXTRA_SPLIT_MIN_PLIES = 17;  // with enough white force

bool IsDeepEnough(const THandOffFacts& facts) {
  const uint16_t m = facts.m_nMoves;
  return m >= LEVEL_MIN_PLIES || (m >= DEEP_LEVEL_MIN_PLIES && facts.m_bDeepPosition);
}

// The node searches a full list of its own, outside any nested search. A
// worker's node (root-list mode 3) never spawns: its moves belong to the
// shared list of its level.
bool MaySpreadItsList(const THandOffFacts& facts) {
  return facts.m_nCount >= 2 && facts.m_nRootListModeAtEntry == 0 && facts.m_nMoves != facts.m_nRootMoves &&
         !facts.m_bNestedSearch && !facts.m_bZugzwangTriangles && !facts.m_bDefenceAnalysis;
}

// One full move past the last plain level passes at any depth; further down, 19 plies are needed,
// or 17 with three or more figures in the two white counts together.
bool HasForceForExtraSplit(const THandOffFacts& facts, int fullMoves) {
  const uint16_t m = facts.m_nMoves;
  const bool bDeep = m >= EXTRA_SPLIT_MIN_PLIES ||
                     (m >= STRONG_EXTRA_SPLIT_MIN_PLIES && facts.m_nWhiteQueensAndRooks + facts.m_nWhiteOfficers >= 3);
  return (fullMoves >= facts.m_nLevels && bDeep) || fullMoves == facts.m_nLevels;
}

// A main thread weighs two, so 1 reserved, 2 main and 3 spawned threads give a load of 8.
int64_t SplitLoad() {
  return g_nAdditionalThreadsReserved.load() + 2 * g_nMainThreadsRunningExclMTLThreads.load() +
         g_nAdditionalThreadsSpawned.load();
}

}  // namespace

THandOffDecision DecidePlainLevel(const THandOffFacts& facts) {
  if (!IsDeepEnough(facts) || !MaySpreadItsList(facts)) return {};
  // Two plies make a full move: 21 root plies and 17 left give 2, which with 3 levels is still a
  // plain level.
  const int fullMoves = (int(facts.m_nRootMoves) - int(facts.m_nMoves)) / 2;
  const int lastLevel = facts.m_bAuxMateSearch ? facts.m_nLevels : facts.m_nLevels - 1;
  if (fullMoves <= lastLevel) return {.m_bLevel = !facts.m_bLogSuppressed};
  if (!facts.m_bBruteForceRun || facts.m_bAuxMateSearch || facts.m_bUnderScheduler) return {};
  return {.m_bLastWorkerSplit = facts.m_bLastLevelWorker && facts.m_nMoves >= LAST_WORKER_SPLIT_MIN_PLIES,
          .m_bExtraSplit = facts.m_bLastRootMoveOfExactPass && HasForceForExtraSplit(facts, fullMoves)};
}

bool TryReserveExtraSplit(uint64_t logicalProcessors) {
  const int64_t processors = int64_t(logicalProcessors);
  if (SplitLoad() >= processors) return false;
  // Reserve first, then measure again, so that callers racing for one processor see each other.
  // With 8 processors and a load of 7, a lone caller reaches 8 and fits; two at once may both read
  // 9 and both give up.
  g_nAdditionalThreadsReserved.fetch_add(1);
  const bool bFits = SplitLoad() <= processors;
  // Spawned rises before the reservation falls, so the load never dips between the two steps.
  if (bFits) g_nAdditionalThreadsSpawned.fetch_add(1);
  g_nAdditionalThreadsReserved.fetch_sub(1);
  return bFits;
}
