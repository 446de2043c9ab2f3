// The problem record at work: construction and copies, the start position
// rebuilt for a thread count, the solving state, the preparation of a run,
// and what a problem records while it is solved.

#include "problems/problem.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>

#include "app/host.h"
#include "app/settings.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "registers/temporary/register_map.h"
#include "registers/temporary/temp_register_capacity.h"
#include "search/screening/board_pattern_cache.h"
#include "search/threads/pass_driver.h"

namespace {

constexpr uint16_t NEW_PROBLEM_ROOT_PLIES = 5;

// A run starts no more pass threads than MAX_PASS_THREADS, and a level no
// more workers: a count above it runs as it, and says so where it is shown
// ("127thrd(s)" stood on the line of a run of 64).
int PhysicalCores() {
  const uint64_t cores = GetProcessorCount(/*logical=*/false, /*useCache=*/true);
  return static_cast<int>(std::min<uint64_t>(cores, MAX_PASS_THREADS));
}

}  // namespace

TProblem::TProblem() : TProblem(TAtRest{}) { BuildSolvingBoard(); }

TProblem::TProblem(TAtRest) {
  InitialiseEmpty();
  m_pRestPosition = std::make_unique<TChessboard>();
  m_pStartChessboard = m_pCurrentChessboard = m_pRestPosition.get();
  m_pStartChessboard->m_pProblem = this;
  m_pStartChessboard->m_nMoves = m_pStartChessboard->m_nRootMoves = NEW_PROBLEM_ROOT_PLIES;
  const int cores = PhysicalCores();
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

TBoardPatternCounts TProblem::CountBoardPatterns() const {
  return {.m_nEntries = m_pBoardPatternCache->CountEntries(), .m_nBytes = m_pBoardPatternCache->CountBytes()};
}

void TProblem::InitialiseEmpty() {
  m_tempRegister.m_pProblem = this;
  m_tempRegister.m_bTemporary = true;
  m_pZugzwangMap = std::make_unique<TZugzwangMap>();
  m_pBoardPatternCache = std::make_unique<TBoardPatternCache>();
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
  m_nRequestedLevels = source.m_nRequestedLevels;
  m_bThreadsOfUser = source.m_bThreadsOfUser;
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
  // with its own clone of the source's search data, or a new one when the
  // source is at rest.
  if (source.HasSolvingBoard()) {
    m_pOwnedPlainRoot = TOwnedChessboard(*source.m_pStartChessboard, *source.m_pStartChessboard->m_pSearchData);
    m_pStartChessboard = m_pCurrentChessboard = m_pOwnedPlainRoot.get();
    m_pStartChessboard->m_pProblem = this;
    m_pStartChessboard->m_pParent = nullptr;
  } else {
    BuildStartChessboardFrom(1, *source.m_pStartChessboard);
  }

  m_vKeyMovesFound = source.m_vKeyMovesFound;
  m_pBoardPatternCache->CopyFrom(*source.m_pBoardPatternCache);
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
  m_setSeaSnakeSquares = source.m_setSeaSnakeSquares;
  m_mapExtraWhiteKingSquares = source.m_mapExtraWhiteKingSquares;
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
  if (source.m_HeuristicsDialogState)
    m_HeuristicsDialogState = std::make_unique<THeuristicsDialogState>(*source.m_HeuristicsDialogState);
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
    m_pOwnedPlainRoot = TOwnedChessboard();
    m_pStartChessboard = m_pOwnedPlainRoot.get();
  }
  if (!m_aAnalysedAtDepth) m_aAnalysedAtDepth = std::make_unique<uint64_t[]>(ANALYSED_DEPTHS);
  if (squares) m_pStartChessboard->SetSquares(squares->data());
  m_pStartChessboard->m_pProblem = this;
  m_pStartChessboard->m_nMoves = m_pStartChessboard->m_nRootMoves = plies;
  m_pCurrentChessboard = m_pStartChessboard;
}

