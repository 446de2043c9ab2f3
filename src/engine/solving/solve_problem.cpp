// TProblem::SolveProblem: one problem from the start of solving to the key
// moves found. This file holds the set-up of the run, its attempts with the
// search, and the brute-force modes; the report follows in solve_report.cpp.

#include "engine/solving/solve_problem.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <string>

#include "app/host.h"
#include "app/program_log.h"
#include "app/settings.h"
#include "board/record/search_data.h"
#include "engine/run_state.h"
#include "engine/solving/online_root_queries.h"
#include "engine/threads/engine_threads.h"
#include "online/tablebase_budget.h"
#include "platform/clock.h"
#include "platform/scoped_value.h"
#include "problems/problem.h"
#include "problems/solving/auto_save.h"
#include "registers/global/global_register.h"
#include "registers/global/load_check.h"
#include "registers/rests_on.h"
#include "registers/rw_spin_lock.h"
#include "registers/temporary/temp_register_capacity.h"
#include "search/current_line.h"
#include "search/root/solve_position.h"
#include "search/threads/pass_driver.h"

// The set-up of a run: fresh run state, the memory of the registers, the
// problem's start position and what the solved-problems database knows.
TSolveRun::TSolveRun(TProblem& problem, const TSolveRequest& request)
    : m_Problem(problem),
      m_Request(request),
      m_Clock(request.pClock ? *request.pClock : SystemClock()),
      m_bTimeLimitHit(request.pbTimeLimitHit ? *request.pbTimeLimitHit : problem.m_bTimeLimitHit),
      m_nPlies(problem.m_nPlies) {}

TSolveRun::~TSolveRun() { JoinRootQueries(m_vRootQueries); }

namespace {

constexpr uint64_t MIB = uint64_t{1} << 20;

// Fresh search state: nothing of an earlier search may steer or count in
// the next one.
void ClearSearchState(TProblem& problem, const TClock& clock) {
  problem.m_bThreadChangeRequested = 0;
  problem.m_bStopRelaxingHeuristics = 0;
  problem.m_bKingWalkPattern = 0;
  problem.m_bExactPassReached = 0;
  problem.m_bFinalPassSkipped = 0;
  problem.m_bExactPassLastRootMoveTaken = 0;
  problem.m_nProgressDone = 0;
  problem.m_nProgressTotal = 1;
  problem.m_vKeyMovesFound.clear();
  g_nTimeLimitAllowanceMs = 0;
  problem.ClearGuardedSet();
  problem.m_nLastAutoSaveTick = clock.NowMs();
  problem.ClearAnalysedCountStatistics();
  g_nRunRestsOn = 0;
  problem.m_tempRegister.m_bLoadedRecordFound = 0;
}

// Fresh run state: nothing of an earlier run may stop, steer or count in
// this one.
void ClearRunState(TProblem& problem, const TSolveRequest& request, const TClock& clock) {
  if (!request.bStopRequestedForThisRun) problem.m_bStopRequested = 0;
  ClearSearchState(problem, clock);
  StartTablebaseQueryRun();
}

// The database files of the start position are read when a window first
// shows it; a run nobody watches reads them itself, so that it finds and
// records its results there.
void LoadPendingSolvedProblemsDatabase(TProblem& problem) {
  if (!problem.m_bSolvedProblemsDBLoadPending) return;
  problem.m_bSolvedProblemsDBLoadPending = 0;
  TChessboardRegister<bool>& database = problem.m_solvedProblemsRegister;
  database.NameDatabaseFiles();
  database.LoadSolvedProblemsDBRecords();
  database.LoadSolvedProblemsDBHeader();
}

// A register file the problem names, or a brute-force run that must keep
// what the heuristic phase stored, keeps the register's content. So does a
// window's run while ClearRegisterOnStartSolving is off: the window empties
// the register itself when the setting is on, and a register read from a
// file, or the one of a resumed analysis, is there to be used.
bool MustKeepTempRegister(const TProblem& problem, const TSolveRequest& request) {
  if (request.bWithWindow && !request.bRegression && !g_bClearRegisterOnStartSolving) return true;
  const TRunOverrides* overrides = problem.GetSolvingRunRecord();
  return !problem.m_wsTmpRegFile.empty() || (overrides && overrides->m_aDriverBytes[0] == 0);
}

void SizeTempRegister(TProblem& problem, const TSolveRequest& request, uint16_t plies) {
  const bool bKeep = MustKeepTempRegister(problem, request);
  if (!bKeep) problem.m_tempRegister.Clear(TEMPREG_CLEAR_ALL);
  problem.m_tempRegister.Resize(TempRegisterCapacity(plies), bKeep);
}

void SetPrecalculatedDataQuota(const TProblem& problem) {
  uint64_t quota;
  if (problem.GetFlags() & ProblemOption::NoGlobReg)
    quota = 0;
  else if (problem.m_nGlobRegMB >= 0)
    quota = uint64_t(problem.m_nGlobRegMB) * MIB;
  else
    quota = g_nPrecalculatedDataMemoryLimit.load();
  g_nPrecalculatedDataQuotaBytes = quota;
}

bool IsSafeModeRun(const TProblem& problem) {
  const TRunOverrides* overrides = problem.GetSolvingRunRecord();
  return !g_bQuickMode.load() || (problem.GetFlags() & ProblemOption::SafeMode) ||
         (overrides && static_cast<int8_t>(overrides->m_aDriverBytes[1]) > 0);
}

void RememberMainVariant(TSolveRun& run) {
  const TVariant* main = run.m_Problem.FindMainVariant();
  run.m_bHasMainVariant = main != nullptr;
  if (main && !main->m_vMoves.empty()) run.m_MainVariantKey = main->m_vMoves.front().m_Move;
}

bool IsAllSolutionsRun(const TProblem& problem) { return problem.m_nSolveMode & SOLVE_ALL_SOLUTIONS; }

void WarnNoFoundKeyMovesSlot() {
  CurrentHost().MessageBox(SelectLangText("Ostrzeżenie", "Warning", "Увага"),
                           "Too many problems being solved at the same time.", TMessageButtons::Ok,
                           TMessageAnswer::Ok);
}

}  // namespace

