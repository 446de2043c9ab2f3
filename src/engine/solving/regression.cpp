// The regression test over a collection, its log, the result line of a
// console or regression run, and the left-right mirror of a problem position.

#include "engine/solving/regression.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "app/host.h"
#include "app/program_log.h"
#include "app/settings.h"
#include "app/unwritten_results.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "engine/run_state.h"
#include "engine/solving/solve_problem.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_control.h"
#include "engine/threads/engine_threads.h"
#include "online/lichess_cache.h"
#include "platform/files.h"
#include "platform/scoped_value.h"
#include "platform/signal_stack.h"
#include "problems/problem.h"
#include "registers/global/global_register.h"
#include "registers/rests_on.h"

std::atomic<uint8_t> g_bRunRegressionTestInLoop{0};

namespace {

using namespace ProblemOption;

constexpr int MAX_TABLEBASE_MEN = 7;
constexpr uint32_t ONLINE_QUERY_WAIT_MS = 1500;

bool IsPending() { return g_bRegressionTestsPending.load() != 0; }

TSquare MirroredSquare(TSquare square) {
  return square == NO_SQUARE ? square : static_cast<TSquare>((square & 0xF8) + 7 - (square & 7));
}

TMove MirroredMove(TMove move) {
  move.m_From = MirroredSquare(move.m_From);
  move.m_To = MirroredSquare(move.m_To);
  return move;
}

// A register of precalculated data exists for the position type.
bool HasPrecalculatedData(const std::string& figures) {
  TChessboard position;
  TGlobalRegisterContainer* container = g_pGlobalRegisterContainer;
  if (!container || !BuildRequiredPositionType(figures, position)) return false;
  TGlobalRegister* reg = container->GetRegisterOfPosition(position);
  if (!reg) return false;
  TGlobalRegister::TouchLastUse(container, reg, false);
  return true;
}

bool HasTablebaseAnswer(TProblem& problem) {
  TChessboard& position = *problem.GetStartChessboard();
  if (position.MarkGlobalRegisterPosition()) return true;  // precalculated data cover it
  int men = 2;
  for (uint8_t count : position.m_aFigureCounts) men += count;
  if (men > MAX_TABLEBASE_MEN) return false;
  problem.WaitForOnlineQueries(ONLINE_QUERY_WAIT_MS, 0);
  // The placeholder of a query that failed is no answer.
  const std::optional<TLichessAnswer> answer = FindInLichessCache(position);
  return answer && answer->m_shMoveCount != LICHESS_MOVES_UNUSABLE;
}

// The requirement clauses; false when the problem is to be skipped.
bool CheckRequirements(TProblem& problem) {
  for (const std::string& figures : problem.m_setRequires)
    if (!HasPrecalculatedData(figures)) {
      AppendToRegressionTestLog("Requires clause not satisfied\n");
      return false;
    }
  if (problem.m_nOptions & AllSolutions)
    for (const std::string& figures : problem.m_setAllSolutionsRequires)
      if (!HasPrecalculatedData(figures)) {
        AppendToRegressionTestLog("AllSolutionsRequires clause not satisfied\n");
        problem.m_nOptions &= ~AllSolutions;
        break;
      }
  if (!(problem.m_nOptions & (RequiresSyzygy | AllSolutionsRequiresSyzygy))) return true;
  if (g_shLichessLevels.load() <= 0 && problem.m_shLichessLevels <= 0) return true;
  if (HasTablebaseAnswer(problem)) return true;
  if (problem.m_nOptions & RequiresSyzygy) {
    AppendToRegressionTestLog("RequiresSyzygy not satisfied\n");
    return false;
  }
  AppendToRegressionTestLog("AllSolutionsRequiresSyzygy not satisfied\n");
  problem.m_nOptions &= ~AllSolutions;
  return true;
}

// A mirrored run: the problem with its start position, expected key moves,
// main variant and description mirrored for the life of the object, then
// exactly as before.
class TMirroredProblem {
 public:
  explicit TMirroredProblem(TProblem& problem) : m_Problem(problem), m_sDescription(problem.m_wsDescription) {
    TChessboard& root = *problem.GetStartChessboard();
    if (!root.MirrorFiles()) {
      root.MirrorFiles();  // castling has no mirror image
      return;
    }
    m_bMirrored = true;
    for (TMove& key : problem.m_vAnswer) key = MirroredMove(key);
    if (TVariant* main = problem.FindMainVariant()) {
      m_SavedMainVariant = *main;
      *main = MirroredVariant(*main);
    }
    problem.m_bMirroredRun = 1;
    problem.m_wsDescription = "Mirror: " + m_sDescription;
  }
  ~TMirroredProblem() {
    if (!m_bMirrored) return;
    m_Problem.GetStartChessboard()->MirrorFiles();
    for (TMove& key : m_Problem.m_vAnswer) key = MirroredMove(key);
    if (m_SavedMainVariant) *m_Problem.FindMainVariant() = *m_SavedMainVariant;
    m_Problem.m_bMirroredRun = 0;
    m_Problem.m_wsDescription = m_sDescription;
  }
  TMirroredProblem(const TMirroredProblem&) = delete;
  TMirroredProblem& operator=(const TMirroredProblem&) = delete;