void TProblem::BuildStartChessboardFrom(int threads, const TChessboard& record) {
  BuildStartChessboard(threads, nullptr, record.m_nMoves);
  TSearchData* const data = m_pStartChessboard->m_pSearchData;
  *m_pStartChessboard = record;
  m_pStartChessboard->m_pSearchData = data;
  m_pStartChessboard->m_pProblem = this;
  m_pStartChessboard->m_pParent = nullptr;
}

void TProblem::DeleteStartChessboard() {
  m_pOwnedPlainRoot = nullptr;
  m_pOwnedMultithreadedRoot.reset();
  m_pRestPosition.reset();
  m_pStartChessboard = m_pCurrentChessboard = m_pPositionAfterKeyMove = nullptr;
}

bool TProblem::IsStartBuiltForThreads(int threads) const {
  if (threads > 1) return m_pOwnedMultithreadedRoot && m_pOwnedMultithreadedRoot->m_nThreads == threads;
  return bool(m_pOwnedPlainRoot);
}

void TProblem::BuildSolvingBoardFromRest(int threads) {
  const std::unique_ptr<TChessboard> rest = std::move(m_pRestPosition);
  BuildStartChessboardFrom(threads, *rest);
}

void TProblem::BuildSolvingBoard() {
  if (!HasSolvingBoard()) BuildSolvingBoardFromRest(m_nRootThreads);
}

bool TProblem::IsInUse() const { return m_bRunActive.load() || g_pCurrentProblem.load() == this; }

bool TProblem::ReleaseSolvingBoard() {
  if (!HasSolvingBoard()) return true;
  if (IsInUse() || m_pCurrentChessboard != m_pStartChessboard || m_pStartChessboard->m_pParent) return false;
  auto rest = std::make_unique<TChessboard>();
  *rest = *m_pStartChessboard;
  rest->m_pSearchData = nullptr;
  DeleteStartChessboard();
  m_aAnalysedAtDepth.reset();
  m_pRestPosition = std::move(rest);
  m_pStartChessboard = m_pCurrentChessboard = m_pRestPosition.get();
  return true;
}

void TProblem::SetMoves(int n) { m_nPlies = m_nPliesAsRead = static_cast<uint16_t>(2 * n - 1); }

const char* OnlyMateProblemsText() {
  return SelectLangText("Obecnie obsługiwane są tylko problemy typu mat (type=1).",
                        "Only mate problems (type=1) supported currently.",
                        "Наразі підтримуються лише задачі на мат (type=1).");
}

std::string TProblem::GetStipulationText() const {
  switch (m_nType) {
    case PROBLEM_DIRECTMATE: return "#" + std::to_string((m_nPlies + 1) / 2);
    case PROBLEM_SELFMATE: return "s#" + std::to_string(m_nPlies / 2);
    case PROBLEM_MOVES_ONLY: return {};
    default: throw std::string(OnlyMateProblemsText());
  }
}

void TProblem::SetThreadCount(int requested) {
  int threads = m_nThreadsOption >= 0 ? m_nThreadsOption : requested;
  threads = threads == 0 ? PhysicalCores() : std::min(threads, MAX_PASS_THREADS);
  // The window paints the shown problem's board and thread count under this
  // lock: a shown board is replaced by the new start position before any
  // other thread can read it again.
  std::lock_guard shownLock(g_csShownChessboard);
  if (!IsStartBuiltForThreads(threads)) {
    const bool bShown = g_pCurrentProblem.load() == this;
    try {
      if (HasSolvingBoard())
        RebuildStartChessboard(threads);
      else
        BuildSolvingBoardFromRest(threads);
    } catch (...) {
      if (bShown) g_pCurrentChessboard = m_pStartChessboard;  // null when the new one could not be built
      throw;
    }
    if (bShown) g_pCurrentChessboard = m_pStartChessboard;
  }
  // Also on a start kept from the last run: the run then takes the levels
  // asked for, where it kept those of the problem's making.
  m_nThreads = m_nRootThreads = static_cast<uint8_t>(threads);
  if (threads > 1) m_nSolveMode |= SOLVE_MULTITHREADED;
}