std::vector<TMove> TProblem::SolveProblem(const TSolveRequest& request) {
  // The engine searches directmates only: a selfmate solved as one would be
  // judged by the wrong rules.
  if (m_nType != PROBLEM_DIRECTMATE) throw ChessException(OnlyMateProblemsText());
  TSolveRun run(*this, request);
  TScopedValue underDriver(m_bRunActive, uint8_t{1});
  ClearRunState(*this, request, run.m_Clock);
  // More pawns and queens of one colour than a legal position holds are
  // told first; with a window the user may decline the run. (The material
  // check at the start of the search refuses such a position when the run
  // goes on.)
  if (GetId() != MAX_PROBLEM_ID && !CheckQueensAndPawnsCount(request.bWithWindow)) {
    m_bStopRequested = 1;
    return {};
  }
  LoadPendingSolvedProblemsDatabase(*this);

  if (g_bSkipAutoSaveBackupOnce.exchange(0) == 0) MoveAutoSaveTmpRegToBackup(true);
  SizeTempRegister(*this, request, run.m_nPlies);
  SetPrecalculatedDataQuota(*this);
  // Without a window the run prepares the problem itself; the window's
  // solving thread has done so already.
  if (!request.bWithWindow || request.bRegression) PrepareForSolving(0);

  // The pass over the position as it stands. A MirrorOnly problem is solved
  // as given too: its mirrored run exists only in the regression tests.
  m_runSortIndications.Clear();
  TFoundKeyMovesSlot slot;
  if (IsAllSolutionsRun(*this) && !slot.Acquire(&m_pFoundKeyMoves) && request.bWithWindow) WarnNoFoundKeyMovesSlot();
  m_bSafeMode = IsSafeModeRun(*this);
  if (!request.bStopRequestedForThisRun) m_bStopRequested = 0;
  m_bThreadChangeRequested = 0;
  m_bStopRelaxingHeuristics = 0;
  m_bKingWalkPattern = 0;
  RememberMainVariant(run);
  run.m_bMirrored = m_bMirroredRun;
  TScopedValue plainPass(m_bMirroredRun, uint8_t{0});
  run.m_nStartMs = run.m_Clock.NowMs();

  RunSolvingAttempts(run);
  return FinishSolvingRun(run);
}

