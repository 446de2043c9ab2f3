#include "cli/cli_commands.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/file_utils.h"
#include "app/program_log.h"
#include "app/unwritten_results.h"
#include "app/user_text.h"
#include "engine/run_state.h"
#include "engine/solving/regression.h"
#include "engine/solving/solve_problem.h"
#include "engine/solving/solve_report.h"
#include "engine/threads/engine_threads.h"
#include "platform/files.h"
#include "platform/text.h"
#include "problems/files/problem_file.h"
#include "problems/problem.h"

namespace {

bool IsInterrupted(const std::atomic<bool>* pbInterrupt) { return pbInterrupt && pbInterrupt->load(); }

// False when the file gives nothing to solve: an error, told on err, or the
// user's stop during the read.
bool ReadProblems(const TCliCommand& command, TProblemCollection& problems, std::FILE* err,
                  const std::atomic<bool>* pbInterrupt) {
  // A setting in the current folder can make the reader open another file
  // than the one named: the user is told which.
  const std::filesystem::path opened = ProblemFileReadPath(command.m_sFile);
  if (opened != command.m_sFile)
    std::fprintf(err, "Reading %s (CommentCompatibilityMode=1 in options.ini)\n",
                 EscapeControlCharacters(opened.string()).c_str());
  try {
    ReadProblemFile(command.m_sFile, problems, false, pbInterrupt);
  } catch (const TProblemFileReadStopped&) {
    return false;
  } catch (...) {
    std::fprintf(err, "%s\n", RunErrorText(std::current_exception()).c_str());
    return false;
  }
  if (problems.empty()) {
    std::fprintf(err, "No problem in %s\n", EscapeControlCharacters(command.m_sFile).c_str());
    return false;
  }
  return true;
}

// The solving driver on an engine thread as the console runs it, with the
// command's thread count and levels. The console has no thread that plays
// the moves of a moves-only problem (type 4): such a problem is an error
// here, and the rest of the file goes on.
void SolveInConsole(TProblem& problem, const TSolveRequest& request, const TCliCommand& command) {
  if (problem.m_nType == PROBLEM_MOVES_ONLY)
    throw std::string("A problem without stipulation (moves only) cannot be solved from the console.");
  ApplyCliOverrides(problem, command);
  SolveOnEngineThread(problem, request);
}

// The exit status of a command that found nothing to solve.
int NothingReadStatus(const std::atomic<bool>* pbInterrupt) {
  return IsInterrupted(pbInterrupt) ? CLI_EXIT_FAILED : CLI_EXIT_ERROR;
}

// The program log's line of a finished run: the key moves with their mates
// and the solving time; a stopped run without key moves leaves none.
void LogRunResult(TProblem& problem, const TRunReport& report) {
  const bool bStopped = report.m_bTimeLimitHit || problem.m_bStopRequested.load();
  const std::vector<TMove> keys(problem.m_vKeyMovesFound.begin(), problem.m_vKeyMovesFound.end());
  if (bStopped && keys.empty()) return;
  TChessboard& root = *problem.GetStartChessboard();
  std::vector<uint8_t> qualities;
  for (const TMove& key : keys) qualities.push_back(GetMateQualityAfterMove(root, key));
  const std::string text =
      GetSolutionsText(keys, &qualities, &root, !bStopped) + " (" + FormatSolvingTimeText(report.m_nTimeMs) + ")";
  GetSolveModeLogTags(root, bStopped ? "Engine stopped: %s" : "Engine has completed: %s", text, LogModeOf(problem));
}

void CountVerdict(TRunVerdict verdict, TCliTally& tally) {
  if (verdict == TRunVerdict::Ok) ++tally.m_nPassed;
  if (verdict == TRunVerdict::Failed) ++tally.m_nFailed;
  if (verdict == TRunVerdict::Interrupted) ++tally.m_nInterrupted;
}

// The problem is built for its run and rests again after it: the next
// problems need the memory more.
void SolveOne(TProblemEntry& entry, const TCliCommand& command, TCliTally& tally, std::FILE* err,
              const std::atomic<bool>* pbInterrupt) {
  const TProblemUse use(entry);
  TProblem& problem = *use;
  TRunReport report;
  TSolveRequest request;
  request.pReport = &report;
  request.pbInterrupt = pbInterrupt;
  try {
    SolveInConsole(problem, request, command);
  } catch (...) {
    ++tally.m_nErrors;
    std::fputs(ThreadErrorText(problem, RunErrorText(std::current_exception())).c_str(), err);
    return;
  }
  CountVerdict(report.m_Verdict, tally);
  LogRunResult(problem, report);
}

int RunSolve(const TCliCommand& command, TCliTally& tally, std::FILE* err, const std::atomic<bool>* pbInterrupt) {
  TProblemCollection problems;
  if (!ReadProblems(command, problems, err, pbInterrupt)) return NothingReadStatus(pbInterrupt);
  if (command.m_nId) {
    const auto found = problems.find(*command.m_nId);
    if (found == problems.end()) {
      std::fprintf(err, "No problem with id %d in %s\n", *command.m_nId,
                   EscapeControlCharacters(command.m_sFile).c_str());
      return CLI_EXIT_ERROR;
    }
    SolveOne(found->second, command, tally, err, pbInterrupt);
    return CliExitCode(tally);
  }
  // A problem the stop left unsolved is interrupted as the one it cut.
  for (auto& [id, entry] : problems) {
    if (IsInterrupted(pbInterrupt))
      ++tally.m_nInterrupted;
    else
      SolveOne(entry, command, tally, err, pbInterrupt);
  }
  return CliExitCode(tally);
}

int RunRegress(const TCliCommand& command, TCliTally& tally, std::FILE* err, const std::atomic<bool>* pbInterrupt) {
  TProblemCollection problems;
  if (!ReadProblems(command, problems, err, pbInterrupt)) return NothingReadStatus(pbInterrupt);
  // Runs in one folder share the log: the first of them moves the log of
  // before to ".BAK", and none loses another's entries.
  const TSharedLogRun logRun(GetRegressionTestLogFileName());
  TRegressionOptions options;
  options.m_fnReportError = [err](const TProblem& problem, const std::string& text) {
    std::fputs(ThreadErrorText(problem, text).c_str(), err);
  };
  // The console shows the problem it runs as the window would: its start
  // position, then the key move the run found, on which the checks of the
  // main variant go on.
  const TRegressionSolver solver = [&](TProblem& problem, const TSolveRequest& request) {
    TSolveRequest interruptible = request;
    interruptible.pbInterrupt = pbInterrupt;
    g_pCurrentProblem = &problem;
    g_pCurrentChessboard = problem.GetStartChessboard();
    SolveInConsole(problem, interruptible, command);
    if (problem.m_pPositionAfterKeyMove) g_pCurrentChessboard = problem.m_pPositionAfterKeyMove;
    problem.m_pCurrentChessboard = g_pCurrentChessboard.load();
    if (IsInterrupted(pbInterrupt)) g_bRegressionTestsPending = 0;
  };
  g_bRegressionTestsPending = 1;
  RunRegressionTests(problems, options, tally, solver);
  g_pCurrentProblem = nullptr;
  g_pCurrentChessboard = nullptr;
  return CliExitCode(tally);
}

}  // namespace

