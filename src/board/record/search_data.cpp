// The search data record of a thread: its ply stack, the record the progress
// panel shows, the clones that workers and jobs search on, and the reset and
// copies of the thread state.

#include "board/record/search_data.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/sanitizers.h"

namespace {

constexpr uint8_t NO_MOVE_INDEX = 255;

std::atomic<int64_t> g_nLiveSearchData{0};

// The ply stacks of records gone, kept for the next records. Every pass
// thread, helper and spread test starts on a record of its own; a stack
// fresh from the system (130 KB) cost page faults and the construction of
// every slot each time, about a tenth of a millisecond for each thread the
// driver starts. A kept stack is emptied again before its next use. Under
// the address sanitizer none is kept, so that a slot read after its record
// went is still caught.
class TPlyStackPool {
 public:
  // Leaked, so that records freed at the program's end find it.
  static TPlyStackPool& Instance() {
    static TPlyStackPool& pool = *new TPlyStackPool;
    return pool;
  }

  TChessboard* Take() {
    {
      std::lock_guard lock(m_Mutex);
      if (!m_vKept.empty()) {
        TChessboard* stack = m_vKept.back();
        m_vKept.pop_back();
        static const TChessboard empty;
        std::fill(stack, stack + PLY_STACK_SIZE, empty);
        return stack;
      }
    }
    return new (std::nothrow) TChessboard[PLY_STACK_SIZE];
  }

  void Give(TChessboard* stack) {
    if constexpr (!ADDRESS_SANITIZER) {
      std::lock_guard lock(m_Mutex);
      if (m_vKept.size() < MAX_KEPT) {
        m_vKept.push_back(stack);
        return;
      }
    }
    delete[] stack;
  }

 private:
  // Enough for the pass threads and the preparation's helpers of a run on
  // every core of a large machine; 8 MB at most.
  static constexpr size_t MAX_KEPT = 64;

  std::mutex m_Mutex;
  std::vector<TChessboard*> m_vKept;
};

// A stack of empty positions that all belong to searchData. The slots are
// overwritten by the ply copies before they are read.
TChessboard* AllocatePlyStack(TSearchData* searchData) {
  TChessboard* stack = TPlyStackPool::Instance().Take();
  if (!stack) throw TSearchDataAllocationError();
  for (int slot = 0; slot < PLY_STACK_SIZE; ++slot) stack[slot].m_pSearchData = searchData;
  return stack;
}

void ClearMoveSquares(TMove& move) {
  move.m_From = 0;
  move.m_To = 0;
  move.m_Promotion = 0;
}

}  // namespace

TSearchData* g_pDisplayedSearchData = nullptr;
std::mutex g_mtxDisplayedSearchData;

void ReplaceDisplayedSearchData(TSearchData* from, TSearchData* to) {
  std::lock_guard<std::mutex> lock(g_mtxDisplayedSearchData);
  if (g_pDisplayedSearchData == from) g_pDisplayedSearchData = to;
}

TSearchData::TSearchData(TChessboard* root) : m_pPlyStack(AllocatePlyStack(this)) {
  ResetSearchState(false);
  m_pOwnerChessboard = root;
  m_pRootChessboard = root;
  g_nLiveSearchData.fetch_add(1, std::memory_order_relaxed);
}

TSearchData::~TSearchData() {
  g_nLiveSearchData.fetch_sub(1, std::memory_order_relaxed);
  ReplaceDisplayedSearchData(this, nullptr);
  if (m_bChained == 0) CloseLogFile();
  TPlyStackPool::Instance().Give(m_pPlyStack);
}

int64_t TSearchData::LiveCount() noexcept { return g_nLiveSearchData.load(std::memory_order_relaxed); }

TSearchData* TSearchData::Clone(const TSearchData& source, TChessboard* board) {
  auto* clone = new TSearchData(board);
  std::copy(source.m_pPlyStack, source.m_pPlyStack + PLY_STACK_SIZE, clone->m_pPlyStack);
  for (int slot = 0; slot < PLY_STACK_SIZE; ++slot) clone->m_pPlyStack[slot].m_pSearchData = clone;
  clone->AssignState(source);
  clone->m_bLogFileOpenedHere = false;  // the parent's file stays the parent's
  clone->m_nDoubtfulReason = 0;         // the parent's last cut names none of the worker's results
  clone->m_pOwnerChessboard = board;
  clone->m_pRootChessboard = board;
  clone->m_SetupHistory.CopyFrom(source.m_SetupHistory, clone, board);
  return clone;
}

void TSearchData::ClearPlyLists() {
  for (int ply = 0; ply < PLY_STACK_SIZE; ++ply) {
    m_aCurMoveIndex[ply] = NO_MOVE_INDEX;
    m_aCurMoveIndex2[ply] = NO_MOVE_INDEX;
    m_aMoveCount[ply] = 0;
  }
  for (auto& list : m_apMoveList) list = nullptr;
  m_pRootMoveStates = nullptr;
  m_pRootMoveThreads = nullptr;
  m_pRootMovePasses = nullptr;
}