// A new start position for another thread count keeps the squares and the
// made-up line of the old one.
void TProblem::RebuildStartChessboard(int threads) {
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
}

// The solving state, raised, set and stopped under its spin flag.

bool TProblem::IsStoppedForAllConfirmed() {
  TSolvingState state = GetSolvingState();
  if (state.m_nState != SOLVING_STOP || state.m_shOwner != SOLVING_OWNER_ALL) return false;
  std::lock_guard confirm(m_spinSolvingState);
  state = GetSolvingState();
  return state.m_nState > SOLVING_REDIRECT && state.m_shOwner == SOLVING_OWNER_ALL;
}

bool TProblem::RaiseSolvingState(uint8_t state, int16_t owner) {
  std::lock_guard guard(m_spinSolvingState);
  const TSolvingState current = GetSolvingState();
  if (state < current.m_nState) return false;
  // A stop for all may replace a group's stop, never the reverse.
  if (state == current.m_nState && owner != SOLVING_OWNER_ALL && owner != current.m_shOwner) return false;
  StoreSolvingStateLocked(state, owner);
  return true;
}

bool TProblem::SetSolvingState(uint8_t state, int16_t owner) {
  std::lock_guard guard(m_spinSolvingState);
  if (GetSolvingState().m_nState >= SOLVING_STOP) return false;
  StoreSolvingStateLocked(state, owner);
  return true;
}

void TProblem::StopAllSolving() {
  std::lock_guard guard(m_spinSolvingState);
  StoreSolvingStateLocked(SOLVING_STOP, SOLVING_OWNER_ALL);
}

// Preparing a problem for a solving run: run caches, scheduler levels, solve
// mode, thread count and multithreading levels, and the special heuristics
// that the problem file names.
namespace {

void ChooseSchedulerLevels(TProblem& problem) {
  const TRunOverrides* overrides = problem.m_pRunOverrides;
  if (overrides && overrides->m_nSchedulerLevels >= 0) {
    problem.m_nSchedulerLevels = static_cast<uint8_t>(overrides->m_nSchedulerLevels);
    problem.m_bCustomScheduler = problem.m_nSchedulerLevels != 0;
    return;
  }
  problem.m_nSchedulerLevels = static_cast<uint8_t>(g_nSchedulerLevels.load(std::memory_order_relaxed));
  if (problem.m_shSchedulerLevelsOption >= 0)
    problem.m_nSchedulerLevels = static_cast<uint8_t>(problem.m_shSchedulerLevelsOption);
  if (problem.m_nSchedulerLevels == 0) problem.m_bCustomScheduler = 0;
}

uint8_t ChooseSolveMode(const TProblem& problem) {
  uint8_t mode;
  if (problem.m_nSolveMode & SOLVE_KEEP_MODE) {
    mode = problem.m_nSolveMode & ~SOLVE_KEEP_MODE;
  } else if (problem.m_nRequestedSolveMode != 0) {
    mode = problem.m_nRequestedSolveMode;
  } else {
    const bool bMultithreaded =
        problem.m_nRequestedThreads > 1 || GetProcessorCount(/*logical=*/false, /*useCache=*/true) > 1;
    mode = bMultithreaded ? SOLVE_SINGLE_SOLUTION | SOLVE_MULTITHREADED : SOLVE_SINGLE_SOLUTION;
  }
  if (problem.m_nOptions & ProblemOption::AllSolutions) {
    if (mode == (SOLVE_SINGLE_SOLUTION | SOLVE_MULTITHREADED)) mode = SOLVE_ALL_SOLUTIONS | SOLVE_MULTITHREADED;
    if (mode == SOLVE_SINGLE_SOLUTION) mode = SOLVE_ALL_SOLUTIONS;
  }
  return mode;
}

}  // namespace

