// The end of a solving run: the solving time, the record in the problem's
// solved-problems database, the position after the key move and the result
// line of console runs and regression tests. Beside it: the key moves that
// the search threads prove during the run, and the texts of the key moves
// and of the solving time.

#include "engine/solving/solve_report.h"

#include <cstdio>
#include <mutex>

#include "app/program_log.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "engine/solving/regression.h"
#include "engine/solving/solve_problem.h"
#include "online/lichess_cache.h"
#include "platform/clock.h"
#include "problems/notation/move_notation.h"
#include "problems/problem.h"
#include "problems/solving/auto_save.h"
#include "registers/global/global_register.h"
#include "registers/global/load_check.h"
#include "registers/rests_on.h"
#include "search/root/solve_position.h"
#include "search/run_texts.h"

namespace {

// RecordInDatabase skips a root with fewer plies than this: 12 plies are never recorded, 13 are
// the fewest that can be.
constexpr uint16_t MIN_PLIES_FOR_DATABASE = 13;

// The clock since the start, less the excluded time and the wait for online answers. The two parts
// are unsigned, so a plain difference could wrap: 500 ms elapsed with 620 ms excluded must give 0,
// not a huge number.
uint64_t MeasureSolvingTime(const TSolveRun& run) {
  const uint64_t elapsed = run.m_Clock.NowMs() - run.m_nStartMs;
  const uint64_t excluded = run.ExcludedMs() + run.m_nOnlineWaitMs;
  return elapsed > excluded ? elapsed - excluded : 0;
}

bool IsFirstSolutionRun(const TProblem& problem) { return !(problem.m_nSolveMode & SOLVE_ALL_SOLUTIONS); }

// A stopped run records nothing: its result is not the whole answer. Only a
// run of several threads that found a first solution knows it for sure.
void RecordInDatabase(TSolveRun& run, const TChessboard& root) {
  TProblem& problem = run.m_Problem;
  const bool bStopped = problem.GetSolvingState().m_nState == SOLVING_STOP;
  const bool bSureAnyway = problem.m_nThreads > 1 && !run.m_Result.empty() && IsFirstSolutionRun(problem);
  // A result that came from the database is not written back to it. A stopped run with one thread
  // ends here even with a key in hand; with 4 threads, one key and a first-solution mode it goes
  // on.
  if (run.m_bFromDatabase || root.m_nRootMoves < MIN_PLIES_FOR_DATABASE || (bStopped && !bSureAnyway)) return;
  const int16_t plies = static_cast<int16_t>(root.m_nRootMoves);
  const uint32_t ms = static_cast<uint32_t>(run.m_nTimeMs);
  const bool bExactPassRan = problem.m_bExactPassReached.load();
  if (IsFirstSolutionRun(problem)) {
    // Without a key, null is recorded only when the exact pass was reached, since an empty result
    // alone proves nothing. A key found is enough by itself.
    if (bExactPassRan || !run.m_Result.empty())
      problem.m_solvedProblemsRegister.RecordBestResultSummary(run.m_Result.empty() ? nullptr : &run.m_Result[0],
                                                               plies, ms);
  } else if (bExactPassRan) {
    // Here a non-empty list is not enough: without the exact pass nothing is recorded, as further
    // solutions may be open.
    problem.m_solvedProblemsRegister.RecordAllSolutionsSummary(run.m_Result, plies, ms);
  }
}

// Plays the key on the board that CopyToNextPly returns, so the root keeps the position before the
// key, which MakeResultLine needs later for the move texts. The problem receives a bare pointer to
// that board, or null when the move cannot be played. An empty result leaves the earlier pointer
// as it was.
void PlayFirstKeyMove(TSolveRun& run, TChessboard& root) {
  if (run.m_Result.empty()) return;
  if (run.m_Request.bUseStoredResults) root.m_HeurParams = root.ComputeHeurParams();
  TChessboard& after = root.CopyToNextPly();
  // A local copy goes into the call, so the stored result stays as it was found.
  TMove key = run.m_Result[0];
  run.m_Problem.m_pPositionAfterKeyMove = after.MakeWhiteMove(key) ? &after : nullptr;
}

TRunResultLine MakeResultLine(TSolveRun& run, const TChessboard& root) {
  TProblem& problem = run.m_Problem;
  TRunResultFacts facts;
  const bool bMultithreaded = problem.m_nSolveMode & SOLVE_MULTITHREADED;
  facts.sModeTag = FormatRunModeAndThreadsText(problem.m_nSolveMode, problem.m_nThreads,
                                               bMultithreaded ? problem.m_nMultithreadingLevels : 1);
  facts.nId = problem.GetId();
  // Only regression runs tell of a mirrored position; elsewhere the flag stays false even if the
  // run was mirrored.
  facts.bMirrored = run.m_Request.bRegression && run.m_bMirrored;
  facts.nTimeMs = run.m_nTimeMs;
  facts.bInterrupted = run.m_Request.pbInterrupt && run.m_Request.pbInterrupt->load();
  facts.bTimeLimitHit = run.m_bTimeLimitHit.load() != 0;
  facts.nTimeLimitSeconds = g_nSolvingTimeLimitSeconds.load();
  facts.nOptions = problem.GetFlags();
  if (facts.nOptions & ProblemOption::ExpectedSortWhiteMoves)
    facts.sExpectedSortFailure = problem.GetExpectedSortWhiteMovesFailure();
  facts.answer = problem.m_vAnswer;
  facts.bHasMainVariant = run.m_bHasMainVariant;
  facts.mainVariantKey = run.m_MainVariantKey;
  facts.found = run.m_Result;
  facts.bFinalPassSkipped = problem.m_bFinalPassSkipped.load() != 0;
  facts.sFoundText = KeyMovesText(root, run.m_Result, run.m_KeyLengths);
  facts.bKeyLengthsLeftOpen = run.m_KeyLengths.m_State == TKeyLengthsState::LeftOpen;
  facts.nRestsOn = g_nRunRestsOn.load();
  return FormatRunResultLine(facts);
}

// Without a callback the tests count as pending. WriteResultLine asks this only for regression
// runs, so the callback is not called for others.
bool AreRegressionTestsPending(const TSolveRun& run) {
  return !run.m_Request.fnResetClock || run.m_Request.fnResetClock(run.m_Problem.GetId());
}

// Sends one line to as many as three places: the console at once, the regression log and the
// caller's report. FillReport must have run before, since it resets the whole report and would
// wipe the line and verdict stored here.
void WriteResultLine(TSolveRun& run, const TChessboard& root) {
  const TRunResultLine line = MakeResultLine(run, root);
  if (!run.m_Request.bWithWindow) {
    std::fputs(line.m_sText.c_str(), stdout);
    std::fflush(stdout);
  }
  if (run.m_Request.bRegression && AreRegressionTestsPending(run)) AppendToRegressionTestLog(line.m_sText);
  if (TRunReport* report = run.m_Request.pReport) {
    report->m_sLine = line.m_sText;
    report->m_Verdict = line.m_Verdict;
  }
}

// Resets the report before filling it, so that one used for several runs keeps no line or verdict
// of an earlier run. A run with nothing to report is entered too.
void FillReport(const TSolveRun& run) {
  TRunReport* report = run.m_Request.pReport;
  if (!report) return;
  *report = TRunReport{};
  report->m_nResultCode = run.m_nCode;
  report->m_nTimeMs = run.m_nTimeMs;
  report->m_bTimeLimitHit = run.m_bTimeLimitHit.load() != 0;
}

bool IsConsoleStopped(const TSolveRun& run) {
  return run.m_Request.pbInterrupt && run.m_Request.pbInterrupt->load();
}

}  // namespace

