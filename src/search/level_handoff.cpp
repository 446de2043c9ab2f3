/*
 * Decides whether a white node's moves are spread over level workers, and runs the level if so.
 * The facts about node, problem and search data are gathered into one record, from which
 * DecidePlainLevel allows a plain level, a last-worker split, an extra split or none. Splits must
 * first be claimed through shared state, and a scope object gives the claims back after the level.
 * LEVEL_NOT_SET_UP tells the caller that no level ran.
 */
#include <mutex>

#include "board/chessboard.h"
#include "platform/system_info.h"
#include "problems/problem.h"
#include "search/handoff_decision.h"
#include "search/level_worker.h"
#include "search/running_threads.h"
#include "search/search_data.h"

namespace {

bool IsUnderScheduler(const TSearchData& data) {
  // A chained search is answered without the lock; the job map is read only under its mutex.
  if (data.m_bChained) return true;
  std::lock_guard lock(data.m_csSchedulerJobs);
  return !data.m_mapSchedulerJobs.empty();
}

THandOffFacts GatherHandOffFacts(const TChessboard& node, uint8_t count, uint8_t rootListModeAtEntry) {
  const TProblem& problem = *node.m_pProblem;
  const TSearchData& data = *node.m_pSearchData;
  const uint8_t* counts = node.m_aFigureCounts;
  // Queens and rooks feed two facts: a queen, two rooks and a knight give 3 heavy figures and 4
  // officers. Pawns are in neither.
  const int heavy = counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS];
  return {.m_nMoves = node.m_nMoves,
          .m_nRootMoves = node.m_nRootMoves,
          .m_nLevels = problem.m_nMultithreadingLevels,
          .m_nCount = count,
          .m_nRootListModeAtEntry = rootListModeAtEntry,
          .m_bAuxMateSearch = problem.m_bAuxMateSearch != 0,
          .m_bBruteForceRun = problem.m_bBruteForceRun != 0,
          .m_bDeepPosition = (node.m_wFlags & F_DEEP_POSITION) != 0,
          .m_bNestedSearch = data.m_nProbeNesting != 0 || data.m_nScreenDefencesNesting != 0 ||
                             data.m_nScreenNesting != 0 || data.m_nNodeAnalysisNesting != 0 ||
                             data.m_shQueenPinTestDepth != -1,
          .m_bLogSuppressed = data.m_bLogSuppressed != 0,
          .m_bZugzwangTriangles = (node.m_SpecialHeuristics & SH_ZUGZWANGTRIANGLES) != 0,
          .m_bDefenceAnalysis = problem.m_bLookForBestDefences != 0,
          .m_bLastLevelWorker = data.m_bLastLevelWorker != 0,
          .m_bLastRootMoveOfExactPass = problem.m_bExactPassLastRootMoveTaken != 0,
          .m_bUnderScheduler = IsUnderScheduler(data),
          .m_nWhiteQueensAndRooks = uint8_t(heavy),
          .m_nWhiteOfficers = uint8_t(heavy + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS])};
}

// Takes the counts of a split back on every way out of the level.
class TSplitAccount {
 public:
  TSplitAccount(TSearchData& data, bool bExtraSplit) : m_Data(data), m_bExtraSplit(bExtraSplit) {}
  ~TSplitAccount() {
    if (m_bExtraSplit) g_nAdditionalThreadsSpawned.fetch_sub(1);
    if (m_Data.m_bLastLevelWorker) m_Data.m_bLevelSplitTaken.Exchange(0);
  }
  // Not copyable, since a second destructor would lower the thread count twice for one
  // reservation.
  TSplitAccount(const TSplitAccount&) = delete;
  TSplitAccount& operator=(const TSplitAccount&) = delete;

 private:
  TSearchData& m_Data;
  const bool m_bExtraSplit;
};

}  // namespace

template <int nBlackNodeKind, int bLogMoves>
int8_t TChessboard::HandOffToLevelWorkers(uint8_t count, TMove* moves, bool bProbeTempReg,
                                          uint8_t rootListModeAtEntry) {
  const THandOffDecision decision = DecidePlainLevel(GatherHandOffFacts(*this, count, rootListModeAtEntry));
  TSearchData& data = *m_pSearchData;
  bool bExtraSplit = false;
  if (!decision.m_bLevel) {
    // The exchange both tests and claims the flag, so of several callers finding it clear only one
    // gets 0 back. It runs only if the decision allows this split, leaving the flag untouched
    // otherwise.
    const bool bLastWorkerSplit = decision.m_bLastWorkerSplit && data.m_bLevelSplitTaken.Exchange(1) == 0;
    if (!bLastWorkerSplit) {
      // Tried only when the last-worker split was not obtained. A failed reservation returns
      // before the account exists, so nothing is taken back that was not reserved.
      bExtraSplit = decision.m_bExtraSplit && TryReserveExtraSplit(GetProcessorCount(true, true));
      if (!bExtraSplit) return LEVEL_NOT_SET_UP;
    }
  }
  const bool bUseWorkerIdPool = bExtraSplit || (data.m_bLastLevelWorker && data.m_bLevelSplitTaken);
  // Must be built after the claims and before the level runs. Locals are destroyed in reverse
  // order, so the pause ends first and the claims are released after it.
  TSplitAccount account(data, bExtraSplit);
  TThreadCountPause waiting(g_nMainThreadsRunning);
  return RunFindMateMultithreadingLevel<nBlackNodeKind, bLogMoves>(count, moves, bProbeTempReg, bUseWorkerIdPool);
}

// Only node kind 0 is instantiated here, without and with the log; another kind needs its own
// lines, as the template body is local to this source.
template int8_t TChessboard::HandOffToLevelWorkers<0, 0>(uint8_t, TMove*, bool, uint8_t);
template int8_t TChessboard::HandOffToLevelWorkers<0, 1>(uint8_t, TMove*, bool, uint8_t);