// The attempts of a solving run: the start of the search at the root, the
// search itself under its watchdog, and the negotiation of the thread count
// when the search asks for another.
namespace {

bool IsInterrupted(const TSolveRequest& request) { return request.pbInterrupt && request.pbInterrupt->load(); }

// The user stopped the run before its search began: the start of the
// attempt set the run going again, so the stop is made once more.
bool IsStoppedBeforeTheSearch(const TSolveRun& run) {
  return run.m_Request.bStopRequestedForThisRun && run.m_Problem.m_bStopRequested.load();
}

// The largest id marks a problem made for an auxiliary analysis, no part of
// the file.
bool IsAuxiliary(const TProblem& problem) { return problem.GetId() == MAX_PROBLEM_ID; }

bool IsStoppedForAll(const TProblem& problem) {
  return problem.GetSolvingState() == TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL};
}

void ChooseSchedulerLevels(TProblem& problem, const TChessboard& root) {
  const TRunOverrides* overrides = problem.GetSolvingRunRecord();
  int16_t levels;
  if (overrides && overrides->m_nSchedulerLevels >= 0) {
    levels = overrides->m_nSchedulerLevels;
  } else {
    levels = root.LimitSchedulerLevels(g_nSchedulerLevels.load());
    if (problem.m_shSchedulerLevelsOption >= 0) levels = root.LimitSchedulerLevels(problem.m_shSchedulerLevelsOption);
  }
  problem.m_nSchedulerLevels = static_cast<uint8_t>(levels);
  if (levels == 0) problem.m_bCustomScheduler = 0;
}

uint8_t ChooseSortIndicationMode(const TProblem& problem) {
  const uint8_t setting = g_nUseMainVariantAsSortIndications.load();
  if (setting >= VARIANT_INDICATIONS_ALL || (problem.GetFlags() & ProblemOption::UseVariantsAsSortIndications))
    return VARIANT_INDICATIONS_ALL;
  if (setting == VARIANT_INDICATIONS_MAIN || (problem.GetFlags() & ProblemOption::UseMainVariantAsSortIndications))
    return VARIANT_INDICATIONS_MAIN;
  return VARIANT_INDICATIONS_OFF;
}

// The indications the search works with: the problem's own, after the moves
// of its main variant (VARIANT_INDICATIONS_MAIN) or of all its variants
// (VARIANT_INDICATIONS_ALL), and the built-in lines of a known position.
void GatherSortIndications(TProblem& problem) {
  TSortIndications& working = problem.m_runSortIndications;
  const uint8_t mode = problem.m_nUseMainVariantAsSortIndications;
  const TVariant* main = problem.FindMainVariant();
  if (mode == VARIANT_INDICATIONS_OFF || (mode == VARIANT_INDICATIONS_MAIN && !main)) {
    working = problem.m_sortIndications;
  } else {
    if (mode == VARIANT_INDICATIONS_MAIN)
      working.AddVariant(*main);
    else
      for (const auto& [name, variant] : problem.m_mapVariants) working.AddVariant(variant);
    for (const auto& [number, indications] : problem.m_sortIndications.m_mapIndications)
      for (const TSortIndication& indication : indications) working.Add(indication);
  }
  if (g_nUsePredefinedIndications.load() || problem.UsesPredefinedSettings()) problem.ApplyPredefinedSortIndications();
}

// A stored result that answers the question ends the run without a search.
bool TakeStoredResult(TSolveRun& run, const TChessboard& root) {
  const auto& record = run.m_Problem.m_solvedProblemsRegister;
  const TSolvedProblemSummary& summary = record.GetSummary();
  const int16_t plies = static_cast<int16_t>(root.m_nRootMoves);
  TSolvedProblemInfo info;
  if (record.HasAllSolutionsSummary(plies)) {
    run.m_Result = record.m_KeyMoves;
    info = {int32_t(summary.m_nAllDate), int32_t(summary.m_nAllTime), int32_t(summary.m_nAllVersion),
            int32_t(summary.m_nAllMilliseconds)};
  } else if (record.HasBestResultSummary(plies)) {
    if (summary.m_bKeyMoveStored) run.m_Result.push_back(summary.m_KeyMove);
    info = {int32_t(summary.m_nBestDate), int32_t(summary.m_nBestTime), int32_t(summary.m_nBestVersion),
            int32_t(summary.m_nBestMilliseconds)};
  } else {
    return false;
  }
  if (run.m_Request.pInfo) *run.m_Request.pInfo = info;
  run.m_bFromDatabase = true;
  NoteRunRestsOn(RESTS_ON_SOLVED_PROBLEMS_DB);
  return true;
}