  // False when the start position keeps a castling possibility.
  bool IsMirrored() const { return m_bMirrored; }

 private:
  TProblem& m_Problem;
  std::string m_sDescription;
  std::optional<TVariant> m_SavedMainVariant;
  bool m_bMirrored = false;
};

// The engine threads of the window on the positions of a solution: the walk
// of the main variant and the best defences after a given line. They run as
// the user's solve command starts them, one after the other.

constexpr uint32_t WALK_SETTLE_MS = 50;

// Waits until the engine threads of the counters (and the main solving
// thread) have ended, the move each played being on the board.
void WaitForEngineThreads(std::initializer_list<const std::atomic<int64_t>*> counters) {
  EngineThreadClock().Sleep(WALK_SETTLE_MS);
  WaitUntilCountersAreZero(counters);
  while (g_bEngineThreadProcRunning) EngineThreadClock().Sleep(15);
  g_EngineThreads.JoinAll();
}

// The move with the figure and capture mark of the position it is played in.
std::string MoveTextIn(const TChessboard& position, const TMove& move) {
  char text[MOVE_TEXT_SIZE];
  if (move.m_From >= 64 || move.m_To >= 64) return Move2String(move, text, EMPTY, false);
  return Move2String(move, text, position.m_Board[move.m_From], position.m_Board[move.m_To] != EMPTY);
}

void LogFailedCheck(const std::string& text, const TRegressionOptions& options, TRegressionTally& tally) {
  const std::string line = "Failed: " + text;
  AppendToRegressionTestLog(line);
  if (!options.m_bWithWindow) std::fputs(line.c_str(), stdout);
  ++tally.m_nFailed;
}

// The shown position's last move against the expected one; false, with the
// failure logged, when they differ.
bool CheckPlayedMove(const TMove& expected, const char* what, const TRegressionOptions& options,
                     TRegressionTally& tally) {
  const TChessboard& shown = *g_pCurrentChessboard.load();
  if (shown.m_pParent && shown.m_LastMove.IsSameMove(expected)) return true;
  if (IsPending() && shown.m_pParent)
    LogFailedCheck(std::string(what) + ":\n\nexpected " + MoveTextIn(*shown.m_pParent, expected) + "\nfound " +
                       MoveTextIn(*shown.m_pParent, shown.m_LastMove) + "\n",
                   options, tally);
  return false;
}

void ShowStartPosition(TProblem& problem) {
  std::lock_guard shownLock(g_csShownChessboard);
  problem.m_pCurrentChessboard = problem.GetStartChessboard();
  g_pCurrentChessboard = problem.GetStartChessboard();
}

// The window shows the problem tested from its start position, as the
// user's move to it would; the checks read the shown position.
void SelectProblem(TProblem& problem, const TRegressionOptions& options) {
  if (options.m_bWithWindow) CurrentHost().NavigateToProblem(problem.GetId());
  ShowStartPosition(problem);
}

// Black's defence and then White's reply against the main variant, move
// after move up to the depth the problem gives (GUICHECK n: 2n - 1 moves
// after the key). With GUICHECKBESTDEFENCE alone only Black's moves are
// compared; the mate search plays White's between them.
void WalkMainVariant(const TProblem& problem, const TVariant& variant, const TRegressionOptions& options,
                     TRegressionTally& tally) {
  const std::vector<TVariantMove>& moves = variant.m_vMoves;
  const bool bAllSolutions = problem.m_nOptions & AllSolutions;
  const bool bBlackOnly = !(problem.m_nOptions & GuiCheck);
  const size_t checked = 2 * std::max<size_t>(1, problem.m_shGuiCheckCount) - 1;
  if (moves.size() < 2) return;
  for (size_t j = 1; j <= checked && j < moves.size() && IsPending(); ++j) {
    WaitForEngineThreads({&AnimateSolutionMove_pending});
    const TChessboard* shown = g_pCurrentChessboard.load();
    if (!shown || !shown->m_pParent) return;
    const bool bBlackToMove = shown->m_nMoves % 2 == 0;
    StartSolving(bAllSolutions, BRUTE_FORCE_OFF);
    if (bBlackOnly) {
      WaitForEngineThreads(
          {&EngineThreadProc_BlackMoves_pending, &EngineThreadProc_AuxMate_pending, &AnimateSolutionMove_pending});
      if (bBlackToMove && !CheckPlayedMove(moves[j].m_Move, "Error in best defence", options, tally)) return;
      continue;
    }
    WaitForEngineThreads({&EngineThreadProc_BlackMoves_pending, &AnimateSolutionMove_pending});
    if (!CheckPlayedMove(moves[j].m_Move, "Error in best defence", options, tally)) return;
    if (++j > checked || j >= moves.size() || moves.size() <= 2 || !IsPending()) return;
    StartSolving(bAllSolutions, BRUTE_FORCE_OFF);
    WaitForEngineThreads({&EngineThreadProc_AuxMate_pending, &AnimateSolutionMove_pending});
    if (!CheckPlayedMove(moves[j].m_Move, "Error in auxMate", options, tally)) return;
  }
}

// The line of LOOKFORBESTDEFENCESAFTER played from the start position, each
// move on the position the one before left; the thorough analysis of Black's
// defence there must name the expected best defences. A line that cannot be
// played or leaves White to move checks nothing.
void CheckBestDefencesAfterLine(TProblem& problem, const TRegressionOptions& options, TRegressionTally& tally) {
  TChessboard* position = problem.GetStartChessboard();
  for (const TVariantMove& move : problem.m_variantLookForBestDefencesAfter.m_vMoves) {
    TChessboard& next = position->CopyToNextPly();
    TMove played = move.m_Move;
    const bool bPlayed = position->m_nMoves % 2 ? next.MakeWhiteMove_Ctl(played) != MM_NOTMADE
                                                : next.MakeBlackMove_Ctl(played, false);
    if (!bPlayed) return;
    position = &next;
  }
  if (position->m_nMoves % 2 == 1 || position->m_nMoves == 0) return;
  {
    std::lock_guard shownLock(g_csShownChessboard);
    problem.m_pCurrentChessboard = position;
    g_pCurrentChessboard = position;
  }
  g_bQuickDefenceAnalysis = 0;
  SetCurrentProblemRunning(true);
  problem.m_bStopRequested = 0;  // the stop of an earlier run (its time limit) is none of this one's
  EngineThreadProc_BlackMoves_pending.fetch_add(1);  // the thread body takes the count over
  EngineThreadProc_BlackMoves();
  const std::vector<TMove> found = GetBestDefences();
  const std::vector<TMove>& expected = problem.m_vLookForBestDefencesAfter;
  if (found.size() != expected.size()) {
    LogFailedCheck("Error in count of bestDefences (LookForBestDefencesAfter):\n\nexpected " +
                       std::to_string(expected.size()) + "\nfound " + std::to_string(found.size()) + "\n",
                   options, tally);
    return;
  }
  for (const TMove& defence : expected)
    if (std::none_of(found.begin(), found.end(), [&](const TMove& move) { return move.IsSameMove(defence); })) {
      LogFailedCheck("Error in bestDefences (LookForBestDefencesAfter):\n\n expected defence but not found by engine: " +
                         MoveTextIn(*position, defence) + "\n",
                     options, tally);
      return;
    }
}

// The checks with the engine threads after a run, the shown position being
// the start position with the key move the run played.
void CheckWithEngineThreads(TProblem& problem, bool bFirstRun, const TRegressionOptions& options,
                            TRegressionTally& tally) {
  if (g_pCurrentProblem.load() != &problem || !g_pCurrentChessboard.load()) return;
  const TVariant* main = problem.FindMainVariant();
  if (main && IsPending() && (problem.m_nOptions & (GuiCheck | GuiCheckBestDefence)))
    WalkMainVariant(problem, *main, options, tally);
  WaitForEngineThreads(
      {&EngineThreadProc_BlackMoves_pending, &EngineThreadProc_AuxMate_pending, &AnimateSolutionMove_pending});
  SelectProblem(problem, options);
  if (bFirstRun && IsPending() && !problem.m_variantLookForBestDefencesAfter.m_vMoves.empty())
    CheckBestDefencesAfterLine(problem, options, tally);
  SelectProblem(problem, options);
}

// A mirrored run left out is said in the log (and on the console) as the
// run's line would be, and counted.
void ReportSkippedMirror(const TProblem& problem, const TRegressionOptions& options, TRegressionTally& tally) {
  const std::string line = "Test #" + std::to_string(problem.GetId()) + " M1 skipped (castling possibilities)\n";
  AppendToRegressionTestLog(line);
  if (!options.m_bWithWindow) std::fputs(line.c_str(), stdout);
  ++tally.m_nMirrorsSkipped;
}

// The window's test ends with its tally, as the console's does.
void ShowTally(const TRegressionTally& tally) {
  const TUserText text = InEveryLanguage([&tally] { return TallyText(tally); });
  AppendToRegressionTestLog(text.In(1) + "\n");
  SetStatusText(InEveryLanguage([&text] {
    return SelectLangText("Test regresyjny zakończony: ", "Regression test ended: ", "Регресійний тест завершено: ") +
           text.Current();
  }));
}

void CountVerdict(const TRunReport& report, TRegressionTally& tally) {
  if (report.m_Verdict == TRunVerdict::Ok) ++tally.m_nPassed;
  if (report.m_Verdict == TRunVerdict::Failed) ++tally.m_nFailed;
  if (report.m_Verdict == TRunVerdict::Interrupted) ++tally.m_nInterrupted;
}

// One run of the problem, plain or mirrored; false when it ended with an
// error. The mirrored problem is made inside the error handling: a start
// position the engine refuses fails its mirror image as it fails the solving
// driver, with an error line.
bool SolveRun(TProblem& problem, bool bMirrorRun, const TRegressionOptions& options, TRegressionTally& tally,
                 const TRegressionSolver& solver) {
  TRunReport report;
  TSolveRequest request;
  request.bWithWindow = options.m_bWithWindow;
  request.bRegression = true;
  request.fnResetClock = [](int32_t) { return IsPending(); };
  request.pReport = &report;
  try {
    if (options.m_bWithWindow) SelectProblem(problem, options);
    std::optional<TMirroredProblem> mirrored;
    if (bMirrorRun && !mirrored.emplace(problem).IsMirrored()) {
      ReportSkippedMirror(problem, options, tally);
      return true;
    }
    TScopedValue mirrorRun(problem.m_bMirrorTestRun, uint8_t{bMirrorRun});
    solver(problem, request);
    CheckWithEngineThreads(problem, !bMirrorRun, options, tally);
  } catch (...) {
    ++tally.m_nErrors;
    if (options.m_fnReportError) options.m_fnReportError(problem, RunErrorText(std::current_exception()));
    return false;
  }
  CountVerdict(report, tally);
  return true;
}

// The use of the problem the window showed before ends: the engine's record
// of the problem it last solved from the window lets go of it first, as the
// problem may rest now.
void EndUseOfProblemShownBefore(std::unique_ptr<TProblemUse>& use) {
  if (!use) return;
  TProblem* problem = &**use;
  g_pSolvingProblem.compare_exchange_strong(problem, nullptr);
  use.reset();
}

// The runs of one problem: the plain one, then the mirrored ones. A problem
// whose run ended with an error gets no further runs: its mirror image would
// only repeat the error.
void TestProblem(TProblem& problem, const TRegressionOptions& options, TRegressionTally& tally,
                 const TRegressionSolver& solver, std::unique_ptr<TProblemUse>& shownBefore) {
  // Without a window nothing shows the problem before its runs. With one,
  // the problem tested before is shown no more and rests.
  if (options.m_bWithWindow) SelectProblem(problem, options);
  EndUseOfProblemShownBefore(shownBefore);
  if (!CheckRequirements(problem)) return;
  for (int run = 0; run <= options.m_nMirrorRuns && IsPending(); ++run) {
    const bool bMirrorRun = run >= 1;
    if (!bMirrorRun && (problem.m_nOptions & MirrorOnly)) continue;
    if (bMirrorRun && (problem.m_nOptions & NoMirror)) continue;
    if (!SolveRun(problem, bMirrorRun, options, tally, solver)) break;
  }
  problem.m_tempRegister.Clear(TEMPREG_CLEAR_ALL);
  if (TGlobalRegisterContainer* container = g_pGlobalRegisterContainer) container->ReleaseRegisters(true);
  // Without a window the problem rests after its test: nothing shows it.
  if (!options.m_bWithWindow && g_pCurrentProblem.load() == &problem) {
    g_pCurrentProblem = nullptr;
    g_pCurrentChessboard = nullptr;
  }
}

}  // namespace

