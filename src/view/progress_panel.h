#pragma once
// The progress and status panel below the board: what a running search
// publishes for it and the texts it shows. Search threads report through the
// current-line hook (OnCurrentLine), throttled to one report per 500 ms; the
// report is copied under the status lock and the window is asked to redraw
// the panel. The window paints from a copy (GetProgressPanel); no search
// thread ever paints.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "search/current_line.h"

class TChessboard;

// What the panel shows of the last accepted report.
struct TProgressPanel {
  bool m_bStatusMode = true;
  std::string m_sStatusText;
  std::string m_sProgressText;  // the problem's progress text
  uint8_t m_nPass = 0;
  uint8_t m_nPassLetter = 0;
  uint32_t m_nHeuristics = 0;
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
// Forgets the reporting threads and the last report time (a new solve).
void ResetProgressPanelReports();
// The thread the panel observes (1..n), -1 for all.
extern std::atomic<int16_t> g_nObservedThread;

// Whether a report of the thread is shown, given the time of the last shown
// one: at most one per 500 ms, except the observed thread's. Updates the
// time when the report is taken.
struct TReportThrottle {
  uint64_t m_nLastShownMs = 0;
  bool m_bAny = false;
  bool Accept(uint64_t nowMs, bool bObservedThread, bool bBelowRoot);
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
