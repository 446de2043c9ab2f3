#pragma once
// The progress and status panel below the board: what a running search
// publishes for it and the texts it shows. Search threads report through the
// current-line hook (OnCurrentLine), throttled to one report per 500 ms; the
// report is copied under the status lock and the window is asked to redraw
// the panel. The window paints from a copy (GetProgressPanel); no search
// thread ever paints.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "search/current_line.h"
#include "view/board_geometry.h"

class TChessboard;

// One entry of the list of special heuristics under the pass text, and its
// colour (0xRRGGBB).
struct TPanelHeuristic {
  std::string m_sText;
  uint32_t m_nRgb;
};
// The colour of a heuristic of the list: with the forced-mate heuristic in
// the word, the heuristics dialog's choices of the search tell how the
// others take part (only in its preliminary pass, not at all, or after a
// first cycle with all of them); every other list is blue.
struct TPanelHeuristicsChoice {
  int8_t m_chVerifyHeuristics;  // the VerifyHeuristics mode
  bool m_bPreliminaryEdgePass;  // "Partially + initial pass with edge heur."
  bool m_bCycleTwice;           // "run the whole FFM cycle twice"
};
uint32_t PanelHeuristicColour(uint32_t word, uint32_t bit, const TPanelHeuristicsChoice& choice);

// What the panel shows of the last accepted report.
struct TProgressPanel {
  bool m_bStatusMode = true;
  std::string m_sStatusText;
  std::string m_sProgressText;  // the problem's progress text
  uint8_t m_nPass = QUICK_PASS;
  uint8_t m_nPassLetter = 0;
  uint32_t m_nHeuristics = 0;
  // Each special heuristic of the word with its parameters, as the list
  // under the pass text names them.
  std::vector<TPanelHeuristic> m_vHeuristicItems;
  bool m_bSafeModeShown = false;
  uint32_t m_nRegisterCount = 0;
  uint64_t m_nRegisterHits = 0;
  std::string m_sThreadsText;  // " Thrds=..." or empty
  float m_fPercent = 0.0f;
  uint64_t m_nCounter = 0;
  bool m_bDefenceAnalysis = false;
  int32_t m_nProblemId = -1;
  std::vector<TCurrentLineEntry> m_vLine;
};

// A copy of the panel under the status lock; the status text and mode are
// the engine's (SetStatusText).
TProgressPanel GetProgressPanel();

// The current-line hook of the window, installed for every solve.
void OnCurrentLine(TChessboard* position, const char* note, const TChessboard* plyStack);
// The clock that throttles the reports; the system clock unless a test sets
// another (null puts the system clock back).
void SetProgressPanelClock(const TClock* clock);
// Forgets the reporting threads and the last report time (a new solve);
// every thread is observed again.
void ResetProgressPanelReports();
// Empties the current line the panel shows (a variant replayed on the board).
void ClearProgressPanelLine();
// The worker id of the observed thread as it last reported; -1 until it
// has, and while every thread is observed. A pause of one thread pauses it.
int16_t ObservedWorkerId();
// Observes the thread (-1 all): the line shown so far goes, and the next
// report of that thread shows at once.
void ObserveThread(int16_t thread);

// The threads the panel can observe one by one in the problem's run: the
// threads per level, times a factor per further level (2 with two workers
// on the deeper levels, else the threads per level), scaled to the pass
// threads still running, and the threads numbered past the fixed id ranges.
struct TObservableThreads {
  int m_nThreadsPerLevel = 1;
  int m_nLevels = 1;
  bool m_bTwoWorkersOnDeeperLevels = false;
  int m_nRunningPassThreads = 0;
  int32_t m_nHighestPoolId = -1;  // the largest id of the problem's pool in use, -1 none
  int m_nLogicalProcessors = 1;
};
int ObservableThreadCount(const TObservableThreads& threads);
TObservableThreads ObservableThreadsOf(TProblem& problem);
// The observed thread after a click on the peek icon: its upper half goes
// up, from "A" (-1) to 1 and from the last back to "A"; its lower half down.
int16_t NextObservedThread(int16_t current, int count, bool bUp);

// The hover of the panel. The pointer over a move of the current line shows
// the position after that move on the board (the preview) and is the move the
// panel's context menu and the preview commands work on; over the pass text
// it shows the names of the line's special heuristics. The paint pass
// publishes where it drew the pieces; the hover is matched against that.

// Where the last paint drew the panel, its pass text and each move of the
// current line (by index; moves that did not fit have no rectangle), in the
// view's pixels.
struct TProgressPanelLayout {
  TRect m_rcPanel{};
  TRect m_rcPassText{};
  std::vector<TRect> m_vMoves{};
};
void PublishProgressPanelLayout(TProgressPanelLayout layout);