bool BuildRequiredPositionType(const std::string& figures, TChessboard& position) {
  constexpr int FIRST_SQUARE = 8;  // a2
  if (figures.size() > 64 - FIRST_SQUARE - 2) return false;
  position.ClearSquares();
  position.SetSquare(MakeSquare(5, 7), WHITE_KING);
  position.SetSquare(MakeSquare(7, 7), BLACK_KING);
  for (size_t i = 0; i < figures.size(); ++i) {
    const TFigureCode figure = g_abLetterToFigure[static_cast<uint8_t>(figures[i])];
    if (figure == EMPTY) return false;
    position.SetSquare(FIRST_SQUARE + i, figure);
  }
  return position.TryRecalculateFromSquares(false);
}

TVariant MirroredVariant(const TVariant& variant) {
  TVariant mirrored = variant;
  mirrored.MirrorFiles();
  return mirrored;
}

void RunRegressionTests(TProblemCollection& problems, const TRegressionOptions& options, TRegressionTally& tally,
                        const TRegressionSolver& solver) {
  TScopedValue procPending(g_bRegressionsTestsProcPending, uint8_t{1});
  const uint32_t savedLimit = g_nSolvingTimeLimitSeconds.load();
  if (options.m_bShortTest) g_nSolvingTimeLimitSeconds = static_cast<uint32_t>(ReadShortRegTestSeconds());
  // The window shows the problem tested last until the next one is selected
  // there: only then can its use end, and the problem rest.
  std::unique_ptr<TProblemUse> shownUse;
  do {
    for (auto& [id, entry] : problems) {
      // The window's scratch problem takes the largest id; the test leaves it alone.
      if (id == MAX_PROBLEM_ID) continue;
      // A problem the stop left untested is interrupted as the run it cut.
      if (!IsPending()) {
        ++tally.m_nInterrupted;
        continue;
      }
      auto use = std::make_unique<TProblemUse>(entry);  // each problem rests again after its test
      TestProblem(**use, options, tally, solver, shownUse);
      if (options.m_bWithWindow) shownUse = std::move(use);
    }
  } while (options.m_bWithWindow && g_bRunRegressionTestInLoop.load() && IsPending());
  if (options.m_bWithWindow) ShowTally(tally);
  g_bRegressionTestsPending = 0;
  CurrentHost().RefreshCommands();
  CurrentHost().Redraw();
  g_nSolvingTimeLimitSeconds = savedLimit;
}

