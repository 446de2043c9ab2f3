#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/host.h"
#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_control.h"
#include "problems/problem.h"
#include "search/threads/pass_problem_support.h"
#include "support/legal_moves.h"
#include "support/scoped_setting.h"

namespace {

class TControlHost : public TEngineHost {
 public:
  std::vector<std::string> m_vMessages;
  std::vector<int> m_vIconStates;
  int16_t m_shObservedWorker = -1;
  std::optional<TMove> m_AskedMove;

  TMessageAnswer MessageBox(const std::string& caption, const std::string& text, TMessageButtons,
                            TMessageAnswer defaultAnswer) override {
    m_vMessages.push_back(caption + ": " + text);
    return defaultAnswer;
  }
  void SetIconAnimation(int state) override { m_vIconStates.push_back(state); }
  int16_t ObservedWorkerId() override { return m_shObservedWorker; }
  std::optional<TMove> AskMove(const TChessboard&) override { return m_AskedMove; }
};

// The window shows the start position of a mate in 5.
class EngineControl : public testing::Test {
 protected:
  void SetUp() override {
    m_Problem.m_nId = 17;
    m_Problem.m_nPlies = 9;
    m_pPreviousHost = SetCurrentHost(&m_Host);
    g_pCurrentProblem = &m_Problem;
    g_pCurrentChessboard = m_Problem.GetStartChessboard();
  }
  void TearDown() override {
    g_EngineThreads.JoinAll();
    ClearRunningProblems();
    setProblemsBeingStoppedIds.clear();
    g_pCurrentProblem = nullptr;
    g_pCurrentChessboard = nullptr;
    g_pSolvingProblem = nullptr;
    SetStatusText("");  // the status line the runs wrote
    SetCurrentHost(m_pPreviousHost);
  }

