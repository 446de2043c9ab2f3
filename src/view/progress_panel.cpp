/*
 * Keeps the snapshot that the progress panel draws and feeds it from the search threads' reports.
 * A report passes the checks of problem, observed thread and throttle in turn, then replaces the
 * snapshot and asks the host for a redraw; the window takes copies of it. Hover, preview and
 * thread numbers point into the same data, so they share the lock g_csStatusText. The search data
 * behind the shown line has a lock of its own, taken after the first one. The text and colour
 * functions below work on their arguments alone, and the solving clock is a separate map with its
 * own mutex.
 */
#include "view/progress_panel.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "app/host.h"
#include "app/settings.h"
#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "heuristics/heuristics_text.h"
#include "platform/system.h"
#include "problems/problem.h"
#include "search/threads/worker_ids.h"
#include "view/board_geometry.h"
#include "view/shown_state.h"

namespace {
// A selection of the observed thread shows its next report at once: the
// last shown one lies this far back.
constexpr uint64_t OBSERVED_THREAD_REPORT_DUE_MS = 3600;

// Under g_csStatusText, as the status text it stands beside.
TProgressPanel g_ProgressPanel;
// Also under g_csStatusText, as Accept changes it with each report it lets start a new interval.
TReportThrottle g_Throttle;
// The reporting threads by the key of their ply stack, numbered in the order
// they first reported.
std::map<const void*, int16_t> g_mapReportingThreads;
// Null selects the system clock. The pointer is borrowed, so a clock set here must live until it
// is replaced.
std::atomic<const TClock*> g_pPanelClock{nullptr};

const TClock& PanelClock() {
  const TClock* clock = g_pPanelClock.load();
  return clock ? *clock : SystemClock();
}

// The temporary register's estimated bytes: 96 bytes an element, and the
// table kept at most 73% full.
constexpr double REGISTER_BYTES_PER_ELEMENT = 96 * 1.36986301369863;

bool IsStoppedForAll(const TProblem& problem) {
  return problem.GetSolvingState() == TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL};
}

// The hover, under g_csStatusText like the line it points into.
TProgressPanelLayout g_PanelLayout;
// An index into g_ProgressPanel.m_vLine, or -1. The line can shrink or be cleared while the index
// stays, so it needs a bounds check before use.
int16_t g_nHoveredMove = -1;
// A copy of the hovered move's squares, kept apart from the line so that a new line can be
// compared with what the board shows.
TFigureCode g_aPreviewSquares[64] = {};
bool g_bHeuristicsListShown = false;
std::optional<TPanelLine> g_PanelMenuLine;

bool IsPreviewOf(const TCurrentLineEntry& entry) {
  return std::equal(std::begin(entry.m_aSquares), std::end(entry.m_aSquares), std::begin(g_aPreviewSquares));
}

// Takes the move's position as the preview; true when it differs from the
// one shown.
bool TakePreviewOf(const TCurrentLineEntry& entry) {
  if (IsPreviewOf(entry)) return false;
  std::copy(std::begin(entry.m_aSquares), std::end(entry.m_aSquares), std::begin(g_aPreviewSquares));
  return true;
}

// The hovered move, when the panel shows the line it belongs to.
const TCurrentLineEntry* HoveredEntry() {
  // In status mode the line is not on view, so a remembered index counts for nothing until
  // progress is shown again.
  if (g_nHoveredMove < 0 || GetStatusPanel().m_bStatusMode) return nullptr;
  const std::vector<TCurrentLineEntry>& line = g_ProgressPanel.m_vLine;
  return size_t(g_nHoveredMove) < line.size() ? &line[size_t(g_nHoveredMove)] : nullptr;
}

// A new line: the hovered move takes its new position, a move beyond the
// line's end is no longer hovered. True when the board must show another
// position.
bool FollowHoverIntoNewLine() {
  if (g_nHoveredMove < 0) return false;
  const std::vector<TCurrentLineEntry>& line = g_ProgressPanel.m_vLine;
  if (size_t(g_nHoveredMove) >= line.size()) {
    g_nHoveredMove = -1;
    return true;
  }
  return TakePreviewOf(line[size_t(g_nHoveredMove)]);
}

// Real numbers start at 1, so a thread without a number matches no observed thread.
constexpr int16_t NO_THREAD_NUMBER = 0;