TRegressionSolver WindowRegressionSolver() {
  return [](TProblem& problem, const TSolveRequest& request) {
    TakeHostThreadSetting(problem);
    SolveOnEngineThread(problem, request);
  };
}

void RegressionsTestsProc(uint8_t mirror, uint8_t shortTest) {
  TRegressionOptions options;
  options.m_nMirrorRuns = mirror;
  options.m_bShortTest = shortTest != 0;
  options.m_bWithWindow = true;
  options.m_fnReportError = [](const TProblem& problem, const std::string& text) {
    CurrentHost().MessageBox("Thread solving problem " + std::to_string(problem.GetId()) + " completed with error.",
                             ThreadErrorText(problem, text), TMessageButtons::Ok, TMessageAnswer::Ok);
  };
  TRegressionTally tally;
  RunRegressionTests(g_ProblemFile.m_mapProblems, options, tally, WindowRegressionSolver());
}

std::string TallyText(const TRegressionTally& tally) {
  std::string text = std::to_string(tally.m_nPassed) + SelectLangText(" zaliczone, ", " passed, ", " пройдено, ") +
                     std::to_string(tally.m_nFailed + tally.m_nErrors) +
                     SelectLangText(" niezaliczone", " failed", " не пройдено");
  if (tally.m_nInterrupted)
    text += ", " + std::to_string(tally.m_nInterrupted) + SelectLangText(" przerwane", " interrupted", " перервано");
  if (tally.m_nMirrorsSkipped)
    text += ", " + std::to_string(tally.m_nMirrorsSkipped) +
            SelectLangText(" pominięte przebiegi lustrzane (roszada)", " mirrored run(s) skipped (castling)",
                           " пропущено дзеркальних прогонів (рокіровка)");
  return text;
}