  // A start sets the run's brute force for every later run that reads it.
  TScopedSetting<uint8_t, uint8_t> m_BruteForce{g_bBruteForce, BRUTE_FORCE_OFF};
  TProblem m_Problem;
  TControlHost m_Host;
  TEngineHost* m_pPreviousHost = nullptr;
};

// A search thread's stack for the plies of the stipulation rounded up to odd.
TEST(EngineThreadStack, EightKilobytesPerPlyOfTheOddStipulationAtLeastOneMebibyte) {
  EXPECT_EQ(EngineThreadStackBytes(1), 0x100000u);
  EXPECT_EQ(EngineThreadStackBytes(127), 0x100000u);
  EXPECT_EQ(EngineThreadStackBytes(599), 4907008u);
  EXPECT_EQ(EngineThreadStackBytes(600), 4907008u);
}

TEST_F(EngineControl, RunningSetsEnterMarkAndForget) {
  EXPECT_FALSE(IsCurrentProblemRunning());
  SetCurrentProblemRunning(true);
  SetProblemRunning(true, 4);
  EXPECT_TRUE(IsCurrentProblemRunning());
  EXPECT_EQ(CountRunningProblems(), 2u);
  EXPECT_EQ(bRunning, 1);
  EXPECT_FALSE(IsProblemBeingStopped(4));
  EXPECT_TRUE(IsProblemRunning(4, true));
  EXPECT_TRUE(IsProblemBeingStopped(4));
  EXPECT_FALSE(IsProblemRunning(5, true));
  EXPECT_FALSE(IsProblemBeingStopped(5)) << "only a running problem is marked";
  SetProblemRunning(false, 4);
  EXPECT_FALSE(IsProblemRunning(4, false));
  EXPECT_FALSE(IsProblemBeingStopped(4));
  EXPECT_EQ(bRunning, 0);
  EXPECT_TRUE(IsAnyProblemRunning());
}

TEST_F(EngineControl, RunningSetsServeReadersWhileTheyChange) {
  std::atomic<bool> bDone{false};
  std::vector<std::thread> readers;
  std::atomic<uint64_t> reads{0};
  for (int i = 0; i < 3; ++i)
    readers.emplace_back([&] {
      while (!bDone) {
        const size_t count = CountRunningProblems();
        EXPECT_LE(count, 1u);
        IsProblemRunning(100, false);
        ++reads;
      }
    });
  while (reads < 3) std::this_thread::yield();  // the readers are at work
  for (int i = 0; i < 2000; ++i) {
    SetProblemRunning(true, 100);
    IsProblemRunning(100, true);
    SetProblemRunning(false, 100);
  }
  bDone = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_FALSE(IsAnyProblemRunning());
  EXPECT_TRUE(setProblemsBeingStoppedIds.empty());
}

TEST_F(EngineControl, StartAtTheStartPositionRunsTheMainSolvingThread) {
  StartSolving(true, BRUTE_FORCE_HYBRID);
  ASSERT_EQ(g_EngineThreads.Count(), 1u);
  g_EngineThreads.JoinAll();
  EXPECT_EQ(g_pSolvingProblem.load(), nullptr) << "the run's end lets go of its problem";
  EXPECT_EQ(m_Problem.m_nRequestedSolveMode, SOLVE_ALL_SOLUTIONS);
  EXPECT_EQ(g_bBruteForce, BRUTE_FORCE_HYBRID);
  EXPECT_FALSE(IsCurrentProblemRunning()) << "the thread's end leaves the running set";
  EXPECT_TRUE(m_Host.m_vMessages.empty());
}

TEST_F(EngineControl, StartOnARunningProblemOnlyTellsOnAStoppingOneDoesNothing) {
  SetCurrentProblemRunning(true);
  StartSolving(false, BRUTE_FORCE_OFF);
  EXPECT_EQ(g_EngineThreads.Count(), 0u);
  ASSERT_EQ(m_Host.m_vMessages.size(), 1u);
  EXPECT_EQ(m_Host.m_vMessages[0], "Information: Search for solution of the current problem is pending");

  IsProblemRunning(m_Problem.GetId(), true);
  StartSolving(false, BRUTE_FORCE_OFF);
  EXPECT_EQ(g_EngineThreads.Count(), 0u);
  EXPECT_EQ(m_Host.m_vMessages.size(), 1u);
}

TEST_F(EngineControl, PauseOfOneThreadWithoutSelectionPausesAll) {
  SetCurrentProblemRunning(true);
  PauseSolving(true);
  EXPECT_EQ(m_Problem.GetSolvingState(), (TSolvingState{SOLVING_PAUSE, SOLVING_OWNER_ALL}));
  EXPECT_EQ(m_Host.m_vIconStates, std::vector<int>{ICON_ANIMATION_PAUSE});

  ResumeSolving();
  EXPECT_EQ(m_Problem.GetSolvingState().m_nState, SOLVING_RUN);
  EXPECT_EQ(m_Host.m_vIconStates, (std::vector<int>{ICON_ANIMATION_PAUSE, ICON_ANIMATION_RESUME}));

  m_Host.m_shObservedWorker = 3;
  PauseSolving(true);
  EXPECT_EQ(m_Problem.GetSolvingState(), (TSolvingState{SOLVING_PAUSE, 3}));
  EXPECT_EQ(m_Host.m_vIconStates.size(), 2u) << "one thread paused: the clock and icon go on";
}

TEST_F(EngineControl, StopOfAPausedProblemResumesTheIconFirstAndWaitsForTheThread) {
  SetCurrentProblemRunning(true);
  PauseSolving(false);
  m_Problem.m_bIdle = 0;
  std::thread engine([&] {
    while (m_Problem.GetSolvingState().m_nState != SOLVING_STOP) std::this_thread::yield();
    m_Problem.m_bIdle = 1;
  });
  StopSolving();
  engine.join();
  EXPECT_EQ(m_Problem.GetSolvingState(), (TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL}));
  EXPECT_EQ(m_Problem.m_bStopRequested, 1);
  EXPECT_EQ(m_Host.m_vIconStates.back(), ICON_ANIMATION_RESUME);
  EXPECT_FALSE(IsCurrentProblemRunning());
  EXPECT_TRUE(IsProblemBeingStopped(m_Problem.GetId())) << "until the engine thread's end";
  EXPECT_EQ(GetStatusText(), "Stop pending...");
}

// The search compares the level with its plies left: the whole stipulation
// of a mate in 5 is 9 plies, the root's; a search from a shown position
// counts its own plies as the stipulation.
TEST_F(EngineControl, RedirectAtTheWholeStipulationStoresItsPlies) {
  SetCurrentProblemRunning(true);
  m_Problem.m_nSearchPlies = 7;
  RedirectSolving(WHOLE_STIPULATION_LEVEL, 2, REDIRECT_SWAP_WITH_NEXT, 3);
  EXPECT_EQ(m_Problem.m_shRedirectMoves, 7);
  m_Problem.m_nSearchPlies = 0;
  m_Problem.SetSolvingState(SOLVING_RUN, 0);
  RedirectSolving(WHOLE_STIPULATION_LEVEL, 2, REDIRECT_SWAP_WITH_NEXT, 3);
  EXPECT_EQ(m_Problem.GetSolvingState(), (TSolvingState{SOLVING_REDIRECT, 2}));
  EXPECT_EQ(m_Problem.m_shRedirectMoves, 9);
  EXPECT_EQ(m_Problem.m_nRedirectParam, REDIRECT_SWAP_WITH_NEXT);
  EXPECT_EQ(m_Problem.m_nRedirectAction, 3);
  EXPECT_EQ(m_Problem.m_nRedirectSavedState, SOLVING_RUN);
  EXPECT_EQ(m_Problem.m_shRedirectSavedOwner, 0);
}

