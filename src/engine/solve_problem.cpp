// TProblem::SolveProblem: one problem from the start of solving to the key
// moves found. This file holds the set-up of the run; the attempts and the
// report follow in solve_attempt.cpp and solve_report.cpp.

#include "engine/solve_problem.h"

#include <mutex>

#include "app/settings.h"
#include "board/lang_text.h"
#include "engine/found_key_moves_pool.h"
#include "engine/host.h"
#include "engine/run_state.h"
#include "engine/scoped_value.h"
#include "platform/clock.h"
#include "problems/auto_save.h"
#include "problems/problem.h"
#include "registers/global_register.h"
#include "search/temp_register_capacity.h"

TSolveRun::TSolveRun(TProblem& problem, const TSolveRequest& request)
    : m_Problem(problem),
      m_Request(request),
      m_Clock(request.pClock ? *request.pClock : SystemClock()),
      m_bTimeLimitHit(request.pbTimeLimitHit ? *request.pbTimeLimitHit : g_bTimeLimitHit),
      m_nPlies(problem.m_nPlies) {}

namespace {

constexpr uint64_t MIB = uint64_t{1} << 20;

// Fresh run state: nothing of an earlier run may stop, steer or count in
// this one.
void ClearRunState(TProblem& problem, const TClock& clock) {
  problem.m_bStopRequested = 0;
  problem.m_bThreadChangeRequested = 0;
  problem.m_bStopRelaxingHeuristics = 0;
  problem.m_bKingWalkPattern = 0;
  problem.m_bExactPassReached = 0;
  problem.m_bExactPassLastRootMoveTaken = 0;
  problem.m_nProgressDone = 0;
  problem.m_nProgressTotal = 1;
  problem.m_vKeyMovesFound.clear();
  g_nTimeLimitAllowanceMs = 0;
  problem.m_WorkerIdPool.Clear();
  problem.m_nLastAutoSaveTick = clock.NowMs();
  problem.ClearAnalysedCountStatistics();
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
// what the heuristic phase stored, keeps the register's content.
bool MustKeepTempRegister(const TProblem& problem) {
  const TRunOverrides* overrides = problem.GetSolvingRunRecord();
  return !problem.m_wsTmpRegFile.empty() || (overrides && overrides->m_aDriverBytes[0] == 0);
}

void SizeTempRegister(TProblem& problem, uint16_t plies) {
  const bool bKeep = MustKeepTempRegister(problem);
  if (!bKeep) problem.m_tempRegister.Clear(0);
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
  TSolveRun run(*this, request);
  TScopedValue underDriver(m_bRunActive, uint8_t{1});
  ClearRunState(*this, run.m_Clock);
  LoadPendingSolvedProblemsDatabase(*this);

  if (g_bSkipAutoSaveBackupOnce.exchange(0) == 0) MoveAutoSaveTmpRegToBackup(true);
  SizeTempRegister(*this, run.m_nPlies);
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
  m_bStopRequested = 0;
  m_bThreadChangeRequested = 0;
  m_bStopRelaxingHeuristics = 0;
  m_bKingWalkPattern = 0;
  RememberMainVariant(run);
  run.m_bMirrored = m_bMirroredRun;
  TScopedValue plainPass(m_bMirroredRun, uint8_t{0});
  run.m_nStartMs = run.m_Clock.NowMs();

  if (!RunSolvingAttempts(run)) return {};
  return FinishSolvingRun(run);
}