std::jthread StartRegressionTestThread(bool bMirror, bool bShortTest) {
  return std::jthread([bMirror, bShortTest] {
    const TSignalStack signalStack;  // the crash handler runs on it
    RegressionsTestsProc(uint8_t{bMirror}, uint8_t{bShortTest});
  });
}

// The regression-test log.
namespace {

std::mutex g_csRegressionTestLog;
bool g_bRegressionTestLogFailureTold = false;  // under g_csRegressionTestLog

}  // namespace

const std::string& GetRegressionTestLogFileName() {
  static const std::string name =
      std::string("RegressionTest_") + PROGRAM_VERSION_UNDERSCORED + "__" + std::to_string(PROGRAM_BUILD_NUMBER) + ".log";
  return name;
}

void AppendToRegressionTestLog(std::string_view text) {
  std::lock_guard lock(g_csRegressionTestLog);
  // One append per entry: entries of other runs land before or after it.
  const bool bWritten = AppendToSharedLog(GetRegressionTestLogFileName(), text);
  // A full or read-only folder loses the test's record: the user hears of
  // it, once until the log can be written again.
  if (!bWritten) NoteUnwrittenResult();
  if (!bWritten && !g_bRegressionTestLogFailureTold)
    CurrentHost().MessageBox(ErrorCaption(), WritingFailedText(GetRegressionTestLogFileName()), TMessageButtons::Ok,
                             TMessageAnswer::Ok);
  g_bRegressionTestLogFailureTold = !bWritten;
}

