/*
 * The texts, colours and small rules behind the progress panel are called directly with plain
 * values, without a window. The report throttle keeps its state in an object of the test, while
 * the solving clock keeps its seconds outside, by problem number, and must be reset before it is
 * ticked. The last two tests cover which threads can be observed and how the icon steps through
 * them.
 */
#include "view/progress_panel.h"

#include <gtest/gtest.h>

TEST(ProgressPanel, PassTextShowsTheLetterBelowPassTwoOnly) {
  // The letter counts from a = 0, so 2 gives c, but 0 itself shows no letter. A heuristics word of
  // 0 leaves out the SH part, and each text ends in a blank so that more can follow it.
  EXPECT_EQ(PanelPassText(1, 2, 0x240, false), "Pass 1c SH(240h) ");
  EXPECT_EQ(PanelPassText(2, 1, 0, false), "Pass 2 ");
  EXPECT_EQ(PanelPassText(1, 0, 0, true), "Pass 1 Safe mode ON ");
}

TEST(ProgressPanel, RegisterMemoryIsEstimatedFromItsElements) {
  // The size depends on the element count and not on the hits; the hits appear in brackets only
  // when there are some.
  EXPECT_EQ(PanelRegisterText(1000000, 0), "TR=125MB");
  EXPECT_EQ(PanelRegisterText(0, 42), "TR=0MB(42bhits)");
}

TEST(ProgressPanel, ThreadsTextNamesEachLevel) {
  // One of the 4 pass threads has ended and the workers per level are 3, so no 4 is left in the
  // text. Busy pool threads form no level and are added with a plus.
  EXPECT_EQ(PanelThreadsText({.m_nThreadsPerLevel = 4, .m_nEndedPassThreads = 1, .m_nLevels = 3, .m_nRootWorkersPerLevel = 3}),
            " Thrds=3*3*3");
  EXPECT_EQ(PanelThreadsText({.m_nThreadsPerLevel = 4, .m_nLevels = 2}), " Thrds=4*4");
  EXPECT_EQ(PanelThreadsText({.m_nThreadsPerLevel = 8, .m_nLevels = 1, .m_nBusyPoolThreads = 2}), " Thrds=8+2");
}

TEST(ProgressPanel, ReportsWithinHalfASecondAreIgnoredUnlessObserved) {
  TReportThrottle throttle;
  const TReportThrottle::TReport other{.bBelowRoot = true};
  EXPECT_TRUE(throttle.Accept(1000, other));
  EXPECT_FALSE(throttle.Accept(1499, other));
  // An observed thread's report passes at once and also restarts the interval: 1998 is only 499 ms
  // after 1499 and is refused, though it is 998 ms after the first report; 1999 makes the full
  // 500.
  EXPECT_TRUE(throttle.Accept(1499, {.bObservedThread = true, .bBelowRoot = true}));
  EXPECT_FALSE(throttle.Accept(1998, other));
  EXPECT_TRUE(throttle.Accept(1999, other));
}

TEST(ProgressPanel, ClockShowsHoursFromTheFirstHour) {
  EXPECT_EQ(SolvingClockText(0), "0:00");
  EXPECT_EQ(SolvingClockText(3599), "59:59");
  EXPECT_EQ(SolvingClockText(3600), "1:00:00");
  // A negative time means no clock, the -1 that SolvingClockSeconds gives for a problem never
  // reset, and so it shows nothing instead of 0:00.
  EXPECT_EQ(SolvingClockText(-1), "");
}

TEST(ProgressPanel, SolvingClockCountsPerProblem) {
  // The reset is what starts a problem's clock at 0. Number 8 must stay without one for the last
  // check, as a problem reset but not yet ticked would read 0.
  ResetSolvingClockSeconds(7);
  TickSolvingClock(7);
  TickSolvingClock(7);
  EXPECT_EQ(SolvingClockSeconds(7), 2);
  EXPECT_EQ(SolvingClockSeconds(8), -1);
}

TEST(ProgressPanel, GeneratorCaption) {
  EXPECT_EQ(ProgressCaptionText(0, 0, 12, 37.5, false, -1), "TR=0MB Searching for #12: 37.50%");
  EXPECT_EQ(ProgressCaptionText(0, 0, 12, 37.5, true, -1), "TR=0MB Searching for #12 (b): 37.50%");
  // 3 shifted by 20 bits is 3 MB in bytes. At 0 the GR part is left out, while TR is shown even
  // then, and a last argument of -1 leaves out the "of at least" part.
  EXPECT_EQ(ProgressCaptionText(0, 3ull << 20, 12, 10, false, 9),
            "TR=0MB GR=3MB Searching for #12 (of at least #9) : 10.00%");
}

