// The progress panel following one thread of a run: the thread numbers it
// gives the reporting threads, the reports it takes while one is peeked,
// and the worker a pause of one thread addresses.

#include <gtest/gtest.h>

#include "board/chessboard.h"
#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"
#include "engine/status_texts.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "view/progress_panel.h"
#include "view/shown_problem_support.h"
#include "view/shown_state.h"

namespace {

class PanelPeekTest : public ShownProblemTest {
 protected:
  void SetUp() override {
    ShownProblemTest::SetUp();
    AddProblem(1);
    ShowFirstProblem();
    Play("e2e4");  // threads are numbered by reports below the root
    SetProgressPanelClock(&m_Clock);
    ResetProgressPanelReports();
  }
  void TearDown() override {
    ResetProgressPanelReports();
    SetProgressPanelClock(nullptr);
    ShownProblemTest::TearDown();
  }
  // A thread of the run searching the shown position, with its worker id.
  TOwnedChessboard Thread(int16_t workerId) {
    TChessboard& shown = *g_pCurrentChessboard.load();
    TOwnedChessboard thread(shown, *shown.m_pSearchData);
    thread->m_pSearchData->m_shWorkerId = workerId;
    return thread;
  }
  // Whether the panel took the thread's report: a report taken leaves the
  // status text for the progress.
  bool Shows(TOwnedChessboard& thread) {
    SetStatusText("");
    OnCurrentLine(thread.get(), nullptr, nullptr);
    return !GetProgressPanel().m_bStatusMode;
  }

  TManualClock m_Clock{10000};
};

// One level: the threads are numbered as they first report. A peeked
// thread's reports show at once, every other's not at all; its worker id is
// the one a pause of one thread stops. Back at "A" the next report shows at
// once, whoever sends it.
TEST_F(PanelPeekTest, APeekedThreadIsShownAloneAndAtOnce) {
  TOwnedChessboard first = Thread(0), second = Thread(1);
  OnCurrentLine(first.get(), nullptr, nullptr);
  m_Clock.AdvanceMs(PANEL_REPORT_INTERVAL_MS);
  OnCurrentLine(second.get(), nullptr, nullptr);
  EXPECT_EQ(ObservedWorkerId(), -1) << "every thread is observed";

  ObserveThread(2);
  EXPECT_FALSE(Shows(first));
  EXPECT_TRUE(Shows(second));
  EXPECT_TRUE(Shows(second)) << "within half a second, and again";
  EXPECT_EQ(ObservedWorkerId(), 1);

  ObserveThread(-1);
  EXPECT_EQ(ObservedWorkerId(), -1);
  EXPECT_TRUE(Shows(first)) << "the next report shows at once";
  EXPECT_FALSE(Shows(second)) << "the others wait their half second again";
}

// Two levels: the threads of the level below the pass threads are numbered
// by their worker ids from that level's first (the pass threads' count),
// the pass threads themselves have no number to peek at.
TEST_F(PanelPeekTest, WithLevelsTheDeepestLevelsWorkersKeepTheirPlaces) {
  Problem().m_nMultithreadingLevels = 2;
  TOwnedChessboard pass = Thread(1), early = Thread(2), late = Thread(5);
  for (TOwnedChessboard* thread : {&pass, &early, &late}) (*thread)->m_pSearchData->m_nRootWorkers = 2;
  ObserveThread(4);
  EXPECT_TRUE(Shows(late));
  EXPECT_EQ(ObservedWorkerId(), 5);
  EXPECT_FALSE(Shows(early));
  EXPECT_FALSE(Shows(pass));
  ObserveThread(1);
  EXPECT_TRUE(Shows(early));
  ResetProgressPanelReports();
  EXPECT_EQ(ShownState().m_nObservedThread, -1) << "a new run observes every thread";
  Problem().m_nMultithreadingLevels = 0;
}

}  // namespace