// The number the panel gives the reporting thread. With several
// multithreading levels the threads of the deepest level are numbered by
// their worker ids from that level's first one, so a number stays with its
// place in the tree (a key that another worker took over is numbered anew),
// and the threads above them have none; with one level the threads are
// numbered in the order they first report. Only a report below the root
// numbers a thread.
int16_t ThreadNumber(const void* key, const TChessboard& position) {
  const bool bBelowRoot = position.m_pParent != nullptr;
  auto found = g_mapReportingThreads.find(key);
  const TProblem& problem = *position.m_pProblem;
  const TSearchData* searchData = position.m_pSearchData;
  if (problem.m_nMultithreadingLevels >= 2 && searchData) {
    const int32_t base = DeepestLevelFirstWorkerId(problem, searchData->m_nRootWorkers);
    const int32_t id = searchData->m_shWorkerId;
    // With a first id of 5, worker 7 gets number 3. Ids below the base belong to higher levels,
    // and the upper limit keeps the number within int16_t.
    if (bBelowRoot && id >= base && id - base + 1 <= INT16_MAX) {
      const int16_t number = int16_t(id - base + 1);
      // A stack now used by another worker would keep the old worker's number, so the entry is
      // dropped and made again.
      if (found != g_mapReportingThreads.end() && found->second != number) {
        g_mapReportingThreads.erase(found);
        found = g_mapReportingThreads.end();
      }
      if (found == g_mapReportingThreads.end()) found = g_mapReportingThreads.emplace(key, number).first;
    }
  } else if (bBelowRoot && found == g_mapReportingThreads.end()) {
    found = g_mapReportingThreads.emplace(key, int16_t(g_mapReportingThreads.size() + 1)).first;
  }
  // A report from the root gets the number that its key was given earlier, if there is one.
  return found == g_mapReportingThreads.end() ? NO_THREAD_NUMBER : found->second;
}

}  // namespace

// Drops a report that comes too soon after the last shown one, unless a thread is observed or
// nothing was shown yet. A root report that gets through does not restart the interval, so it
// cannot hold back the next report from below the root; the very first report starts it in either
// case.
bool TReportThrottle::Accept(uint64_t nowMs, TReport report) {
  if (!report.bObservedThread && m_bAny && nowMs - m_nLastShownMs < PANEL_REPORT_INTERVAL_MS) return false;
  if (report.bBelowRoot || !m_bAny) {
    m_nLastShownMs = nowMs;
    m_bAny = true;
  }
  return true;
}

// Returns a copy taken under the lock, so the caller can draw while reports go on. Mode and status
// text come from the status panel at this moment, not from the last report.
TProgressPanel GetProgressPanel() {
  std::lock_guard lock(g_csStatusText);
  TProgressPanel panel = g_ProgressPanel;
  const TStatusPanel status = GetStatusPanel();
  panel.m_bStatusMode = status.m_bStatusMode;
  panel.m_sStatusText = status.m_sText;
  return panel;
}

void SetProgressPanelClock(const TClock* clock) { g_pPanelClock = clock; }

// Forgets the numbering and the interval, so that the next reports are numbered afresh and the
// first of them is shown at once. The observed thread goes back to -1, which stands for all
// threads.
void ResetProgressPanelReports() {
  std::lock_guard lock(g_csStatusText);
  g_Throttle = {};
  g_mapReportingThreads.clear();
  ShownState().m_nObservedThread = -1;
  ShownState().m_nObservedWorkerId = -1;
}

// Gives -1 while all threads are shown, and also after a thread was selected but has not reported
// yet. It takes no lock.
int16_t ObservedWorkerId() {
  const TShownState& state = ShownState();
  return state.m_nObservedThread == -1 ? int16_t(-1) : state.m_nObservedWorkerId.Load();
}

// The worker behind the number is not known until that thread reports, so its id is cleared here
// and filled in by OnCurrentLine. Line and hover go too, as they belong to the previous choice.
void ObserveThread(int16_t thread) {
  std::lock_guard lock(g_csStatusText);
  ShownState().m_nObservedThread = thread;
  ShownState().m_nObservedWorkerId = -1;
  // An observed thread passes the throttle anyway; the earlier time matters on the return to -1,
  // where reports are held back again.
  g_Throttle.m_nLastShownMs = PanelClock().NowMs() - OBSERVED_THREAD_REPORT_DUE_MS;
  g_ProgressPanel.m_vLine.clear();
  g_nHoveredMove = -1;
}