// The result line of a run and its verdict.
namespace {

std::string Printf(const char* format, auto... arguments) {
  const int size = std::snprintf(nullptr, 0, format, arguments...);
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, arguments...);
  text.resize(static_cast<size_t>(size));
  return text;
}

bool HasExpectation(const TRunResultFacts& facts) {
  return (facts.nOptions & ProblemOption::Answer) || facts.bHasMainVariant;
}

// What the run should have found: the answer, else the main variant's key.
TMoveList ExpectedKeyMoves(const TRunResultFacts& facts) {
  if (facts.nOptions & ProblemOption::Answer) return facts.answer;
  TMoveList expected;
  if (facts.mainVariantKey) expected.push_back(*facts.mainVariantKey);
  return expected;
}

bool IsJudgedOk(const TRunResultFacts& facts) {
  if (facts.nOptions & ProblemOption::Answer) return TMoveList::SameMovesAnyOrder(facts.found, facts.answer);
  if (!facts.mainVariantKey) return true;
  return facts.found.size() == 1 && facts.found[0].IsSameMove(*facts.mainVariantKey);
}

}  // namespace

TRunResultLine FormatRunResultLine(const TRunResultFacts& facts) {
  const char* tag = facts.sModeTag.c_str();
  const int id = facts.nId;
  const char* mirror = facts.bMirrored ? " M1" : " M0";
  const long long ms = static_cast<long long>(facts.nTimeMs);
  const bool bJudged = HasExpectation(facts);

  // A stopped run found only part of what it would have: never judged. The
  // user's stop proves nothing either way; the time limit is the run's failure.
  if (facts.bInterrupted)
    return {Printf("[%s] %s%d%s interrupted (%lld msec).\n", tag, bJudged ? "Test #" : "Prob.#", id, mirror, ms),
            TRunVerdict::Interrupted};
  if (facts.bTimeLimitHit) {
    const int seconds = static_cast<int>(facts.nTimeLimitSeconds);
    if (bJudged)
      return {Printf("[%s] Test #%d%s failed: Solving time limit hit: %d seconds\n", tag, id, mirror, seconds),
              TRunVerdict::Failed};
    // Keys the run proved whole before the limit are not lost with their lengths.
    const std::string keys =
        facts.bKeyLengthsLeftOpen && !facts.found.empty() ? ", keys " + facts.sFoundText : std::string();
    return {Printf("[%s] Prob.#%d%s Solving time limit hit: %d seconds%s\n", tag, id, mirror, seconds, keys.c_str()),
            TRunVerdict::Failed};
  }
  if ((facts.nOptions & ProblemOption::ExpectedSortWhiteMoves) && !facts.sExpectedSortFailure.empty())
    return {Printf("[%s] Test #%d%s failed: %s\n", tag, id, mirror, facts.sExpectedSortFailure.c_str()),
            TRunVerdict::Failed};
  // What the answer does not prove: first moves left undecided, sources
  // that no search of the run proved.
  const std::string marks =
      std::string(facts.bFinalPassSkipped ? " (final pass skipped)" : "") + RestsOnMarks(facts.nRestsOn);
  const char* skipped = marks.c_str();
  if (facts.nOptions & ProblemOption::ExpectedSortWhiteMovesOnly)
    return {Printf("[%s] Test #%d%s ok%s (%lld msec) - ExpectedSortWhiteMovesOnly.\n", tag, id, mirror, skipped, ms),
            TRunVerdict::Ok};
  if (bJudged) {
    if (IsJudgedOk(facts)) {
      // Only the final pass proves that no first move mates.
      if (facts.bFinalPassSkipped && facts.found.empty())
        return {Printf("[%s] Test #%d%s failed: No solution%s\n", tag, id, mirror, skipped), TRunVerdict::Failed};
      return {Printf("[%s] Test #%d%s ok%s (%lld msec).\n", tag, id, mirror, skipped, ms), TRunVerdict::Ok};
    }
    return {Printf("[%s] Test #%d%s failed%s:\n\tfound:\n%s\tshould be:\n%s", tag, id, mirror, skipped,
                   facts.found.ToNumberedText(true).c_str(), ExpectedKeyMoves(facts).ToNumberedText(true).c_str()),
            TRunVerdict::Failed};
  }
  const std::string found = facts.found.empty() ? "No solution" : facts.sFoundText;
  return {Printf("[%s] Prob.#%d%s %s%s (%lld msec).\n", tag, id, mirror, found.c_str(), skipped, ms),
          TRunVerdict::Info};
}