// Closes a run in a fixed order: time, report, database, key position, result line, registers.
// When there is nothing to report the caller gets an empty list, although the problem's own list
// has already been set from the result.
std::vector<TMove> FinishSolvingRun(TSolveRun& run) {
  TProblem& problem = run.m_Problem;
  TChessboard& root = *problem.m_pStartChessboard;
  // Measured first because the report, the database record and the result line all read it.
  run.m_nTimeMs = MeasureSolvingTime(run);
  problem.m_vKeyMovesFound = run.m_Result;
  FillReport(run);
  // A result from the database is reported whatever the driver's code says.
  const bool bNothingToReport = !run.m_bFromDatabase && run.m_nCode == DRIVER_NOTHING_TO_REPORT;
  if (!bNothingToReport) {
    RecordInDatabase(run, root);
    PlayFirstKeyMove(run, root);
    if (run.m_Request.pnTimeMs) *run.m_Request.pnTimeMs = run.m_nTimeMs;
  }
  if (run.m_Request.pKeyLengths) *run.m_Request.pKeyLengths = run.m_KeyLengths;
  const bool bHeuristicPhase = problem.m_nHybridBruteForcePhase == HYBRID_HEURISTIC_PHASE;
  // Plain window runs and the heuristic phase of a hybrid run leave here: no result line is made
  // and the registers are not cleared. A regression run in a window goes on to its line but keeps
  // the registers as well.
  if ((run.m_Request.bWithWindow && !run.m_Request.bRegression) || bHeuristicPhase) {
    MoveAutoSaveTmpRegToBackup(true);
    return bNothingToReport ? std::vector<TMove>{} : std::vector<TMove>(run.m_Result);
  }
  if (!bNothingToReport) {
    ClearLichessCache();
    WriteResultLine(run, root);
  }
  if (!run.m_Request.bWithWindow) {
    // After a stop the console starts no further run and ends: the register
    // is emptied at once, its storage left to the pools and the process's end.
    if (IsConsoleStopped(run))
      problem.m_tempRegister.ClearKeepingStorage();
    else
      problem.m_tempRegister.Clear(TEMPREG_CLEAR_ALL);
    if (g_pGlobalRegisterContainer) g_pGlobalRegisterContainer->ReleaseRegisters(false);
  }
  MoveAutoSaveTmpRegToBackup(true);
  return bNothingToReport ? std::vector<TMove>{} : std::vector<TMove>(run.m_Result);
}