// Multiplies the threads of the levels, scales the product to the pass threads still running and
// adds the pool's threads. With 4 threads on each of 2 levels the product is 16; if 3 pass threads
// still run, 16 / 4 * 3 = 12 remain.
int ObservableThreadCount(const TObservableThreads& threads) {
  const int perLevel = std::max(1, threads.m_nThreadsPerLevel);
  const int factor = threads.m_bTwoWorkersOnDeeperLevels ? 2 : perLevel;
  int64_t count = perLevel;
  // Stops once the count exceeds INT16_MAX, so many levels cannot overflow it; the final clamp
  // then cuts it to the range of a thread number.
  for (int level = 1; level < threads.m_nLevels && count <= INT16_MAX; ++level) count *= factor;
  if (threads.m_nLevels > 1 && perLevel > 1 && threads.m_nRunningPassThreads > 0)
    count = count / factor * threads.m_nRunningPassThreads;
  const int logical = threads.m_nLogicalProcessors;
  // With 8 logical processors and a highest id of 14 this adds 14 - 4 - 8 + 1 = 3, one for each id
  // from 12 up.
  if (threads.m_nHighestPoolId > 0) count += threads.m_nHighestPoolId - logical / 2 - logical + 1;
  return int(std::clamp<int64_t>(count, 1, INT16_MAX));
}

TObservableThreads ObservableThreadsOf(TProblem& problem) {
  // Without several threads at the root the running count is passed as 0, which leaves the product
  // unscaled.
  const bool bPassThreads = problem.m_nThreads > 1 && problem.GetMultithreadedRoot();
  const int running = int(problem.m_nThreads) - int(problem.m_nFinishedPassWorkers.load());
  return {.m_nThreadsPerLevel = problem.m_nRootThreads,
          .m_nLevels = std::max<int>(1, problem.m_nMultithreadingLevels),
          .m_bTwoWorkersOnDeeperLevels = problem.m_bTwoWorkersOnDeeperLevels != 0,
          .m_nRunningPassThreads = bPassThreads ? std::max(0, running) : 0,
          .m_nHighestPoolId = problem.m_WorkerIdPool.Highest(),
          .m_nLogicalProcessors = int(GetProcessorCount(/*logical=*/true, /*useCache=*/true))};
}

// Steps through a ring of -1 and 1 to count. With a count of 3, up gives 1, 2, 3, -1 and down
// gives 3, 2, 1, -1. The count must be at least 1, which ObservableThreadCount ensures.
int16_t NextObservedThread(int16_t current, int count, bool bUp) {
  if (bUp) {
    if (current == -1) return 1;
    return current < count ? int16_t(current + 1) : int16_t(-1);
  }
  if (current == -1) return int16_t(count);
  return current == 1 ? int16_t(-1) : int16_t(current - 1);
}

// The hover index stays: with an empty line HoveredEntry finds nothing, and the next line decides
// whether the index still fits.
void ClearProgressPanelLine() {
  std::lock_guard lock(g_csStatusText);
  g_ProgressPanel.m_vLine.clear();
}