// The move of the current line under the mouse and the position after it;
// index -1 when no move is hovered.
struct TMovePreview {
  int m_nIndex = -1;
  TFigureCode m_aSquares[64] = {};
  bool IsActive() const { return m_nIndex >= 0; }
};

// Follows the pointer (a point off the panel ends the hover); true when the
// hovered move, the preview or the heuristics list changed, so the window
// must be repainted.
bool OnProgressPanelHover(int x, int y);
// The hovered move; inactive when none is, and while the panel shows its
// status text.
TMovePreview HoveredMovePreview();
bool IsHeuristicsListShown();

// A move of the current line as its context menu works on it: the preview
// commands take its position, the redirect commands its thread (worker id)
// and the plies left before it, where the redirect acts.
struct TPanelLine {
  TMovePreview m_Preview{};
  int16_t m_shWorkerId = 0;
  uint16_t m_nPliesLeft = 0;  // of the position the move was played from
  uint16_t m_nDepth = 0;      // ply number from the root, 1 for the first move
};
// The hovered move of the current line, if any.
std::optional<TPanelLine> HoveredPanelLine();
// The moves of the hovered move's ply, as the list beside the board shows
// them while the search runs: read from the move-list source, the search
// data of the last report (g_pDisplayedSearchData, which the search keeps
// pointing at live data through ReplaceDisplayedSearchData). None when no
// move is hovered, the search has no list at that ply now, or it no longer
// runs.
struct TPlyMoveList {
  std::vector<TMove> m_vMoves{};
  uint8_t m_nMovesDone = 0;
  uint8_t m_nSearchedIndex = 0;  // the move being searched
};
constexpr size_t PLY_MOVE_LIST_LIMIT = 248;
std::optional<TPlyMoveList> HoveredPlyMoveList();
// How the list shows a drawn row: a move done, the move being searched, the
// moves between them, and the moves still ahead.
enum class TPlyMoveState : uint8_t { Done, Searched, Between, Ahead };
TPlyMoveState PlyMoveState(int row, const TPlyMoveList& list);

// The line the panel's context menu was opened on; none until it opens
// on a line.
void RememberPanelMenuLine(std::optional<TPanelLine> line);
std::optional<TPanelLine> PanelMenuLine();
// Whether the order of the line's moves may be changed (swapped with the
// next one, or the move put last): not for the first move of the line, nor
// for a White move in the levels the scheduler hands out.
bool MayReorderPanelLine(const TPanelLine& line, uint8_t schedulerLevels);

// Whether a report of the thread is shown, given the time of the last shown
// one: at most one per 500 ms, except the observed thread's. Updates the
// time when the report is taken.
struct TReportThrottle {
  // Who reports: the thread the panel observes, a position below the root.
  struct TReport {
    bool bObservedThread = false;
    bool bBelowRoot = false;
  };
  uint64_t m_nLastShownMs = 0;
  bool m_bAny = false;
  bool Accept(uint64_t nowMs, TReport report);
};
constexpr uint64_t PANEL_REPORT_INTERVAL_MS = 500;

// The texts of the panel.

// "Pass 1c SH(240h) ": the letter below pass 2 only, the heuristics word when
// not 0, then "Safe mode ON " when shown.
std::string PanelPassText(uint8_t pass, uint8_t letterIndex, uint32_t heuristics, bool bSafeModeShown);
// "TR=125MB": the estimated memory of a temporary register of that many
// elements, then "(N bhits)" for a non-zero hit counter.
std::string PanelRegisterText(uint64_t elements, uint64_t hits);
// " Thrds=3*3*3": threads per level less the ended pass threads, the busy
// pool threads after "+", then each further level's workers.
struct TPanelThreads {
  int m_nThreadsPerLevel = 1;
  int m_nEndedPassThreads = 0;
  int m_nLevels = 1;
  int m_nRootWorkersPerLevel = 0;
  int m_nBusyPoolThreads = 0;
};
std::string PanelThreadsText(const TPanelThreads& threads);
// "59:59", "1:00:00"; empty for a negative count.
std::string SolvingClockText(int64_t seconds);
// The caption of the precalculated-data generator: "TR=... Searching for
// #12: 37.50%", " (b)" after the length in its second phase, "(of at least
// #n) " with a lower bound.
std::string ProgressCaptionText(uint64_t registerElements, uint64_t globalRegisterBytes, uint16_t mateLength,
                                double percent, bool bSecondPhase, int16_t lowerBound);

// The solving clock of each problem, in seconds since its search started.
void ResetSolvingClockSeconds(int32_t problemId);
void TickSolvingClock(int32_t problemId);
int64_t SolvingClockSeconds(int32_t problemId);