// How the engine's search of a run is asked: whether it may negotiate its
// thread count, and whether a window shows it.
struct TEngineSearchMode {
  bool bNegotiate = false;
  bool bWithWindow = false;
};

int8_t RunEngineSearch(TProblem& problem, TChessboard& root, uint16_t plies, TMoveList& keyMoves,
                       std::atomic<uint8_t>* pbTimedOut, TEngineSearchMode mode) {
  const auto [bNegotiate, bWithWindow] = mode;
  const bool bLog = g_bLogMoves.load();
  TMultithreadedRootChessboard* multithreaded = problem.GetMultithreadedRoot();
  if (problem.m_nThreads <= 1 || !multithreaded) {
    const TChessboard::TSolvePositionOptions options{
        .bMainRun = bNegotiate, .bClearRegister = g_bClearRegisterOnStartSolving.load() != 0, .bReportEnd = true};
    return bLog ? root.SolveProblemPosition<1>(plies, &keyMoves, options)
                : root.SolveProblemPosition<0>(plies, &keyMoves, options);
  }
  // The pass drivers by search log and window.
  using TPassDriver = int8_t (*)(TMultithreadedRootChessboard&, uint16_t, TMoveList&, bool, std::atomic<uint8_t>*);
  static constexpr TPassDriver drivers[2][2] = {{&RunPassDriver<0, 0>, &RunPassDriver<0, 1>},
                                                {&RunPassDriver<1, 0>, &RunPassDriver<1, 1>}};
  return drivers[bLog][bWithWindow](*multithreaded, plies, keyMoves, bNegotiate, pbTimedOut);
}

int8_t Search(TSolveRun& run, bool bNegotiate) {
  TProblem& problem = run.m_Problem;
  TChessboard& root = *problem.m_pStartChessboard;
  run.m_Result.clear();
  if (run.m_Request.fnSearch)
    return run.m_Request.fnSearch(root, run.m_nPlies, run.m_Result, bNegotiate, &run.m_bTimeLimitHit);
  return RunEngineSearch(problem, root, run.m_nPlies, run.m_Result, &run.m_bTimeLimitHit,
                         {.bNegotiate = bNegotiate, .bWithWindow = run.m_Request.bWithWindow});
}

// Console runs, regression tests, a resumed analysis and a run on the
// default threads take the change; with a window the user is asked before
// a count of their own is overridden.
bool AcceptThreadCount(TSolveRun& run, int threads) {
  if (!run.m_Request.bWithWindow || run.m_Request.bRegression || g_bAcceptThreadCountOnce.load() ||
      !run.m_Problem.m_bThreadsOfUser)
    return true;
  const std::string count = std::to_string(threads);
  const std::string question =
      SelectLangText<std::string>("Silnik chce wymusić inną liczbę wątków (" + count + "). Czy akceptujesz?",
                                  "Engine wants to force a different number of threads (" + count +
                                      "). Do you accept it?",
                                  "Двигун хоче форсувати різну кількість потоків (" + count + "). Ви приймаєте? ");
  const uint64_t askedMs = run.m_Clock.NowMs();
  const TMessageAnswer answer = CurrentHost().MessageBox(SelectLangText("Pytanie", "Question", "Питання"), question,
                                                         TMessageButtons::YesNo, TMessageAnswer::Yes);
  if (answer != TMessageAnswer::Yes) return false;
  run.SetExcludedMs(run.ExcludedMs() + (run.m_Clock.NowMs() - askedMs));
  return true;
}

std::FILE* ProgressStream(const TSolveRun& run) {
  return run.m_Request.bWithWindow || !g_bConsoleProgress.load(std::memory_order_relaxed) ? nullptr : stderr;
}

enum class TSearchEnd { Done, RestartAttempt };

