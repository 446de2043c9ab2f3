#include "problems/problem.h"

#include <algorithm>

#include "app/problem_search.h"
#include "app/settings.h"
#include "platform/clock.h"
#include "platform/system_info.h"
#include "registers/record_pool.h"
#include "search/multithreaded_root.h"
#include "search/temp_register_capacity.h"
#include "search/search_data.h"

namespace {

constexpr int MAX_THREADS = 255;
constexpr uint16_t NEW_PROBLEM_ROOT_PLIES = 5;

int PhysicalCores() { return static_cast<int>(std::min<uint64_t>(GetProcessorCount(false, true), MAX_THREADS)); }

}  // namespace

TProblem::TProblem() {
  InitialiseEmpty();
  const int cores = PhysicalCores();
  BuildStartChessboard(cores, nullptr, NEW_PROBLEM_ROOT_PLIES);
  m_nThreads = m_nRootThreads = static_cast<uint8_t>(cores);
  m_nSolveMode = cores > 1 ? SOLVE_SINGLE_SOLUTION | SOLVE_MULTITHREADED : SOLVE_SINGLE_SOLUTION;
  m_nMultithreadingLevels = g_nMultithreadingLevels.load(std::memory_order_relaxed);
  m_bSafeMode = !g_bQuickMode.load(std::memory_order_relaxed);
  m_nSchedulerLevels = static_cast<uint8_t>(g_nSchedulerLevels.load(std::memory_order_relaxed));
  m_bCustomScheduler = g_bCustomScheduler.load(std::memory_order_relaxed);
  m_nUseMainVariantAsSortIndications = g_nUseMainVariantAsSortIndications.load(std::memory_order_relaxed);
}

TProblem::TProblem(const TProblem& source) {
  InitialiseEmpty();
  CopyMembers(source);
}

TProblem::~TProblem() {
  // At exit the start position and its ply stack are left to the end of the
  // process: freeing them one by one only delays closing.
  if (g_bProgramClosing.load(std::memory_order_relaxed)) {
    static_cast<void>(m_pOwnedMultithreadedRoot.release());
    static_cast<void>(m_pOwnedPlainRoot.release());
    return;
  }
  DeleteStartChessboard();
}

void TProblem::InitialiseEmpty() {
  m_tempRegister.m_pProblem = this;
  m_tempRegister.m_bTemporary = true;
  m_pZugzwangMap = std::make_unique<TZugzwangMap>();
  m_nLastAutoSaveTick = GetTickCountMs();
}

void TProblem::CopyMembers(const TProblem& source) {
  m_nType = source.m_nType;
  m_nId = source.m_nId;
  m_nPlies = source.m_nPlies;
  m_bRunActive = source.m_bRunActive.load();
  m_nPliesAsRead = source.m_nPliesAsRead;
  m_nThreads = source.m_nThreads;
  m_bMirroredRun = source.m_bMirroredRun;
  m_bMirrorTestRun = source.m_bMirrorTestRun;
  m_vExpectedSortWhiteMoves = source.m_vExpectedSortWhiteMoves;
  m_vAnswer = source.m_vAnswer;
  m_nOptions = source.m_nOptions;
  m_nMultithreadingLevels = source.m_nMultithreadingLevels;
  m_nRootThreads = source.m_nRootThreads;
  m_nRequestedThreads = source.m_nRequestedThreads;
  m_nFinishedPassWorkers = source.m_nFinishedPassWorkers.load();
  m_nThreadsOption = source.m_nThreadsOption;
  m_nLevelsOption = source.m_nLevelsOption;
  m_shLichessLevels = source.m_shLichessLevels;
  m_nGlobRegMB = source.m_nGlobRegMB;
  m_nUseMainVariantAsSortIndications = source.m_nUseMainVariantAsSortIndications;
  m_bStopRelaxHeuristicsOnFirstSolution = source.m_bStopRelaxHeuristicsOnFirstSolution;
  // The copy runs with the levels in force, not with the file's option.
  m_shSchedulerLevelsOption = source.m_nSchedulerLevels;

  // Whatever the source's thread count, the copy solves on a plain position
  // with its own clone of the source's search data.
  m_pOwnedPlainRoot = std::make_unique<TChessboard>(*source.m_pStartChessboard);
  m_pStartChessboard = m_pCurrentChessboard = m_pOwnedPlainRoot.get();
  m_pStartChessboard->m_pProblem = this;
  m_pStartChessboard->m_pParent = nullptr;

  m_vKeyMovesFound = source.m_vKeyMovesFound;
  m_nKeyLineFile = source.m_nKeyLineFile;
  m_shKeyDiagonal = source.m_shKeyDiagonal;
  m_mapDefenceEffort = source.m_mapDefenceEffort;
  m_shGuiCheckCount = source.m_shGuiCheckCount;
  m_heuristicsSnapshot = source.m_heuristicsSnapshot;
  m_setKeptPositions = source.m_setKeptPositions;
  m_mapProblemSpecialHeuristics = source.m_mapProblemSpecialHeuristics;
  m_setRequires = source.m_setRequires;
  m_setAllSolutionsRequires = source.m_setAllSolutionsRequires;
  m_bLookForBestDefences = source.m_bLookForBestDefences;
  m_setSeaSnakeMoves = source.m_setSeaSnakeMoves;
  m_setSeaSnakeSecondMoves = source.m_setSeaSnakeSecondMoves;
  m_nRequiredSpecialHeuristics = source.m_nRequiredSpecialHeuristics;
  m_nProgressDone = source.m_nProgressDone.load();
  m_nProgressTotal = source.m_nProgressTotal;
  m_nProgressFactor = source.m_nProgressFactor;
  m_fProgressPercent = source.m_fProgressPercent.load();
  m_setTriedHeuristics = source.m_setTriedHeuristics;
  m_bStopRequested = source.m_bStopRequested.load();
  m_bThreadChangeRequested = source.m_bThreadChangeRequested.load();
  m_SolvingState = source.m_SolvingState.load(std::memory_order_acquire);
  m_shRedirectMoves = source.m_shRedirectMoves.load();
  m_bStopRelaxingHeuristics = source.m_bStopRelaxingHeuristics.load();
  m_nThreadPriority = source.m_nThreadPriority;
  m_nSolveNesting = source.m_nSolveNesting;
  std::copy(std::begin(source.m_aMaterial), std::end(source.m_aMaterial), m_aMaterial);
  m_bSafeMode = source.m_bSafeMode;
  m_nSchedulerLevels = source.m_nSchedulerLevels;
  m_bCustomScheduler = source.m_bCustomScheduler;
  m_bAuxiliaryAnalysis = source.m_bAuxiliaryAnalysis;
  m_shAuxCount = source.m_shAuxCount;
  m_bAuxMateSearch = source.m_bAuxMateSearch;
  m_bAuxFlag1 = source.m_bAuxFlag1;
  m_mapRunSquares = source.m_mapRunSquares;
  m_setRootMoveFilter = source.m_setRootMoveFilter;
  m_setTags = source.m_setTags;
  m_sortIndications = source.m_sortIndications;
  m_runSortIndications = source.m_runSortIndications;
  m_HeuristicsDialogState = source.m_HeuristicsDialogState;
  m_pfnProgress = source.m_pfnProgress;
  m_pfnPrepareRoot = source.m_pfnPrepareRoot;
  m_pfnRunStatus = source.m_pfnRunStatus;
  m_pZugzwangMap = source.m_pZugzwangMap ? std::make_unique<TZugzwangMap>(*source.m_pZugzwangMap) : nullptr;

  m_tempRegister.Resize(TempRegisterCapacity(m_pStartChessboard->m_nRootMoves), true);
}