TChessboard* TProblem::PrepareForSolving(uint8_t forcedThreads) {
  m_mapRunSquares.clear();
  m_setRootMoveFilter.clear();
  if (m_pZugzwangMap)
    m_pZugzwangMap->clear();
  else
    m_pZugzwangMap = std::make_unique<TZugzwangMap>();

  ChooseSchedulerLevels(*this);
  m_nSolveMode = ChooseSolveMode(*this);

  int threads;
  if (m_pRunOverrides && m_pRunOverrides->m_nThreads == INT64_MAX) {
    threads = static_cast<int>(std::min<uint64_t>(GetProcessorCount(/*logical=*/true, /*useCache=*/true) / 2, 255));
  } else if (forcedThreads != 0) {
    threads = forcedThreads;
    m_nSolveMode |= SOLVE_MULTITHREADED;
  } else {
    threads = m_nRequestedThreads;
  }
  SetThreadCount(threads);

  if (m_nSolveMode & SOLVE_MULTITHREADED) {
    if (m_pRunOverrides && m_pRunOverrides->m_nMultithreadingLevels >= 0)
      m_nMultithreadingLevels = static_cast<uint8_t>(m_pRunOverrides->m_nMultithreadingLevels);
    else if (m_nLevelsOption >= 0)
      m_nMultithreadingLevels = static_cast<uint8_t>(m_nLevelsOption);
    else if (m_nRequestedLevels != 0)
      m_nMultithreadingLevels = m_nRequestedLevels;
    else
      m_nMultithreadingLevels = g_nMultithreadingLevels.load(std::memory_order_relaxed);
  }
  return m_pStartChessboard;
}

namespace {

// The pawns and queens of one colour on the squares (the figure counts may
// not be up to date before a run).
int CountPawnsAndQueens(const TChessboard& position, uint8_t colour) {
  int count = 0;
  for (TFigureCode code : position.m_Board)
    count += (code == (colour | PAWN)) + (code == (colour | QUEEN));
  return count;
}

}  // namespace

bool TProblem::CheckQueensAndPawnsCount(bool bWithWindow) const {
  constexpr int MOST_PAWNS_AND_QUEENS = 9;
  const TChessboard* start = m_pStartChessboard;
  if (!start || (CountPawnsAndQueens(*start, WHITE) <= MOST_PAWNS_AND_QUEENS &&
                 CountPawnsAndQueens(*start, BLACK) <= MOST_PAWNS_AND_QUEENS))
    return true;
  const std::string note = SelectLangText(
      "Uwaga: Na szachownicy znajduje się więcej niż 9 hetmanów i pionków tego samego koloru. Program jest "
      "przystosowany do analizy pozycji, w których możliwych jest nie więcej niż 218 posunięć; w przeciwnym razie jego "
      "zachowanie może być nieprzewidywalne.",
      "Note: There are more than 9 queens and pawns of the same color. Program is able to properly handle only legal "
      "positions (in which no more than 218 moves are possible); otherwise its behaviour may be unpredictable.",
      "Примітка: існує більше 9 ферзів і пішаків одного кольору. Програма здатна правильно обробляти тільки легальні "
      "позиції (в яких можливо не більше 218 ходів); інакше його поведінка може бути непередбачуваною.");
  if (!bWithWindow) {
    // The console's messages go to standard error, away from the result lines.
    std::fprintf(stderr, "\n%s\n", note.c_str());
    return true;
  }
  const std::string question = note + SelectLangText("\nCzy mimo to chcesz kontynuować?",
                                                     "\nDo you want to continue anyway?",
                                                     "\nВи все одно хочете продовжити?");
  return CurrentHost().MessageBox(SelectLangText("Pytanie", "Question", "Питання"), question, TMessageButtons::YesNo,
                                  TMessageAnswer::Yes) == TMessageAnswer::Yes;
}

// What a problem records while it is solved: the SH_ZUGZWANG move map, mate
// positions kept for the temporary register, positions analysed per node and
// the pass workers that have ended.