int CliExitCode(const TCliTally& tally) {
  if (tally.m_nErrors) return CLI_EXIT_ERROR;
  return tally.m_nFailed || tally.m_nInterrupted || tally.m_bInterrupted ? CLI_EXIT_FAILED : CLI_EXIT_OK;
}

void ApplyCliOverrides(TProblem& problem, const TCliCommand& command) {
  if (command.m_nThreads) problem.m_nThreadsOption = static_cast<int8_t>(*command.m_nThreads);
  if (command.m_nLevels) problem.m_nLevelsOption = static_cast<int8_t>(*command.m_nLevels);
}

int RunCliCommand(const TCliCommand& command, std::FILE* out, std::FILE* err, const std::atomic<bool>* pbInterrupt) {
  if (command.m_nTimeLimitSeconds) g_nSolvingTimeLimitSeconds = *command.m_nTimeLimitSeconds;
  const uint64_t unwrittenBefore = UnwrittenResultCount();
  TCliTally tally;
  const int status = command.m_Verb == TCliVerb::Regress ? RunRegress(command, tally, err, pbInterrupt)
                                                        : RunSolve(command, tally, err, pbInterrupt);
  std::fflush(stdout);
  if (IsInterrupted(pbInterrupt)) {
    tally.m_bInterrupted = true;
    std::fputs("Interrupted.\n", err);
  }
  if (tally.m_nPassed + tally.m_nFailed + tally.m_nErrors + tally.m_nInterrupted + tally.m_nMirrorsSkipped > 0) {
    const TTextLanguageScope english(1);  // scripts read the line
    std::fprintf(out, "%s\n", TallyText(tally).c_str());
  }
  // Result lines that never reached their reader are lost results.
  if (std::fflush(out) != 0 || std::ferror(out) || std::ferror(stdout)) {
    std::fputs("Cannot write the results to standard output.\n", err);
    return CLI_EXIT_ERROR;
  }
  // So are those the logs or the database could not keep (each named where
  // it failed): a caller must not take the run for complete.
  if (UnwrittenResultCount() != unwrittenBefore) return CLI_EXIT_ERROR;
  return status == CLI_EXIT_ERROR ? status : CliExitCode(tally);
}