// Called with a position for a report, or with null to forget the number of the given ply stack.
// The whole update runs under one lock, so a reader sees either the old snapshot or the new one.
void OnCurrentLine(TChessboard* position, const char*, const TChessboard* plyStack) {
  std::lock_guard lock(g_csStatusText);
  if (!position) {
    g_mapReportingThreads.erase(plyStack);
    return;
  }
  TProblem* problem = position->m_pProblem;
  // Reports of a problem that is no longer the current one, or is stopped for all, must not
  // overwrite the panel.
  if (!problem || problem != g_pCurrentProblem.load() || IsStoppedForAll(*problem)) return;
  const TSearchData* searchData = position->m_pSearchData;
  // The key must be the same in each report of a thread, so the stack recorded in the search data
  // goes before the one passed in.
  const void* key = searchData ? static_cast<const void*>(searchData->m_pPlyStack) : plyStack;
  // Done before the observed-thread and throttle checks, so a thread gets its number even if its
  // report is not shown.
  const int16_t number = ThreadNumber(key, *position);
  const int16_t observed = ShownState().m_nObservedThread.Load();
  if (observed != -1) {
    // Leaves before the throttle is asked, so the other threads do not change its time.
    if (number != observed) return;
    ShownState().m_nObservedWorkerId = searchData ? int16_t(searchData->m_shWorkerId) : int16_t(0);
  }
  const TReportThrottle::TReport report{.bObservedThread = observed != -1, .bBelowRoot = position->m_pParent != nullptr};
  if (!g_Throttle.Accept(PanelClock().NowMs(), report)) return;

  TProgressPanel& panel = g_ProgressPanel;
  panel.m_nProblemId = problem->GetId();
  panel.m_sProgressText = GetFoundSoFarTextOf(problem->GetId());
  panel.m_nHeuristics = position->BuildCurrentLineEntries();
  // A line that yields no heuristics falls back to those of the position itself.
  if (panel.m_nHeuristics == 0) panel.m_nHeuristics = position->m_SpecialHeuristics;
  panel.m_vHeuristicItems.clear();
  // The settings that colour the items. Without search data the values for partial verification
  // stand in, with no edge pass and no second cycle.
  const TPanelHeuristicsChoice choice =
      searchData ? TPanelHeuristicsChoice{searchData->m_chVerifyHeuristics,
                                          searchData->m_chVerifyHeuristics == VERIFY_HEURISTICS_PARTIALLY &&
                                              searchData->m_bFFMPreliminary != 0,
                                          searchData->m_bFFMCycleTwice != 0}
                 : TPanelHeuristicsChoice{.m_chVerifyHeuristics = VERIFY_HEURISTICS_PARTIALLY,
                                          .m_bPreliminaryEdgePass = false,
                                          .m_bCycleTwice = false};
  for (const uint32_t bit : CollectSpecialHeuristicBits(panel.m_nHeuristics))
    panel.m_vHeuristicItems.push_back({FormatSpecialHeuristicItem(TSpecialHeuristics(bit), *position),
                                       PanelHeuristicColour(panel.m_nHeuristics, bit, choice)});
  // A copy: the panel's line stays as it is when the shared vector is filled again.
  panel.m_vLine = g_vecCurrentLineEntries;
  panel.m_nPass = position->m_nPass;
  panel.m_nPassLetter = searchData ? searchData->m_nRelaxationStep : 0;
  // True only when safe mode is set and g_bQuickMode has the same value, so safe mode alone does
  // not bring up the note.
  panel.m_bSafeModeShown = problem->m_bSafeMode != 0 && problem->m_bSafeMode == g_bQuickMode.load();
  panel.m_nRegisterCount = problem->m_tempRegister.GetCount();
  panel.m_fPercent = problem->m_fProgressPercent.load();
  panel.m_nCounter = problem->m_nAnalysedPositions.load();
  panel.m_bDefenceAnalysis = problem->m_bAuxiliaryAnalysis != 0;
  // Zero levels leave the thread text empty.
  panel.m_sThreadsText = problem->m_nMultithreadingLevels == 0
                             ? std::string()
                             : PanelThreadsText({.m_nThreadsPerLevel = problem->m_nThreads,
                                                 .m_nEndedPassThreads = problem->m_nFinishedPassWorkers.load(),
                                                 .m_nLevels = problem->m_nMultithreadingLevels});
  // Needed before the hover is followed and drawn: in status mode the hovered move would not
  // count.
  LeaveStatusMode();
  if (searchData) {
    // Taken inside g_csStatusText, the same order as in HoveredPlyMoveList. The opposite order in
    // one place could deadlock the two.
    std::lock_guard source(g_mtxDisplayedSearchData);
    g_pDisplayedSearchData = const_cast<TSearchData*>(searchData);
  }
  // Must follow the assignment of the new line, as it compares the preview with that line's
  // squares.
  const bool bPreviewChanged = FollowHoverIntoNewLine();
  // A changed preview alters the board, so the panel's area alone would not do. The whole window
  // is also redrawn while exactly one thread is numbered.
  CurrentHost().Redraw(bPreviewChanged || g_mapReportingThreads.size() == 1 ? TRedrawArea::Window
                                                                            : TRedrawArea::ProgressPanel);
}

