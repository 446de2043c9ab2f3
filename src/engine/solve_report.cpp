// The end of a solving run: the solving time, the record in the problem's
// solved-problems database, the position after the key move and the result
// line of console runs and regression tests.

#include <cstdio>

#include "engine/regression_log.h"
#include "engine/run_result_line.h"
#include "engine/run_state.h"
#include "engine/solutions_text.h"
#include "engine/solve_problem.h"
#include "online/tablebase_cache.h"
#include "platform/clock.h"
#include "problems/auto_save.h"
#include "problems/problem.h"
#include "registers/global_register.h"
#include "search/run_texts.h"

namespace {

// With this result code, and no answer from the database, FinishSolvingRun records nothing, plays
// no key move, writes no line and returns an empty list.
constexpr int8_t NOTHING_TO_REPORT = 127;
// In root plies: 13 plies are a mate in 7, as n moves take 2n - 1 plies.
constexpr uint16_t MIN_PLIES_FOR_DATABASE = 13;

uint64_t MeasureSolvingTime(const TSolveRun& run) {
  const uint64_t elapsed = run.m_Clock.NowMs() - run.m_nStartMs;
  const uint64_t excluded = run.ExcludedMs() + run.m_nOnlineWaitMs;
  // The times are unsigned, so a plain difference would wrap to a huge value when the exclusions
  // exceed the elapsed time. 5000 ms elapsed with 1200 + 300 excluded gives 3500; with 6000
  // excluded it gives 0.
  return elapsed > excluded ? elapsed - excluded : 0;
}

bool IsFirstSolutionRun(const TProblem& problem) { return !(problem.m_nSolveMode & SOLVE_ALL_SOLUTIONS); }

// A stopped run records nothing: its result is not the whole answer. Only a
// run of several threads that found a first solution knows it for sure.
void RecordInDatabase(TSolveRun& run, const TChessboard& root) {
  TProblem& problem = run.m_Problem;
  const bool bStopped = problem.GetSolvingState().m_nState == SOLVING_STOP;
  const bool bSureAnyway = problem.m_nThreads > 1 && !run.m_Result.empty() && IsFirstSolutionRun(problem);
  if (run.m_bFromDatabase || root.m_nRootMoves < MIN_PLIES_FOR_DATABASE || (bStopped && !bSureAnyway)) return;
  const int16_t plies = static_cast<int16_t>(root.m_nRootMoves);
  const uint32_t ms = static_cast<uint32_t>(run.m_nTimeMs);
  const bool bExactPassRan = problem.m_bExactPassReached.load();
  if (IsFirstSolutionRun(problem)) {
    // One key is enough for a first-solution run, but an empty result counts as "no solution" only
    // once the exact pass was reached. The null pointer then stands for it.
    if (bExactPassRan || !run.m_Result.empty())
      problem.m_solvedProblemsRegister.RecordBestResultSummary(run.m_Result.empty() ? nullptr : &run.m_Result[0],
                                                               plies, ms);
  } else if (bExactPassRan) {
    // Keys alone are not enough here: before the exact pass the list may still lack some.
    problem.m_solvedProblemsRegister.RecordAllSolutionsSummary(run.m_Result, plies, ms);
  }
}

// The problem keeps a pointer to the root's next-ply board after this returns, so that board must
// not be reused while the position is needed. With no key found, the pointer stays as it was.
void PlayFirstKeyMove(TSolveRun& run, TChessboard& root) {
  if (run.m_Result.empty()) return;
  if (run.m_Request.bUseStoredResults) root.m_HeurParams = root.ComputeHeurParams();
  TChessboard& after = root.CopyToNextPly();
  // A copy, so that making the move cannot alter the key in the result.
  TMove key = run.m_Result[0];
  run.m_Problem.m_pPositionAfterKeyMove = after.MakeWhiteMove(key) ? &after : nullptr;
}

std::string FoundMovesText(const TChessboard& root, const TMoveList& moves) {
  std::string text;
  for (const TMove& move : moves) text += (text.empty() ? "" : ", ") + KeyMoveText(root, move);
  return text;
}

TRunResultLine MakeResultLine(TSolveRun& run, const TChessboard& root) {
  TProblem& problem = run.m_Problem;
  TRunResultFacts facts;
  const bool bMultithreaded = problem.m_nSolveMode & SOLVE_MULTITHREADED;
  facts.sModeTag = FormatRunModeAndThreadsText(problem.m_nSolveMode, problem.m_nThreads,
                                               bMultithreaded ? problem.m_nMultithreadingLevels : 1);
  facts.nId = problem.GetId();
  facts.bMirrored = run.m_Request.bRegression && run.m_bMirrored;
  facts.nTimeMs = run.m_nTimeMs;
  facts.bTimeLimitHit = run.m_bTimeLimitHit.load() != 0;
  facts.nTimeLimitSeconds = g_nSolvingTimeLimitSeconds.load();
  facts.nOptions = problem.GetFlags();
  if (facts.nOptions & ProblemOption::ExpectedSortWhiteMoves)
    facts.sExpectedSortFailure = problem.GetExpectedSortWhiteMovesFailure();
  facts.answer = problem.m_vAnswer;
  facts.bHasMainVariant = run.m_bHasMainVariant;
  facts.mainVariantKey = run.m_MainVariantKey;
  facts.found = run.m_Result;
  facts.sFoundText = FoundMovesText(root, run.m_Result);
  return FormatRunResultLine(facts);
}

// A call with a side effect: the callback resets the problem's clock as well as answering. Without
// a callback the tests count as pending.
bool AreRegressionTestsPending(const TSolveRun& run) {
  return !run.m_Request.fnResetClock || run.m_Request.fnResetClock(run.m_Problem.GetId());
}

void WriteResultLine(TSolveRun& run, const TChessboard& root) {
  const TRunResultLine line = MakeResultLine(run, root);
  if (!run.m_Request.bWithWindow) {
    std::fputs(line.m_sText.c_str(), stdout);
    std::fflush(stdout);
  }
  // The regression flag is tested first, so other runs never trigger the clock reset.
  if (run.m_Request.bRegression && AreRegressionTestsPending(run)) AppendToRegressionTestLog(line.m_sText);
  if (TRunReport* report = run.m_Request.pReport) {
    report->m_sLine = line.m_sText;
    report->m_Verdict = line.m_Verdict;
  }
}

// Resets the whole report, so it must run before WriteResultLine, which adds the line and verdict.
// On paths that write no line, the verdict stays NotRun.
void FillReport(const TSolveRun& run) {
  TRunReport* report = run.m_Request.pReport;
  if (!report) return;
  *report = TRunReport{};
  report->m_nResultCode = run.m_nCode;
  report->m_nTimeMs = run.m_nTimeMs;
  report->m_bTimeLimitHit = run.m_bTimeLimitHit.load() != 0;
}

}  // namespace