void TProblem::BuildStartChessboard(int threads, const TSquares64* squares, uint16_t plies) {
  if (threads > 1) {
    m_pOwnedMultithreadedRoot = std::make_unique<TMultithreadedRootChessboard>(threads, PhysicalCores());
    m_pStartChessboard = m_pOwnedMultithreadedRoot.get();
  } else {
    m_pOwnedPlainRoot = std::make_unique<TChessboard>(true);
    m_pStartChessboard = m_pOwnedPlainRoot.get();
  }
  if (squares) std::copy(squares->begin(), squares->end(), m_pStartChessboard->m_Board);
  m_pStartChessboard->m_pProblem = this;
  m_pStartChessboard->m_nMoves = m_pStartChessboard->m_nRootMoves = plies;
  m_pCurrentChessboard = m_pStartChessboard;
}

void TProblem::DeleteStartChessboard() {
  if (m_pOwnedPlainRoot) m_pOwnedPlainRoot->DeleteSearchData();
  m_pOwnedPlainRoot.reset();
  m_pOwnedMultithreadedRoot.reset();
  m_pStartChessboard = m_pCurrentChessboard = m_pPositionAfterKeyMove = nullptr;
}

bool TProblem::IsStartBuiltForThreads(int threads) const {
  if (threads > 1) return m_pOwnedMultithreadedRoot && m_pOwnedMultithreadedRoot->m_nThreads == threads;
  return m_pOwnedPlainRoot != nullptr;
}

void TProblem::SetMoves(int n) { m_nPlies = m_nPliesAsRead = static_cast<uint16_t>(2 * n - 1); }

void TProblem::SetThreadCount(int requested) {
  int threads = m_nThreadsOption >= 0 ? m_nThreadsOption : requested;
  threads = threads == 0 ? PhysicalCores() : std::min(threads, MAX_THREADS);
  if (IsStartBuiltForThreads(threads)) return;
  const TSquares64 squares = SquaresOf(*m_pStartChessboard);
  // The castling and en-passant rights a FEN gave live in the made-up line
  // above the start position: the new one takes the line over.
  TSetupHistory line;
  TChessboard lineOwner;
  lineOwner.m_pParent = nullptr;
  if (const TSearchData* data = m_pStartChessboard->m_pSearchData;
      data && data->m_SetupHistory.Holds(m_pStartChessboard->m_pParent)) {
    lineOwner.m_pParent = m_pStartChessboard->m_pParent;
    lineOwner.m_LastMove = m_pStartChessboard->m_LastMove;
    line.CopyFrom(data->m_SetupHistory, nullptr, &lineOwner);
  }
  DeleteStartChessboard();
  BuildStartChessboard(threads, &squares, m_nPlies);
  if (TSearchData* data = m_pStartChessboard->m_pSearchData; data && lineOwner.m_pParent) {
    m_pStartChessboard->m_pParent = lineOwner.m_pParent;
    m_pStartChessboard->m_LastMove = lineOwner.m_LastMove;
    data->m_SetupHistory.CopyFrom(line, data, m_pStartChessboard);
  }
  m_nThreads = m_nRootThreads = static_cast<uint8_t>(threads);
  if (threads > 1) m_nSolveMode |= SOLVE_MULTITHREADED;
}
