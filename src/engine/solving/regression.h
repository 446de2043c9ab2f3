#pragma once
// The regression test: every problem of a collection solved in turn (and,
// when asked, once more mirrored left to right), each result line judged
// against the problem's answer and written to the regression-test log
// "RegressionTest_8_0_0__1004.log". Problems that need precalculated data or
// tablebase answers the program lacks are skipped or solved for the first
// solution only, with a line in the log that says so.
//
// Beside it: the regression-test log, the result line of a console or
// regression run with its verdict, and the left-right mirror of a problem.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "board/moves/move.h"
#include "engine/solving/solve_problem.h"
#include "problems/files/problem_file.h"
#include "registers/move_list.h"

class TVariant;

// The window's test repeats its walk over the problems until it is stopped
// (the setting RunRegressionTestInLoop, confirmed by the user).
extern std::atomic<uint8_t> g_bRunRegressionTestInLoop;

struct TRegressionTally {
  int m_nPassed = 0;
  int m_nFailed = 0;       // failed result lines and failed checks
  int m_nErrors = 0;       // runs that ended with an error
  int m_nInterrupted = 0;  // runs the user stopped, and problems the stop left untested
  // Mirrored runs left out: their start position may castle, and castling
  // has no mirror image.
  int m_nMirrorsSkipped = 0;
};

// The tally as the console ends with it, in the language SelectLangText
// picks: "63 passed, 0 failed" (errors count as failed), then
// ", 2 interrupted" when runs were stopped and ", 1 mirrored run(s) skipped
// (castling)" when mirrored runs were left out.
std::string TallyText(const TRegressionTally& tally);

// Solves the problem as the request says; the console runs the solving
// driver on an engine thread. Throws what the driver throws.
using TRegressionSolver = std::function<void(TProblem& problem, const TSolveRequest& request)>;

struct TRegressionOptions {
  uint8_t m_nMirrorRuns = 1;  // mirrored runs after the plain run of each problem
  bool m_bShortTest = false;  // every run stops after ShortRegTestSeconds
  bool m_bWithWindow = false;
  // Tells the error that ended a run (its text); null: nobody is told.
  std::function<void(const TProblem& problem, const std::string& text)> m_fnReportError;
};

// Walks the collection in ascending id order while g_bRegressionTestsPending
// is set (the caller sets it; a stop clears it). Each problem leaves the
// test with its temporary register empty and at rest, the one the window
// shows once the window shows the next: a problem at rest in the collection
// rests again as its text, the test's changes gone (TProblemUse).
void RunRegressionTests(TProblemCollection& problems, const TRegressionOptions& options, TRegressionTally& tally,
                        const TRegressionSolver& solver);

// How the window's test solves a problem: on an engine thread, with the
// threads and levels a solve from the window gives it (TakeHostThreadSetting).
TRegressionSolver WindowRegressionSolver();
// The body of the window's regression-test thread: the test over the open
// file, each run by WindowRegressionSolver. Its tally ends the log and
// stays on the status line.
void RegressionsTestsProc(uint8_t mirror, uint8_t shortTest);
// Starts that thread (default stack); throws std::system_error when it
// cannot be created. The thread object joins when it goes, so a program
// that ends after a test waits for its thread instead of aborting.
std::jthread StartRegressionTestThread(bool bMirror, bool bShortTest);

// The position with the white king on f8, the black king on h8 and the
// figures of the text (FEN letters) from a2 on: the position type a
// REQUIRES clause names. False when the text makes no position.
bool BuildRequiredPositionType(const std::string& figures, TChessboard& position);
// The main variant mirrored left to right: squares mirrored, file letters of
// the texts exchanged, cut before the first castling.
TVariant MirroredVariant(const TVariant& variant);

// The regression-test log "RegressionTest_8_0_0__1004.log" in the current
// directory. The regression tests and the solving driver append to it from
// several threads; each text is written whole, so lines never interleave.
const std::string& GetRegressionTestLogFileName();
// Appends the text unchanged, never through a symbolic link planted at the
// log's name. A text the log cannot take is told to the user ("Error writing
// to file ..."), once until a text is written again.
void AppendToRegressionTestLog(std::string_view text);

// The result line of a console or regression run, and its verdict: the key
// moves found are judged against the problem's expected answer, or its main
// variant's key move, when it has either; otherwise the line only reports
// them. The first rule that applies:
//   stopped by the user            "[tag] Test #5 M0 interrupted (12 msec)." / "[tag] Prob.#5 M0 interrupted (12 msec)."
//   time limit hit                 "[tag] Test #5 M0 failed: Solving time limit hit: 60 seconds"
//     unjudged, hit in the keys' lengths: the keys follow, as in
//     "[tag] Prob.#5 M0 Solving time limit hit: 60 seconds, keys Qd1-h5 (length left open)"
//   expected move order failed     "[tag] Test #5 M0 failed: ExpectedSortWhiteMoves failed: move 2"
//   expected move order only       "[tag] Test #5 M0 ok (12 msec) - ExpectedSortWhiteMovesOnly."
//   judged ok / failed             "[tag] Test #5 M0 ok (12 msec)." / the found and expected lists
//   nothing to judge against       "[tag] Prob.#5 M0 Qd1-h5 (12 msec)." or "No solution"
// A run whose final pass was switched off left first moves undecided: its
// keys are real mates, but neither a "no solution" nor a missing key is
// proved. Its lines carry " (final pass skipped)" after the verdict or the
// found moves ("[tag] Test #5 M0 ok (final pass skipped) (12 msec)."), and
// a "no solution" that would have been judged ok fails instead:
//   "[tag] Test #5 M0 failed: No solution (final pass skipped)"
struct TRunResultFacts {
  std::string sModeTag;  // "SnglSolution,  1thrd(s)"
  int32_t nId = 0;
  bool bMirrored = false;
  uint64_t nTimeMs = 0;
  bool bInterrupted = false;
  bool bTimeLimitHit = false;
  uint32_t nTimeLimitSeconds = 0;
  uint32_t nOptions = 0;             // the problem's option word
  std::string sExpectedSortFailure;  // "" when the expected order held
  TMoveList answer;                  // with the Answer option
  bool bHasMainVariant = false;
  std::optional<TMove> mainVariantKey;  // none when the main variant has no move
  TMoveList found;
  std::string sFoundText;  // the found moves as the line names them
  bool bFinalPassSkipped = false;  // first moves left undecided without the final pass
  // The run searched the lengths of its keys, so had them whole, and the
  // time limit, a stop or a run without the final pass left them open.
  bool bKeyLengthsLeftOpen = false;
  // The sources the answer rests on that no search proved (TRestsOn bits).
  uint8_t nRestsOn = 0;
};

struct TRunResultLine {
  std::string m_sText;
  TRunVerdict m_Verdict = TRunVerdict::NotRun;
};

TRunResultLine FormatRunResultLine(const TRunResultFacts& facts);