std::vector<TMove> FinishSolvingRun(TSolveRun& run) {
  TProblem& problem = run.m_Problem;
  TChessboard& root = *problem.m_pStartChessboard;
  // Measured first, because the report, the database record and the result line all read this
  // time.
  run.m_nTimeMs = MeasureSolvingTime(run);
  problem.m_vKeyMovesFound = run.m_Result;
  FillReport(run);
  const bool bNothingToReport = !run.m_bFromDatabase && run.m_nCode == NOTHING_TO_REPORT;
  if (!bNothingToReport) {
    RecordInDatabase(run, root);
    PlayFirstKeyMove(run, root);
    // The caller's variable is left untouched when there is nothing to report.
    if (run.m_Request.pnTimeMs) *run.m_Request.pnTimeMs = run.m_nTimeMs;
  }
  const bool bHeuristicPhase = problem.m_nHybridBruteForcePhase == HYBRID_HEURISTIC_PHASE;
  // Ordinary window runs and the heuristic phase of a hybrid run end here: they write no result
  // line and leave the temporary and global registers as they are.
  if ((run.m_Request.bWithWindow && !run.m_Request.bRegression) || bHeuristicPhase) {
    MoveAutoSaveTmpRegToBackup(true);
    return bNothingToReport ? std::vector<TMove>{} : std::vector<TMove>(run.m_Result);
  }
  if (!bNothingToReport) {
    ClearLichessCache();
    WriteResultLine(run, root);
  }
  // Only console runs release the registers here; a regression run in a window keeps them.
  if (!run.m_Request.bWithWindow) {
    problem.m_tempRegister.Clear(0);
    if (g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->ReleaseRegisters(false);
  }
  MoveAutoSaveTmpRegToBackup(true);
  return bNothingToReport ? std::vector<TMove>{} : std::vector<TMove>(run.m_Result);
}