// The key moves a run proves, from whichever search thread proves them.
namespace {

// One mutex for the key lists of all problems, held through the whole check and append.
std::mutex g_csSolutionKeyMoves;

bool MeetsStopOption(uint32_t options, size_t keys) {
  return ((options & ProblemOption::StopOnDual) && keys >= 2) || ((options & ProblemOption::StopOn3Sol) && keys >= 3) ||
         ((options & ProblemOption::StopOn4Sol) && keys >= 4);
}

}  // namespace

// Returns true only to the thread that adds the move first; when two threads prove the same key,
// the second gets false and the list keeps one entry.
bool TProblem::AddSolutionKeyMove(const TMove& move) {
  std::lock_guard lock(g_csSolutionKeyMoves);
  for (const TMove& known : m_vKeyMovesFound)
    if (known.IsSameMove(move)) return false;
  // Published before the list: a thread that reads the record skips the move
  // from now on.
  if (m_pFoundKeyMoves) m_pFoundKeyMoves->Append(move);
  m_vKeyMovesFound.Add(move);
  // Called with the mutex held. As std::mutex is not recursive, nothing that StopAllSolving runs
  // on this thread may add a key move.
  if (MeetsStopOption(m_nOptions, m_vKeyMovesFound.size())) StopAllSolving();
  return true;
}

// The texts of the key moves.
namespace {

// The copy of the position after the white move, or null when the move
// cannot be played.
TChessboard* PlayOnNextPly(const TChessboard& position, TMove move) {
  TChessboard& copy = position.CopyToNextPly();
  return copy.MakeWhiteMove_Ctl(move) ? &copy : nullptr;
}

std::string EffectSign(TChessboard& reached) {
  // Mate is tested first: a mated king is also in check and would otherwise be marked "+" or "++".
  if (reached.IsCheckmate(false)) return "x";
  switch (reached.GetCheckState()) {
    case 1:
      return "+";
    case 2:
      return "++";
  }
  return reached.IsBlackStalemated() ? "=" : "";
}

}  // namespace

std::string KeyMoveText(const TChessboard& position, const TMove& move) {
  char text[MOVE_TEXT_SIZE];
  // A square outside 0 to 63 must not index the board, so such a move is written without a figure
  // or a capture.
  if (move.m_From >= 64 || move.m_To >= 64) return Move2String(move, text, EMPTY, false);
  const TFigureCode figure = position.m_Board[move.m_From];
  // A pawn going from e5 to an empty d6 changes its file and counts as a capture; from e5 to e6 it
  // does not.
  const bool bCapture = IsBlack(position.m_Board[move.m_To]) ||
                        (figure == WHITE_PAWN && FileOf(move.m_From) != FileOf(move.m_To));
  return Move2String(move, text, figure, bCapture);
}

uint8_t GetMateQualityAfterMove(const TChessboard& position, const TMove& move) {
  TChessboard* reached = PlayOnNextPly(position, move);
  return reached ? reached->IsCheckmate(true) : 0;
}