void TSearchData::ResetSearchState(bool keepOwner) {
  m_shHeuristicSelection = -1;
  m_shWorkerId = 0;
  m_pHelpedNodes = nullptr;
  m_pHelpedNodeAbove = nullptr;
  m_shHelpedLineOwner = NO_HELPED_LINE_OWNER;
  m_nRootWorkers = 1;
  ClearMoveSquares(m_nAnalysedRootMove);
  m_bPromotedFigureCaptured = 0;
  m_shMarkedSquare = -1;

  m_bDLFUEff = 1;
  m_nDLFUSquares = 0;
  m_nDLFUSquaresSaved = 0;
  m_bDLFUDynamic = 1;
  m_bDLFUDynamicPending = 0;
  m_bDLFURemovalEnabled = 0;
  m_bDLFUDroppedInVariantB = 0;
  m_bTryDLFUFirst = 0;
  m_bEdgeKingHasFlights = 0;
  m_sqEdgeTarget = NO_SQUARE;
  m_lstBlockedFigureReleases.Clear();
  m_sqPatternKeySquare = -1;
  m_sqKeySquareGuardPawn = NO_SQUARE;
  m_nDLFUListChanges = 0;
  m_nBlockedBlackQueens = m_nBlockedBlackRooks = m_nBlockedBlackBishops = m_nBlockedBlackKnights = 255;
  m_nMobileBlackOfficers = -1;
  m_nBlackHeavyFigures = m_nWhiteHeavyFigures = m_nWhiteMinorFigures = m_nImmobileWhiteOfficers = 0;
  m_bNoThreadRequest = 0;
  m_bKeepKingStrict = 1;
  m_bKeepKingAllowExceptions = 0;
  m_sqKeepKingExceptionFrom = -1;
  m_nKeepKingExceptionPlies = 0;
  m_chKingNearCorner = 0;
  m_bEdgeProbeFailed = 0;
  m_nRelaxOnCaptures = 0;
  m_bRelaxExtEdgeOnly = 0;
  m_bRelaxOnAdvancedPawn = 0;
  m_bSkipDeferIfNoBalanceChange = 1;
  m_bAutoDynamicRelax = 0;
  m_bEdgeToSurroundedOnDrop = 1;
  m_sqKeySquare = m_sqKeyWhiteFigure = m_sqKeyPinnedFigure = NO_SQUARE;
  m_bDLFUKeyFigureSwapPending = 0;
  m_bDLFUOffForOnePass = 0;

  m_bLogSuppressed = 0;
  m_nProbeNesting = 0;
  m_pProbeStart = nullptr;
  m_shProbeMoves = 0;
  m_shProbeExtraMoves = 0;
  m_bProbeExtraNeedsLoneOfficer = 0;
  m_nProbeStartPlies = 0;
  m_nQuickDeepeningNesting = 0;
  m_shQueenPinTestDepth = -1;
  m_nKeySquarePlies = 0;
  m_shSubSearchPlyBound = -1;
  ClearPlyLists();
  m_nSchedulerStops = 0;
  m_chPinningQueenSquare = -1;

  m_bRelaxationAllowed = 1;
  m_bRootSearchOption = 1;
  m_bRunFinalPass = 1;
  m_bChained = 0;
  m_pChainNext = nullptr;
  m_pChainParentPlyStack = nullptr;
  m_nSchedulerState = 0;
  m_nRelaxationStep = 0;
  m_bDLFUAtRoot = 0;
  m_nBlockedBlackOfficers = 0;
  m_aGuardedBlackRooks.Clear();
  m_bDLFUFromSecondScan = 0;
  m_sqTrappableBishop = NO_SQUARE;
  m_nStuckWhiteOfficers = 0;
  m_aKingBoxWatchSquares.Clear();
  m_bKingBoxWatchActive = 0;
  std::fill(std::begin(m_aSingleQueenMateSquares), std::end(m_aSingleQueenMateSquares), 0);
  m_aSingleQueenMateSquares[0] = NO_SQUARE;
  m_nSingleQueenTargetIndex = 0;
  m_chSingleQueenChooseTargets = -1;
  m_chBlackKingTrapSquare = -1;
  m_sqMainDiagonalFigure = NO_SQUARE;
  m_nFFMLevel = 2;
  m_nFFMRelaxCount = 0;
  ClearMoveSquares(m_nCurrentRootMove);
  // A run orders its moves by its own mates and refutations alone: the same
  // run searches the same positions whatever ran on the thread before.
  m_LastMatingCheck = TMove{};
  std::fill(std::begin(m_aLastMatingMoves), std::end(m_aLastMatingMoves), TMove{});
  std::fill(std::begin(m_aLastRefutations), std::end(m_aLastRefutations), TMove{});
  m_bFFMAddNeighbourCaptures = 1;
  m_chVerifyHeuristics = VERIFY_HEURISTICS_PARTIALLY;
  m_bAllowExtEdgeSwitch = 0;
  m_SavedSpecialHeuristics = 0;
  m_bPromotedMoveStrict = 0;
  m_nHeuristicsOfPass = 0;
  m_nScreenNesting = m_nNodeAnalysisNesting = 0;
  m_pOutermostScreening = nullptr;
  m_nRootListMode = 0;
  m_pfnWinMaterialTest = nullptr;
  m_sqWinnableFigure = NO_SQUARE;
  m_bLogMoves = 1;
  m_pLogFile = nullptr;
  m_bLogFileOpenedHere = false;
  m_bWonStop = 0;
  m_nStartTick = GetTickCountMs();
  m_bLastLevelWorker.Exchange(0);
  m_bLevelSplitTaken.Exchange(0);
  if (!keepOwner) {
    m_pOwnerChessboard = nullptr;
    m_pRootChessboard = nullptr;
  }
}

void TSearchData::AssignState(const TSearchData& other) {
  if (&other == this) return;
  {
    std::scoped_lock lock(m_csSchedulerJobs, other.m_csSchedulerJobs);
    m_mapSchedulerJobs = other.m_mapSchedulerJobs;
  }
  AssignState(static_cast<const TSearchState&>(other));
}

TSearchState TSearchData::CopyConstructState() const {
  TSearchState state = *this;
  for (auto& list : state.m_apMoveList) list = nullptr;
  return state;
}