TEST_F(EngineControl, RedirectToAChosenMoveOrNoneAtAll) {
  SetCurrentProblemRunning(true);
  RedirectSolving(3, SOLVING_OWNER_ALL, REDIRECT_GO_ON, 0);
  EXPECT_EQ(m_Problem.GetSolvingState().m_nState, SOLVING_RUN) << "no move chosen: nothing redirected";
  m_Host.m_AskedMove = TMove{12, 28, 0, 0};
  m_Problem.m_nSolveMode = SOLVE_ALL_SOLUTIONS;
  RedirectSolving(3, SOLVING_OWNER_ALL, REDIRECT_GO_ON, 0);
  EXPECT_EQ(m_Problem.GetSolvingState().m_nState, SOLVING_REDIRECT);
  EXPECT_TRUE(m_Problem.m_RedirectMove.load().IsSameMove(TMove{12, 28, 0, 0}));
  EXPECT_EQ(m_Problem.m_nRedirectAction, REDIRECT_TO_CHOSEN_MOVE);
  EXPECT_TRUE(m_Problem.m_solvedProblemsRegister.m_bTemporary) << "an incomplete run stores nothing";
}

// The first move searched asks for the redirect of the whole stipulation
// (the command that gives up the current root move) and then searches on:
// the node below the root gives the move up without a verdict, and the pass
// thread at the root serves the redirect and goes on with the run.
std::atomic<int> g_nRedirectingSearches{0};
std::atomic<int8_t> g_nRedirectedAnswer{RESULT_MATE};

int8_t RedirectThenSearch(TChessboard& afterMove) {
  TMove replies[MAX_SIDE_MOVES];
  if (LegalMoves(afterMove, false, replies) > 0 && g_nRedirectingSearches++ == 0) {
    RedirectSolving(WHOLE_STIPULATION_LEVEL, SOLVING_OWNER_ALL, REDIRECT_GO_ON, 1);
    const int8_t answer = afterMove.FindMateBlackNode<NODE_KIND_SOLVING, 0>();
    g_nRedirectedAnswer = answer;
    return answer;
  }
  return afterMove.FindMateBlackNode<NODE_KIND_SOLVING, 0>();
}

TEST_F(EngineControl, AWholeStipulationRedirectGivesUpTheFirstMoveUnderSearch) {
  g_nRedirectingSearches = 0;
  g_nRedirectedAnswer = RESULT_MATE;
  TPassProblem solving("3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1", 3, 1);  // mate in 2, key f8g7
  g_pCurrentProblem = &solving.Problem();
  SetCurrentProblemRunning(true);
  TMoveList keys;
  solving.Run(keys, {&SystemClock(), &RedirectThenSearch});
  EXPECT_EQ(solving.Problem().m_shRedirectMoves, 3);
  EXPECT_EQ(g_nRedirectedAnswer.load(), RESULT_NO_VERDICT) << "the node below the root gave its move up";
  EXPECT_EQ(solving.Problem().GetSolvingState().m_nState, SOLVING_RUN) << "the root served the redirect";
  EXPECT_TRUE(solving.Root().AreAllRootMovesDecided());
}

TEST_F(EngineControl, StopAllProblemsStopsEveryProblemAndForgetsTheRunningSet) {
  TProblemCollection problems;
  problems.emplace(1, std::make_unique<TProblem>());
  problems.emplace(2, std::make_unique<TProblem>());
  SetProblemRunning(true, 1);
  StopAllProblems(problems);
  for (const auto& [id, problem] : problems)
    EXPECT_EQ(problem->GetSolvingState(), (TSolvingState{SOLVING_STOP, SOLVING_OWNER_ALL}));
  EXPECT_FALSE(IsAnyProblemRunning());
}

// Of the problems in the running set, those that go on count: one the user
// stopped is winding down, one paused or one a new run took up again (its
// stop request cleared, or its state set running by a tool) goes on, and an
// id without a problem counts as it stands.
TEST_F(EngineControl, TheRunsGoingOnLeaveOutThoseStopped) {
  TProblemCollection problems;
  const auto add = [&problems](int32_t id, uint8_t bStopRequested, uint8_t state) {
    auto problem = std::make_unique<TProblem>();
    problem->m_bStopRequested = bStopRequested;
    problem->StoreSolvingStateLocked(state, SOLVING_OWNER_ALL);
    problems.emplace(id, std::move(problem));
    SetProblemRunning(true, id);
  };
  add(1, 1, SOLVING_STOP);   // stopped by the user
  add(2, 0, SOLVING_PAUSE);  // paused
  add(3, 0, SOLVING_STOP);   // started again, not yet searching
  add(4, 1, SOLVING_RUN);    // taken up by a tool after a stopped run
  SetProblemRunning(true, 5);  // not in the file
  EXPECT_EQ(CountRunsGoingOn(problems), 4u);
  SetProblemRunning(false, 2);
  EXPECT_EQ(CountRunsGoingOn(problems), 3u);
}

}  // namespace
