// Closing the window while the engine works: every engine thread is stopped
// and joined before the window goes, nothing is presented after the stop,
// and the program log says why the window went.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/program_log.h"
#include "board/chessboard.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_control.h"
#include "problems/problem.h"
#include "registers/temporary/register_map.h"
#include "support/positions.h"
#include "view/command_table.h"
#include "view/view_state.h"
#include "window/main_window.h"
#include "window/window_fixture.h"

namespace {

// A mate in 8 that one thread solves in seconds.
const char* const DEEP_PROBLEM =
    "UTF-8\n1 #8 AllSolutions THREADS 1\n{\n    Description: ol-chest-10\n    FEN: 7B/2p5/5p2/2P1kP2/4B3/4K3/8/8\n}\n";

struct TCloseCase {
  const char* m_sName;
  std::vector<const char*> m_vMoves;  // played before the start
  bool m_bRegression;
  const char* m_sLogLine;
};

const TCloseCase CLOSE_CASES[] = {
    {"MainSolvingThread", {}, false, "Main window closed (1 search(es) stopped)"},
    // After a first move that is no key each analysis has much to search.
    {"BlacksDefence", {"e3d2"}, false, "Main window closed (1 search(es) stopped)"},
    {"MateSearchFromTheShownPosition", {"e3d2", "c7c6"}, false, "Main window closed (1 search(es) stopped)"},
    {"RegressionTest", {}, true, "Main window closed (0 search(es) stopped, regression test stopped)"},
};

class CloseTest : public StartedWindowTest, public testing::WithParamInterface<TCloseCase> {
 protected:
  CloseTest() : StartedWindowTest("close") {}
  void SetUp() override {
    std::ofstream("deep.cp") << DEEP_PROBLEM;
    g_wsProgramLogPath = m_Folder.Path() / "rarovORO.log";
    Open("deep.cp");
  }
  void TearDown() override {
    // A thread may still show a position through the window's thread.
    WaitFor([] { return g_EngineThreads.JoinEnded() == 0; });
    g_EngineThreads.JoinAll();
    g_bWindowClosing = 0;
    g_bProgramClosing = false;
    g_bRegressionTestsPending = 0;
    ClearRunningProblems();
    setProblemsBeingStoppedIds.clear();
    g_pSolvingProblem = nullptr;
    g_wsProgramLogPath.clear();
  }
  // Plays the moves on the shown position, as the user's clicks would.
  static void Play(const std::vector<const char*>& moves) {
    for (const char* text : moves) {
      TChessboard& shown = *g_pCurrentChessboard.load();
      TChessboard& next = shown.CopyToNextPly();
      TMove move = MakeMove(text);
      const bool bPlayed = shown.m_nMoves % 2 ? next.MakeWhiteMove_Ctl(move) != MM_NOTMADE
                                              : next.MakeBlackMove_Ctl(move, false);
      ASSERT_TRUE(bPlayed) << text;
      SetCurrentChessboard(&next, false, true);
    }
  }
  std::string ProgramLog() const {
    std::ifstream file(m_Folder.Path() / "rarovORO.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
};

TEST_P(CloseTest, StopsAndJoinsEveryEngineThreadAndPresentsNothing) {
  const TCloseCase& test = GetParam();
  Play(test.m_vMoves);
  const TChessboard* before = g_pCurrentChessboard.load();
  const uint16_t movesBefore = before->m_nMoves;
  if (test.m_bRegression) {
    m_Prompts.m_Answers = {TMessageAnswer::No};  // no mirrored runs
    m_pWindow->OnCommand(Cmd::QuickRegressionTest);
    ASSERT_TRUE(WaitFor([] { return g_bRegressionsTestsProcPending != 0; }));
  } else {
    StartSolving(true, BRUTE_FORCE_OFF);  // all solutions: Black's defence analysed thoroughly
  }
  // The close comes while the analysis has just begun: wherever it stands,
  // it stops.
  ASSERT_TRUE(test.m_bRegression ? g_bRegressionsTestsProcPending != 0 : IsCurrentProblemRunning());
  const size_t shown = m_Prompts.m_vShown.size();
  m_Prompts.m_Answers = {TMessageAnswer::Yes};  // quit while the search runs
  EXPECT_TRUE(m_pWindow->close());
  EXPECT_FALSE(m_pWindow->isVisible());
  // Everything has ended and is joined when the close returns.
  EXPECT_EQ(g_EngineThreads.Count(), 0u);
  EXPECT_FALSE(m_pWindow->HoldsRegressionTestThread());
  EXPECT_EQ(g_bEngineThreadProcRunning, 0);
  EXPECT_EQ(EngineThreadProc_AuxMate_pending, 0);
  EXPECT_EQ(EngineThreadProc_BlackMoves_pending, 0);
  EXPECT_EQ(AnimateSolutionMove_pending, 0);
  EXPECT_EQ(g_bRegressionsTestsProcPending, 0);
  EXPECT_FALSE(IsAnyProblemRunning());
  // Nothing was presented after the stop, then or later: only the quit
  // question was asked, and no move was played.
  for (int i = 0; i < 30; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(m_Prompts.m_vShown.size(), shown + 1);
  EXPECT_NE(m_Prompts.m_vShown.back().m_sText.find("Are you sure you want to quit?"), std::string::npos);
  EXPECT_EQ(g_pCurrentChessboard.load(), test.m_vMoves.empty() ? CurrentProblem()->GetStartChessboard() : before);
  EXPECT_EQ(g_pCurrentChessboard.load()->m_nMoves, movesBefore);
  EXPECT_EQ(GetStatusText().find("sec.)"), std::string::npos) << GetStatusText();
  EXPECT_NE(ProgramLog().find(test.m_sLogLine), std::string::npos) << ProgramLog();
}

INSTANTIATE_TEST_SUITE_P(EveryEngineThread, CloseTest, testing::ValuesIn(CLOSE_CASES),
                         [](const testing::TestParamInfo<TCloseCase>& info) { return info.param.m_sName; });

}  // namespace