// The search under its watchdog. A request for another thread count is met
// at most once per call: accepted, the search runs again with that count
// (several threads: at once; one thread: from the attempt's start);
// declined, it runs once more with the old count. Either way the rerun may
// ask for nothing more.
TSearchEnd SearchWithNegotiation(TSolveRun& run) {
  TProblem& problem = run.m_Problem;
  bool bNegotiate = problem.m_nThreadsOption < 0 && problem.m_nHybridBruteForcePhase != HYBRID_BRUTE_FORCE_PHASE &&
                    !run.m_bThreadChangeDone;
  const uint8_t bPromptHeuristics = g_bPromptHeuristicsBeforeStart.load();
  for (;;) {
    {
      run.m_nLimitStartMs = run.m_Clock.NowMs();
      TSolveWatchdog watchdog(problem, run.m_bTimeLimitHit, run.m_Clock, ProgressStream(run));
      run.m_nCode = Search(run, bNegotiate);
    }
    // Below DRIVER_DONE the driver asks for a thread count: the engine's
    // runs neither prepare only nor start with keys known, which the other
    // negative results answer.
    if (run.m_nCode >= DRIVER_DONE || !bNegotiate || IsStoppedForAll(problem)) return TSearchEnd::Done;
    const int threads = std::min(RequestedThreads(run.m_nCode), MAX_PASS_THREADS);  // what can run
    g_bPromptHeuristicsBeforeStart = bPromptHeuristics;
    run.m_bThreadChangeDone = true;
    bNegotiate = false;
    if (!AcceptThreadCount(run, threads)) {
      problem.m_bThreadChangeRequested = 0;
      run.m_nStartMs = run.m_Clock.NowMs();
      run.SetExcludedMs(0);
      continue;
    }
    g_bAcceptThreadCountOnce = 0;
    if (TMultithreadedRootChessboard* root = problem.GetMultithreadedRoot(); root && problem.m_nThreads > 1) {
      // The window paints the shown root's thread count.
      std::lock_guard shownLock(g_csShownChessboard);
      root->SetThreadCount(threads);
      problem.m_nThreads = static_cast<uint8_t>(threads);
      continue;
    }
    run.SetExcludedMs(0);
    run.m_nForcedThreads = static_cast<uint8_t>(threads);
    return TSearchEnd::RestartAttempt;
  }
}

// The start of an attempt up to the search.
void StartAttempt(TSolveRun& run) {
  TProblem& problem = run.m_Problem;
  if (run.m_nForcedThreads) problem.PrepareForSolving(run.m_nForcedThreads);
  if (!IsAuxiliary(problem)) {
    SetCurrentLineCallback(PrintConsoleCurrentLine);
    if (run.m_Request.bWithWindow) CurrentHost().OnRootPositionChanged(problem);
  }
  g_nProgressProblemId = problem.GetId();
  g_bProgressMirrored = run.m_bMirrored;
  g_nProgressSeconds = 0;

  problem.m_nFinishedPassWorkers = 0;
  TChessboard& root = *problem.m_pStartChessboard;
  if (TSearchData* data = root.m_pSearchData) {
    data->m_pRootChessboard = &root;
    data->m_nStartTick = run.m_Clock.NowMs();
  }
  {
    // The root may be the shown position: the window reads it meanwhile.
    std::lock_guard shownLock(g_csShownChessboard);
    root.InitSearchAtStartPosition(run.m_nPlies, true, nullptr);
  }
  run.m_nOnlineWaitMs += QueryOnlineTablebaseAtRoot(problem, root, run.m_nPlies, run.m_Request.bWithWindow,
                                                    run.m_Clock, &run.m_vRootQueries);
  ChooseSchedulerLevels(problem, root);
  problem.m_nUseMainVariantAsSortIndications = ChooseSortIndicationMode(problem);
  run.m_Result.clear();
  GatherSortIndications(problem);
  if (run.m_Request.bUseStoredResults && TakeStoredResult(run, root)) return;
  root.MarkGlobalRegisterPosition();
  std::lock_guard lock(problem.m_spinSolvingState);
  problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
}

// The attempts until one ends with the search done, a stop, or the answer
// of the solved-problems database.
void RunAttempts(TSolveRun& run) {
  for (;;) {
    // The run is unfinished for as long as an attempt lasts; a stop waits
    // for this flag, which every way out of the attempt sets back.
    TScopedValue unfinished(run.m_Problem.m_bIdle, uint8_t{0});
    StartAttempt(run);
    // A stop from outside that came while the attempt started (the root
    // position's tablebase query may take a while) leaves the search unstarted.
    if (run.m_bFromDatabase) return;
    if (IsInterrupted(run.m_Request) || IsStoppedBeforeTheSearch(run)) {
      run.m_Problem.m_bStopRequested = 1;
      run.m_Problem.StopAllSolving();
      return;
    }
    if (SearchWithNegotiation(run) == TSearchEnd::Done) return;
  }
}