std::string MateLengthText(uint16_t moves) { return " (#" + std::to_string(moves) + ")"; }

std::string KeyMovesText(const TChessboard& position, const std::vector<TMove>& moves, const TKeyLengths& lengths) {
  std::string text;
  for (size_t i = 0; i < moves.size(); ++i) {
    text += (i ? ", " : "") + KeyMoveText(position, moves[i]);
    // The lengths may be fewer than the moves: two moves with the lengths {3} give " (#3)" after
    // the first and nothing after the second.
    if (i < lengths.m_vLengths.size() && lengths.m_vLengths[i] != 0) text += MateLengthText(lengths.m_vLengths[i]);
  }
  return text + KeyLengthsMark(lengths, moves.size());
}

std::string KeyLengthsMark(const TKeyLengths& lengths, size_t keys) {
  if (lengths.m_State != TKeyLengthsState::LeftOpen || keys == 0) return "";
  if (keys == 1) return SelectLangText(" (długość nieustalona)", " (length left open)", " (довжину не визначено)");
  return SelectLangText(" (długości nieustalone)", " (lengths left open)", " (довжини не визначено)");
}

std::string GetSolutionsText(const std::vector<TMove>& moves, const std::vector<uint8_t>* qualities,
                             const TChessboard* position, bool bAddNoSolution,
                             const std::vector<uint16_t>* lengths) {
  // Read once, so the whole text is built on one board even if the shown position changes
  // meanwhile.
  if (!position) position = g_pCurrentChessboard.load(std::memory_order_acquire);
  std::string text;
  if (position) {
    for (size_t i = 0; i < moves.size(); ++i) {
      if (i > 0) text += ", ";
      text += KeyMoveText(*position, moves[i]);
      // A move that cannot be played is still named, just without an effect sign.
      if (TChessboard* reached = PlayOnNextPly(*position, moves[i])) text += EffectSign(*reached);
      if (qualities && i < qualities->size() && (*qualities)[i] != 0) text += GetMateQualityText((*qualities)[i]);
      if (lengths && i < lengths->size() && (*lengths)[i] != 0) text += MateLengthText((*lengths)[i]);
    }
  }
  if (moves.empty() && bAddNoSolution) text += SelectLangText("brak rozwiązań", "no solution", "немає рішення");
  return text;
}

// The text of the solving time.
std::string FormatSolvingTimeText(uint64_t milliseconds) {
  const uint64_t seconds = milliseconds / 1000;
  const int digits = seconds == 0 ? 3 : seconds < 60 ? 2 : seconds < 600 ? 1 : 0;
  uint64_t fraction = milliseconds % 1000;
  // Digits are cut, not rounded: 59999 ms gives 999, then 99, hence "59.99 sec.". From 600 s on
  // three cuts leave 0.
  for (int cut = 3 - digits; cut > 0; --cut) fraction /= 10;
  char text[48];
  // The padding keeps leading zeros, so 42 ms is "0.042". Tested after the cut: 1005 ms leaves 0
  // and prints "1 sec.".
  if (fraction > 0)
    std::snprintf(text, sizeof text, "%llu.%0*llu sec.", static_cast<unsigned long long>(seconds), digits,
                  static_cast<unsigned long long>(fraction));
  else
    std::snprintf(text, sizeof text, "%llu sec.", static_cast<unsigned long long>(seconds));
  return text;
}

// The program log's line about a run.
namespace {

const char* LogModeTag(int mode) {
  switch (mode) {
    case LOG_MODE_ALL_SOLUTIONS: return " (AllSolutions) ";
    case LOG_MODE_BRUTE_FORCE: return " (BruteForce) ";
    case LOG_MODE_HYBRID_BRUTE_FORCE: return " (HybridBruteForce) ";
    default: return "";
  }
}

}  // namespace

// The number after "#" counts full moves from plies: m_nMoves of 2 or 3 both give 2.
void GetSolveModeLogTags(const TChessboard& board, std::string_view format, std::string_view argument, int mode) {
  // A FEN and the tags hold no '%': put before the format they come out unchanged.
  const std::string tags =
      board.GetFEN(false) + " #" + std::to_string(board.m_nMoves / 2 + 1) + LogModeTag(mode) + ": ";
  WriteProgramLog(tags + std::string(format), argument);
}