// Stores the rectangles that OnProgressPanelHover tests the mouse against; the move rectangles
// must stand in the order of the line's moves.
void PublishProgressPanelLayout(TProgressPanelLayout layout) {
  std::lock_guard lock(g_csStatusText);
  g_PanelLayout = std::move(layout);
}

// Returns true when the hovered move, the heuristics list or the preview changed, so the caller
// can skip a redraw otherwise. Outside the panel both hovers end; over the pass text the list is
// shown; elsewhere a move is looked for.
bool OnProgressPanelHover(int x, int y) {
  std::lock_guard lock(g_csStatusText);
  const int16_t wasHovered = g_nHoveredMove;
  const bool bListWasShown = g_bHeuristicsListShown;
  if (!RectContainsPoint(g_PanelLayout.m_rcPanel, x, y)) {
    g_nHoveredMove = -1;
    g_bHeuristicsListShown = false;
    return bListWasShown || wasHovered != -1;
  }
  const bool bProgress = !GetStatusPanel().m_bStatusMode;
  if (RectContainsPoint(g_PanelLayout.m_rcPassText, x, y)) {
    g_nHoveredMove = -1;
    // The list needs progress on view and at least one heuristic, else there would be nothing to
    // show.
    g_bHeuristicsListShown = bProgress && g_ProgressPanel.m_nHeuristics != 0;
    return g_bHeuristicsListShown != bListWasShown || wasHovered != -1;
  }
  g_bHeuristicsListShown = false;
  g_nHoveredMove = -1;
  const std::vector<TCurrentLineEntry>& line = g_ProgressPanel.m_vLine;
  // The layout may be of an earlier, longer or shorter line, so only indices present in both are
  // tried.
  const size_t moves = bProgress ? std::min(line.size(), g_PanelLayout.m_vMoves.size()) : 0;
  for (size_t i = 0; i < moves && g_nHoveredMove < 0; ++i)
    if (RectContainsPoint(g_PanelLayout.m_vMoves[i], x, y)) g_nHoveredMove = int16_t(i);
  // The preview is replaced only for a hovered move; off the moves it keeps its last squares, and
  // the index -1 makes them unused.
  const bool bPreviewChanged = g_nHoveredMove >= 0 && TakePreviewOf(line[size_t(g_nHoveredMove)]);
  return g_nHoveredMove != wasHovered || bListWasShown || bPreviewChanged;
}

// With no hovered move the result is the default preview, without squares from an earlier hover.
TMovePreview HoveredMovePreview() {
  std::lock_guard lock(g_csStatusText);
  TMovePreview preview;
  if (!HoveredEntry()) return preview;
  preview.m_nIndex = g_nHoveredMove;
  std::copy(std::begin(g_aPreviewSquares), std::end(g_aPreviewSquares), std::begin(preview.m_aSquares));
  return preview;
}

bool IsHeuristicsListShown() {
  std::lock_guard lock(g_csStatusText);
  return g_bHeuristicsListShown && !GetStatusPanel().m_bStatusMode;
}

// Copies what a menu or tooltip needs, so the result stays usable after the line is replaced.
std::optional<TPanelLine> HoveredPanelLine() {
  std::lock_guard lock(g_csStatusText);
  const TCurrentLineEntry* entry = HoveredEntry();
  if (!entry) return std::nullopt;
  TPanelLine line{.m_shWorkerId = entry->m_shWorkerId, .m_nPliesLeft = entry->m_nPliesLeft, .m_nDepth = entry->m_nDepth};
  line.m_Preview.m_nIndex = g_nHoveredMove;
  std::copy(std::begin(g_aPreviewSquares), std::end(g_aPreviewSquares), std::begin(line.m_Preview.m_aSquares));
  return line;
}

