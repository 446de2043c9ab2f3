#pragma once
// What the engine threads the window starts share: their clock, the waits
// for one another, the animation of a move they play on the board, the
// callbacks a run installs in its problem, and the texts and messages with
// which they present a result. Defined in main_solving_thread.cpp unless
// named below.

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "app/user_text.h"
#include "board/chessboard.h"
#include "board/moves/move.h"
#include "engine/solving/key_lengths.h"

class TClock;
class TMoveList;
class TProblem;
struct TSolvedProblemInfo;

// The clock of the animation pauses, the hand-over of the whole solution and
// the elapsed times; null puts the system's back (tests run on a manual
// clock, whose pauses take no time).
void SetEngineThreadClock(const TClock* clock);
const TClock& EngineThreadClock();

// The pause of each half of a move's animation: 800 ms, 100 ms while
// regression tests run.
uint32_t AnimationPauseMs();
// The pause before the whole solution goes on with the next move.
constexpr uint32_t WHOLE_SOLUTION_HANDOVER_MS = 100;

// The counters of the engine threads: a thread that lowers one wakes those
// waiting for it.
void LowerEngineCounter(std::atomic<int64_t>& counter);
// Holds one count of an engine counter for a scope: raised here, or taken
// over from StartSolving, which counts a thread before it starts it.
class TEngineCounterHold {
 public:
  enum class TStart { Raise, TakeOver };
  TEngineCounterHold(std::atomic<int64_t>& counter, TStart start) : m_Counter(counter) {
    if (start == TStart::Raise) m_Counter.fetch_add(1);
  }
  ~TEngineCounterHold() { LowerEngineCounter(m_Counter); }
  TEngineCounterHold(const TEngineCounterHold&) = delete;
  TEngineCounterHold& operator=(const TEngineCounterHold&) = delete;

 private:
  std::atomic<int64_t>& m_Counter;
};
// Waits until every counter is 0.
void WaitUntilCountersAreZero(std::initializer_list<const std::atomic<int64_t>*> counters);

// Makes the position the shown one: the window takes it, or without a
// window the engine's pointers are set.
void ShowOnBoard(TChessboard& position);

// Before each run of the brute-force driver on the window's problem: the
// problem prepared for the run and its start position shown, while the
// window still shows the problem.
void PrepareSolvingRunDisplay(TProblem& problem);

// Plays the move on a copy of the shown position with the highlight of its
// from square and then its to square, ms each. A black move the move maker
// refuses leaves the shown position. pbDone, when given, is cleared once the
// move is on the board.
void AnimateSolutionMove(const TMove& move, uint32_t ms, std::atomic<uint8_t>* pbDone = nullptr);

// The callbacks of a run: the found-so-far texts as the problem's progress
// callback, the window's heuristics prompt and its current-line display;
// the previous ones come back at the end of the scope.
class TRunCallbacks {
 public:
  explicit TRunCallbacks(TProblem& problem);
  ~TRunCallbacks();
  TRunCallbacks(const TRunCallbacks&) = delete;
  TRunCallbacks& operator=(const TRunCallbacks&) = delete;

 private:
  struct TSaved;
  TProblem& m_Problem;
  TSaved* m_pSaved;
};

// The first key move played on the shown board with its highlight; with the
// whole solution being shown (and bWholeSolution, its state when the run
// began) the next move is asked for.
void PlayKeyMoveOnBoard(TProblem& problem, const TMove& key, bool bWholeSolution);

// The mate search from the shown position (displayed_position_search.cpp):
// the depths it searches for a position of plies plies (odd), with the
// shortest mate the temporary register knows (0 or less: none) and whether 13
// plies may be searched.
std::set<uint16_t> AuxMateDepths(uint16_t plies, int16_t registerDepth, bool bThirteenAllowed);
// The white moves the temporary register proves to mate within the plies.
TMoveList ListRegisteredMatingMoves(const TChessboard& position, uint16_t plies);
// Those moves at one depth of the lookup walk, the searched position set up
// for that depth (and put back): also those of the position with a spare
// black bishop traded for Black's right to pass, as the search trades it.
TMoveList ListRegisteredKeysAtDepth(TChessboard& searched, uint16_t depth, const TChessboard* start);
// The lookup walk's solution text grows by the text of a move found at the
// depth: ", " after a move of the same depth, else " (#k or less)  | ", k the
// mate length in moves of the depth before.
void AppendRegisteredKeyText(TUserText& solution, const TUserText& text, uint16_t depth, uint16_t previousDepth);

// The moves named in the last answer of Black's-defence analysis, equivalent
// moves included (black_defence_thread.cpp).
std::vector<TMove> GetBestDefences();

// The result texts.

// Appends "threat: " (after "; " with bSeparator) and the threats by length,
// each length followed by " (#n)".
void GetThreatText(std::string& text, const TChessboard::TThreatMap& threats, bool bSeparator);
// The same text in every language.
TUserText ThreatText(const TChessboard::TThreatMap& threats, bool bSeparator);
// " (12.98 sec.)"
std::string ElapsedTimeText(uint64_t milliseconds);
// How a run ended: with its whole answer, or short of it by the user's stop,
// the solving time limit or an error.
enum class TRunEnd { Complete, Stopped, TimeLimit, Error };
// The text of a run that ended short of its answer: how it ended, how far it
// had come (whole per cent of its progress, below 100) and the moves found
// so far, never called solutions: "Stopped at 44 %: found so far Bd1-b3,
// Bd1-h5", "Stopped at 44 %: nothing found".
std::string UnfinishedRunText(TRunEnd end, float percent, const std::string& foundMoves);
// " (unproven)": after an answer taken from the solved-problems database
// without a search.
std::string UnprovenStoredAnswerText();
// The log modes of the program log's result line.
int LogModeOf(const TProblem& problem);
// A result from the solved-problems database: the key moves with the date
// of the stored record (and its build when not ours) and the extra text, as
// status text and in the program log.
void LogEngineResult(const std::vector<TMove>& moves, const TSolvedProblemInfo& info, const TUserText& extra,
                     bool bStopped, const TChessboard& root, int logMode);

// A problem that is no longer shown has finished: its key moves (the
// figures taken from the position's parent, else the start position), each
// with its length where lengths holds one, and the mark of lengths left open.
void ShowCompletionMessage(const TProblem& problem, const std::vector<TMove>& moves, const TChessboard* position,
                           const TKeyLengths& lengths = {});
// A problem that is no longer shown ended with the error.
void ShowThreadError(const TProblem& problem, const std::string& text);
// "An error occurred" with the text, for the problem shown.
void ShowEngineError(const std::string& text);
// An analysis thread (Black's defence, mate from the shown position) ended
// with the error: the status text cleared, the problem no longer running,
// and the error shown for the problem shown, else with the problem's id.
void ReportAnalysisThreadError(const TProblem& problem, const std::string& text);