TEST(ProgressPanel, HeuristicsListColoursFollowTheForcedMateChoices) {
  constexpr uint32_t BLUE = 0x0000FF, ORANGE_RED = 0xFF4500, LIGHT_GREY = 0xC8C8C8, LIGHT_BLUE = 0xC8C8FF;
  constexpr uint32_t FFM = SH_FINDFORCEDMATE, EDGE = SH_KEEPKINGWITHINEXTEDGE, OTHER = 0x1;
  const TPanelHeuristicsChoice edgePass{VERIFY_HEURISTICS_PARTIALLY, true, false};
  const TPanelHeuristicsChoice partially{VERIFY_HEURISTICS_PARTIALLY, false, false};
  const TPanelHeuristicsChoice twice{VERIFY_HEURISTICS_PARTIALLY, false, true};
  const TPanelHeuristicsChoice none{VERIFY_HEURISTICS_NO, false, false};
  // With the edge pass both special bits turn orange red, but only if both are set: EDGE without
  // FFM stays blue. Under partial verification FFM is blue and the other bits light blue, unless
  // the choice is the one named twice, which makes them blue. Without verification the others are
  // light grey.
  struct TCase {
    uint32_t m_nWord, m_nBit;
    TPanelHeuristicsChoice m_Choice;
    uint32_t m_nRgb;
  } cases[] = {
      {FFM | EDGE | OTHER, FFM, edgePass, ORANGE_RED}, {FFM | EDGE | OTHER, EDGE, edgePass, ORANGE_RED},
      {FFM | EDGE | OTHER, OTHER, edgePass, BLUE},     {FFM | OTHER, FFM, partially, BLUE},
      {FFM | OTHER, OTHER, partially, LIGHT_BLUE},     {FFM | OTHER, OTHER, twice, BLUE},
      {FFM | OTHER, OTHER, none, LIGHT_GREY},          {EDGE | OTHER, EDGE, edgePass, BLUE},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(PanelHeuristicColour(c.m_nWord, c.m_nBit, c.m_Choice), c.m_nRgb) << std::hex << c.m_nWord << " " << c.m_nBit;
}

// The peek icon steps through the threads the run has: the threads per level
// times a factor per further level, scaled to the pass threads still running,
// and the threads numbered from the pool past the fixed ranges.
TEST(ProgressPanelPeek, TheObservableThreadsOfARun) {
  // Worked through, 4 threads on 2 levels give 4 * 4 = 16, or 4 * 2 = 8 with two workers on the
  // deeper one. With 2 of the 4 pass threads still running, 16 * 2 / 4 = 8. The last case adds the
  // pool's 12, 13 and 14 to the 4 fixed threads, which makes 7.
  const struct {
    TObservableThreads m_Threads;
    int m_nCount;
  } cases[] = {
      {{.m_nThreadsPerLevel = 4}, 4},
      {{.m_nThreadsPerLevel = 4, .m_nLevels = 2}, 16},
      {{.m_nThreadsPerLevel = 4, .m_nLevels = 2, .m_bTwoWorkersOnDeeperLevels = true}, 8},
      {{.m_nThreadsPerLevel = 4, .m_nLevels = 2, .m_nRunningPassThreads = 2}, 8},  // two pass threads ended
      {{.m_nThreadsPerLevel = 2, .m_nLevels = 3}, 8},
      {{.m_nThreadsPerLevel = 1, .m_nLevels = 3, .m_nRunningPassThreads = 1}, 1},
      // 8 logical processors: the pool numbers from 12, and 12 to 14 are in use.
      {{.m_nThreadsPerLevel = 4, .m_nHighestPoolId = 14, .m_nLogicalProcessors = 8}, 7},
  };
  for (const auto& test : cases) EXPECT_EQ(ObservableThreadCount(test.m_Threads), test.m_nCount) << test.m_nCount;
}

TEST(ProgressPanelPeek, TheIconsHalvesStepUpAndDownThroughAll) {
  // Threads are numbered from 1, and -1 stands for all of them. It sits between the last and the
  // first, so with 3 threads a step up from 3 or down from 1 lands on -1 and never on 0.
  const struct {
    int16_t m_nFrom;
    bool m_bUp;
    int16_t m_nTo;
  } cases[] = {{-1, true, 1}, {1, true, 2}, {3, true, -1}, {-1, false, 3}, {3, false, 2}, {1, false, -1}};
  for (const auto& test : cases)
    EXPECT_EQ(NextObservedThread(test.m_nFrom, 3, test.m_bUp), test.m_nTo) << test.m_nFrom << (test.m_bUp ? " up" : " down");
}