bool TProblem::IsOnKeyDiagonal(int square) const {
  // A value whose bytes name no squares marks no diagonal.
  const uint16_t bits = static_cast<uint16_t>(m_shKeyDiagonal);
  if ((bits >> 8) > 63 || (bits & 0xC0) != 0) return false;
  return IsMoveInDiagonalLineWithSquare(square, uint8_t(bits >> 8), uint8_t(bits & 0xFF));
}

bool TProblem::ZugzwangMapHasNullMove() const {
  if (!m_pZugzwangMap) return false;
  for (const auto& [key, entry] : *m_pZugzwangMap)
    if (key.m_From == key.m_To) return true;
  return false;
}

bool TProblem::IsInZugzwangMap(const TMove& move) const {
  return m_pZugzwangMap && m_pZugzwangMap->contains(TZugzwangKey::Of(move));
}

void TProblem::KeepMatePosition(const TChessboard& position, uint16_t plies) {
  std::lock_guard lock(m_mutexKeptPositions);
  m_setKeptPositions.insert({SquaresOf(position), plies});
}

void TProblem::InsertKeptPositionsIntoTempRegister(const TChessboard& templatePosition) {
  TAggregatedTemporaryChessboardRegister& cleaner =
      m_tempRegister.m_pAggregatedRegister ? *m_tempRegister.m_pAggregatedRegister : m_tempRegister;
  auto hasRoom = [&] {
    const uint32_t maximum = m_tempRegister.m_nMaxElements;
    return maximum == 0 || m_tempRegister.GetCount() < maximum;
  };
  TChessboard kept;
  kept = templatePosition;
  for (const TSquaresAndPlies& entry : m_setKeptPositions) {
    if (!hasRoom() && !(cleaner.EmptySomeDataWhenRegisterFull(false) && hasRoom())) continue;
    kept.SetSquares(entry.m_Squares.data());
    m_tempRegister.Insert(entry.m_nPlies, kept, true);
  }
}

void TProblem::RecordAnalysedCountForPosition(uint16_t plies, const TChessboard& position, uint32_t index,
                                              uint32_t level, uint64_t count) {
  if (count == 0) return;
  const uint64_t key = static_cast<uint64_t>(level) << 32 | index;
  m_mapAnalysedCountStatistics[key][{SquaresOf(position), plies}] = count;
}

void TProblem::ClearAnalysedCountStatistics() { m_mapAnalysedCountStatistics.clear(); }

void TProblem::IncrementFinishedPassWorkers() { m_nFinishedPassWorkers.fetch_add(1, std::memory_order_relaxed); }

// A move of the SH_ZUGZWANG map: the position it reaches is kept with the
// record the root move preparation hands over.
void TProblem::AddZugzwangMove(const TChessboard& position, const TMove& move, const TZugzwangRecord& record) {
  TChessboard& child = position.m_pSearchData->m_pPlyStack[position.m_nMoves];
  child = position;
  child.m_pParent = const_cast<TChessboard*>(&position);
  const TChessboard* reached = &position;
  if (!move.IsPass()) {
    TMove played = move;
    // A move that cannot be made reaches no position worth keeping.
    if (child.MakeWhiteMove(played) != MM_MADE) return;
    reached = &child;
  }
  KeepZugzwangPosition(move, *reached, record);
}

void TProblem::KeepZugzwangPosition(const TMove& move, const TChessboard& reached, const TZugzwangRecord& record) {
  if (!m_pZugzwangMap) m_pZugzwangMap = std::make_unique<TZugzwangMap>();
  TZugzwangEntry& entry = (*m_pZugzwangMap)[TZugzwangKey::Of(move)];
  entry.m_Position = reached;
  entry.m_Record = record;
}

void OrderMovesInSetFirst(TMove* pMoves, int count, const TMoveSet& set) {
  std::stable_partition(pMoves, pMoves + count, [&](const TMove& move) { return set.count(move) != 0; });
}