// The left-right mirror of a problem position (files a-h, b-g, c-f, d-e
// exchanged), with what the problem keeps about the position's squares.
namespace {

// A king on its castling square with a rook on a corner of its rank: a right
// to castle may exist, and castling has no mirror image.
bool MayCastle(const TFigureCode* board, TFigureCode king, TFigureCode rook, int rank) {
  const int base = MakeSquare(0, rank);
  const bool bKingHome = board[base + 4] == king || board[base + 3] == king;
  return bKingHome && (board[base] == rook || board[base + 7] == rook);
}

// Files a-h exchanged on the squares of the position.
void MirrorSquares(TChessboard& position) {
  TFigureCode mirrored[64];
  for (int square = 0; square < 64; ++square)
    mirrored[square] = position.m_Board[MakeSquare(7 - FileOf(square), RankOf(square))];
  position.SetSquares(mirrored);
}

void MirrorSortIndicationSquares(TSortIndications& indications) {
  for (auto& [number, list] : indications.m_mapIndications)
    for (TSortIndication& indication : list) {
      indication.m_From = MirroredSquare(indication.m_From);
      indication.m_To = MirroredSquare(indication.m_To);
    }
}

}  // namespace

bool TChessboard::MirrorFiles() {
  const bool bNoCastling =
      !MayCastle(m_Board, WHITE_KING, WHITE_ROOK, 0) && !MayCastle(m_Board, BLACK_KING, BLACK_ROOK, 7);
  MirrorSquares(*this);
  try {
    RecalculateFromSquares(false);
  } catch (...) {
    // A position the engine refuses stays as it was.
    MirrorSquares(*this);
    TryRecalculateFromSquares(false);
    throw;
  }
  if (m_pProblem) {
    m_pProblem->m_solvedProblemsRegister.SetRootPosition(*this, nullptr);
    MirrorSortIndicationSquares(m_pProblem->m_sortIndications);
  }
  return bNoCastling;
}