// Finds the ply by its plies left in the displayed search data and copies its moves under both
// locks, so the caller holds no pointer into a search stack. Without a hovered move, search data
// or move list it returns nothing.
std::optional<TPlyMoveList> HoveredPlyMoveList() {
  // The lists lie on the stacks of the search's threads: read only while
  // the search runs.
  if (!IsCurrentProblemRunning()) return std::nullopt;
  std::lock_guard lock(g_csStatusText);
  const TCurrentLineEntry* entry = HoveredEntry();
  if (!entry) return std::nullopt;
  std::lock_guard source(g_mtxDisplayedSearchData);
  if (!g_pDisplayedSearchData) return std::nullopt;
  TCurrentLinePly ply;
  GetCurrentLineEntry(*g_pDisplayedSearchData, entry->m_nPliesLeft, ply);
  if (!ply.m_pMoveList) return std::nullopt;
  TPlyMoveList list{.m_nMovesDone = uint8_t(ply.m_nMoveIndex), .m_nSearchedIndex = uint8_t(ply.m_nMoveIndex2)};
  // The cap bounds the copy whatever count is read there.
  list.m_vMoves.assign(ply.m_pMoveList, ply.m_pMoveList + std::min<size_t>(ply.m_nMoveCount, PLY_MOVE_LIST_LIMIT));
  return list;
}

// With 2 moves done and index 4 searched, rows 0 and 1 are Done, 2 to 4 Between and later ones
// Ahead. With 4 done and index 4 searched, row 4 is Searched.
TPlyMoveState PlyMoveState(int row, const TPlyMoveList& list) {
  const int searched = list.m_nSearchedIndex;
  // An index beyond the copied list falls back to 0, so rows after the first that are not done
  // count as Ahead.
  const int last = size_t(searched) < list.m_vMoves.size() ? searched : 0;
  if (row < list.m_nMovesDone) return TPlyMoveState::Done;
  if (row > last) return TPlyMoveState::Ahead;
  return list.m_nMovesDone < searched ? TPlyMoveState::Between : TPlyMoveState::Searched;
}

// The menu works on this stored line, so moving the mouse or a new report does not change what it
// was opened for.
void RememberPanelMenuLine(std::optional<TPanelLine> line) {
  std::lock_guard lock(g_csStatusText);
  g_PanelMenuLine = std::move(line);
}

std::optional<TPanelLine> PanelMenuLine() {
  std::lock_guard lock(g_csStatusText);
  return g_PanelMenuLine;
}

// The first move is excluded, and so are White's moves, at odd depths, within the scheduler's
// reach. With 2 scheduler levels depths 3 and 5 are refused, while 4 and 7 are allowed.
bool MayReorderPanelLine(const TPanelLine& line, uint8_t schedulerLevels) {
  if (line.m_nDepth == 1) return false;
  const bool bWhiteMove = line.m_nDepth % 2 == 1;
  return !(schedulerLevels > 0 && bWhiteMove && line.m_nDepth <= 2 * schedulerLevels + 1);
}

uint32_t PanelHeuristicColour(uint32_t word, uint32_t bit, const TPanelHeuristicsChoice& choice) {
  constexpr uint32_t BLUE = 0x0000FF, ORANGE_RED = 0xFF4500, LIGHT_GREY = 0xC8C8C8, LIGHT_BLUE = 0xC8C8FF;
  // Without a forced-mate search in the word the verification settings do not matter, and the
  // forced-mate bit itself is not subject to them either.
  if (!(word & SH_FINDFORCEDMATE) || bit == SH_FINDFORCEDMATE) {
    if (bit == SH_FINDFORCEDMATE && choice.m_bPreliminaryEdgePass) return ORANGE_RED;
    return BLUE;
  }
  // The preliminary edge pass goes before the verification mode: it marks the edge heuristic and
  // leaves the rest blue.
  if (choice.m_bPreliminaryEdgePass) return bit == SH_KEEPKINGWITHINEXTEDGE ? ORANGE_RED : BLUE;
  if (choice.m_chVerifyHeuristics == VERIFY_HEURISTICS_NO) return LIGHT_GREY;
  // Partial verification pales the colour only while the cycle runs once; with a second cycle the
  // bits are blue.
  if (choice.m_chVerifyHeuristics == VERIFY_HEURISTICS_PARTIALLY && !choice.m_bCycleTwice) return LIGHT_BLUE;
  return BLUE;
}

// A letter index of 1 gives b, as in "Pass 1b", and 0 gives no letter. From EXACT_PASS on the
// letter is left out even if an index is set.
std::string PanelPassText(uint8_t pass, uint8_t letterIndex, uint32_t heuristics, bool bSafeModeShown) {
  std::string text = "Pass " + std::to_string(pass);
  if (pass < EXACT_PASS && letterIndex != 0) text += char('a' + letterIndex);
  if (heuristics != 0) {
    // Room for the longest case: eight hex digits with the text around them and the end mark take
    // 15 characters.
    char word[24];
    std::snprintf(word, sizeof word, " SH(%xh)", heuristics);
    text += word;
  }
  text += ' ';
  if (bSafeModeShown) text += "Safe mode ON ";
  return text;
}