// A register loaded from a file is the file's word: a crafted one can deny
// every key or make every first move one. An answer that read one of its
// records is therefore proven again before it is shown or stored, unless
// the run ended without an answer to prove (stopped, timed out, nothing
// searched) or the heuristic phase of a hybrid run gave it, which the
// brute-force run replaces.
bool MustProveWithoutLoadedRegister(const TSolveRun& run) {
  const TProblem& problem = run.m_Problem;
  if (!problem.m_tempRegister.m_bLoadedRecordFound.load() || !g_bProveAnswersOfLoadedRegister.load()) return false;
  if (run.m_bFromDatabase || (run.m_nCode != DRIVER_DONE && run.m_nCode != DRIVER_KEY_FOUND)) return false;
  if (problem.m_bStopRequested.load() || run.m_bTimeLimitHit.load() || IsInterrupted(run.m_Request)) return false;
  return problem.m_nHybridBruteForcePhase != HYBRID_HEURISTIC_PHASE;
}

// The search again from an empty register, without anything the first
// search drew from the file (the keys it found, the mate positions kept for
// the register, the zugzwang map). A stop given meanwhile stays in force;
// the solving time counts both searches.
void ProveWithoutLoadedRegister(TSolveRun& run) {
  TProblem& problem = run.m_Problem;
  problem.m_tempRegister.Clear(TEMPREG_CLEAR_ALL);
  problem.m_tempRegister.Resize(TempRegisterCapacity(run.m_nPlies), false);
  if (problem.m_pFoundKeyMoves) problem.m_pFoundKeyMoves->Empty();
  problem.m_setKeptPositions.clear();
  if (problem.m_pZugzwangMap) problem.m_pZugzwangMap->clear();
  ClearSearchState(problem, run.m_Clock);
  RunAttempts(run);
}

// The result names the keys where a window shows it, and on a line that
// only reports them; a line that judges them against an answer names none.
bool ResultNamesKeys(const TSolveRun& run) {
  if (run.m_Request.bWithWindow && !run.m_Request.bRegression) return true;
  const uint32_t judging = ProblemOption::Answer | ProblemOption::ExpectedSortWhiteMovesOnly;
  return !(run.m_Problem.GetFlags() & judging) && !run.m_bHasMainVariant;
}

// The keys' lengths are measured for a result that names its keys, once the
// search has proved them whole: not for an answer of the solved-problems
// database (shown as stored), nor for the heuristic phase of a hybrid run
// (the brute-force run replaces its answer), nor for a search in place of the
// engine's, nor once a stop or the time limit has ended the run.
bool MeasuresKeyLengths(const TSolveRun& run) {
  const TProblem& problem = run.m_Problem;
  if (run.m_Result.empty() || run.m_bFromDatabase || run.m_Request.fnSearch ||
      problem.m_nHybridBruteForcePhase == HYBRID_HEURISTIC_PHASE)
    return false;
  if (problem.m_bStopRequested.load() || run.m_bTimeLimitHit.load() || IsInterrupted(run.m_Request)) return false;
  return ResultNamesKeys(run);
}

// The lengths are the run's: its threads search them, its time and its time
// limit count them, and a stop ends them. A failure to search them (no
// thread to be had) leaves them open and is logged: the keys stand.
void MeasureKeyLengths(TSolveRun& run) {
  TProblem& problem = run.m_Problem;
  const TKeyLengthsRun lengthsRun{.m_pClock = &run.m_Clock,
                                  .m_nLimitStartMs = run.m_nLimitStartMs,
                                  .m_pbTimedOut = &run.m_bTimeLimitHit,
                                  .m_bProgressEverySecond = ProgressStream(run) != nullptr};
  try {
    run.m_KeyLengths = FindShortKeyLengths(*problem.m_pStartChessboard,
                                           std::vector<TMove>(run.m_Result.begin(), run.m_Result.end()), lengthsRun);
  } catch (...) {
    WriteProgramLog("Key lengths not measured: %s", RunErrorText(std::current_exception()));
    run.m_KeyLengths = {TKeyLengthsState::LeftOpen, {}};
  }
}

}  // namespace