std::string PanelRegisterText(uint64_t elements, uint64_t hits) {
  // About 131.5 bytes an element, 96 / 0.73, so a million elements count as some 131.5 million
  // bytes. The product is formed in double and then cut to whole bytes.
  std::string text = "TR=" + FormatMemorySize(uint64_t(double(elements) * REGISTER_BYTES_PER_ELEMENT));
  if (hits != 0) text += "(" + std::to_string(hits) + "bhits)";
  return text;
}

// With 8 threads, 1 of them ended, and 2 levels the text is " Thrds=7*8"; only the first number
// drops as threads end. Two busy pool threads add "+2".
std::string PanelThreadsText(const TPanelThreads& threads) {
  std::string levels;
  // The root worker count replaces the thread count on deeper levels only if it is positive and
  // smaller.
  const bool bRootBetween = threads.m_nRootWorkersPerLevel > 0 && threads.m_nRootWorkersPerLevel < threads.m_nThreadsPerLevel;
  for (int level = 1; level < threads.m_nLevels; ++level)
    levels += "*" + std::to_string(bRootBetween ? threads.m_nRootWorkersPerLevel : threads.m_nThreadsPerLevel);
  std::string text = " Thrds=" + std::to_string(threads.m_nThreadsPerLevel - threads.m_nEndedPassThreads) + levels;
  if (threads.m_nBusyPoolThreads != 0) text += "+" + std::to_string(threads.m_nBusyPoolThreads);
  return text;
}

// A negative time gives an empty text, which suits the -1 of SolvingClockSeconds. 59 gives "0:59",
// and 3725 gives "1:02:05".
std::string SolvingClockText(int64_t seconds) {
  if (seconds < 0) return {};
  char text[32];
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
  else
    std::snprintf(text, sizeof text, "%d:%02d", int(seconds / 60), int(seconds % 60));
  return text;
}

// A negative lower bound means there is none to show. Length 5 with bound 3 in the second phase at
// 12.5 percent ends in " Searching for #5 (b) (of at least #3) : 12.50%".
std::string ProgressCaptionText(uint64_t registerElements, uint64_t globalRegisterBytes, uint16_t mateLength,
                                double percent, bool bSecondPhase, int16_t lowerBound) {
  std::string text = PanelRegisterText(registerElements, 0);
  if (globalRegisterBytes != 0) text += " GR=" + FormatMemorySize(globalRegisterBytes);
  const char* phase = bSecondPhase ? " (b)" : "";
  char search[96];
  if (lowerBound < 0)
    std::snprintf(search, sizeof search, " Searching for #%d%s: %0.2f%%", mateLength, phase, percent);
  else
    std::snprintf(search, sizeof search, " Searching for #%d%s (of at least #%d) : %0.2f%%", mateLength, phase,
                  int(lowerBound), percent);
  return text + search;
}

namespace {
// Apart from the panel's lock, so a clock tick does not wait for a report being taken over.
std::mutex g_csSolvingClock;
std::map<int32_t, int64_t> g_mapSolvingSeconds;  // under g_csSolvingClock
}  // namespace

// Creates the entry if needed, so from here on the problem's time reads 0 and no longer -1.
void ResetSolvingClockSeconds(int32_t problemId) {
  std::lock_guard lock(g_csSolvingClock);
  g_mapSolvingSeconds[problemId] = 0;
}

// A problem that was not reset starts from 0 at its first tick and so reads 1.
void TickSolvingClock(int32_t problemId) {
  std::lock_guard lock(g_csSolvingClock);
  ++g_mapSolvingSeconds[problemId];
}

// Looks the problem up without creating an entry, so asking does not start a clock; an unknown
// problem gives -1.
int64_t SolvingClockSeconds(int32_t problemId) {
  std::lock_guard lock(g_csSolvingClock);
  auto it = g_mapSolvingSeconds.find(problemId);
  return it == g_mapSolvingSeconds.end() ? -1 : it->second;
}