void RunSolvingAttempts(TSolveRun& run) {
  RunAttempts(run);
  if (MustProveWithoutLoadedRegister(run)) ProveWithoutLoadedRegister(run);
  if (MeasuresKeyLengths(run)) MeasureKeyLengths(run);
}

// The brute-force modes: a run without special heuristics over every first
// move, preceded in the hybrid mode by a heuristic phase whose result it
// replaces.
namespace {

// The heuristic phase: first solution, safe mode, the problem's own levels
// and thread count.
constexpr TRunOverrides HYBRID_PHASE_OVERRIDES{.m_aDriverBytes = {0xFF, 1},
                                               .m_nMultithreadingLevels = -1,
                                               .m_nSchedulerLevels = -1,
                                               .m_nThreads = -1,
                                               .m_nDriverByte = -1,
                                               .m_shDriverValue = 0};
// The brute-force run: the register kept, safe mode, two multithreading
// levels, no scheduler, half the logical processors, no special heuristics,
// quicker mates within 2 moves.
constexpr TRunOverrides BRUTE_FORCE_OVERRIDES{.m_aDriverBytes = {0, 1},
                                              .m_nMultithreadingLevels = 2,
                                              .m_nSchedulerLevels = 0,
                                              .m_nThreads = INT64_MAX,
                                              .m_nDriverByte = 1,
                                              .m_shDriverValue = 2};

// What the heuristic phase kept under its heuristics is of no use without them.
void DropHeuristicRecords(TAggregatedTemporaryChessboardRegister& reg) {
  TWriterLockGuard writer(reg.m_Lock);
  reg.m_mapUseCounts.clear();
  reg.m_mapSubRegisters.clear();
  reg.m_nSubRegisterElements.Reset(0);
}

}  // namespace

std::vector<TMove> TProblem::SolveCurrentProblem(const TSolveRequest& request) {
  const bool bHybrid = g_bBruteForce.load() == BRUTE_FORCE_HYBRID || (m_nOptions & ProblemOption::HybridBruteForce);
  m_nHybridBruteForcePhase = bHybrid ? HYBRID_HEURISTIC_PHASE : HYBRID_OFF;
  // The window's solving thread prepared the problem for a normal run; each
  // phase is prepared for its own (a console run prepares itself).
  auto prepareWindowRun = [&] {
    if (request.bWithWindow && !request.bRegression) PrepareSolvingRunDisplay(*this);
  };

  std::vector<TMove> result;
  uint64_t heuristicPhaseMs = 0;
  if (bHybrid) {
    m_nSolveMode = (SOLVE_SINGLE_SOLUTION | SOLVE_MULTITHREADED) | SOLVE_KEEP_MODE;
    TRunOverrides overrides = HYBRID_PHASE_OVERRIDES;
    TScopedValue lent(m_pRunOverrides, &overrides);
    prepareWindowRun();
    TSolveRequest phase = request;
    phase.pnTimeMs = &heuristicPhaseMs;
    result = SolveProblem(phase);
    DropHeuristicRecords(m_tempRegister);
  }
  const std::atomic<uint8_t>& timeLimitHit = request.pbTimeLimitHit ? *request.pbTimeLimitHit : m_bTimeLimitHit;
  if (bHybrid && (m_bStopRequested.load() || timeLimitHit.load())) return result;

  m_bBruteForceRun = 1;
  if (m_nHybridBruteForcePhase == HYBRID_HEURISTIC_PHASE) m_nHybridBruteForcePhase = HYBRID_BRUTE_FORCE_PHASE;
  m_nSolveMode = (SOLVE_ALL_SOLUTIONS | SOLVE_MULTITHREADED) | SOLVE_KEEP_MODE;
  m_nRequestedSolveMode = SOLVE_ALL_SOLUTIONS;
  if (request.bWithWindow) CurrentHost().ObserveAllThreads(false);
  TRunOverrides overrides = BRUTE_FORCE_OVERRIDES;
  TScopedValue lent(m_pRunOverrides, &overrides);
  prepareWindowRun();
  m_pStartChessboard->m_SpecialHeuristics = 0;
  m_pStartChessboard->m_HeurParams = m_pStartChessboard->ComputeHeurParams();
  TSolveRequest run = request;
  run.pnExcludedMs = nullptr;
  result = SolveProblem(run);
  if (request.pnTimeMs) *request.pnTimeMs += heuristicPhaseMs;
  return result;
}
