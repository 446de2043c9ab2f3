// Threads with no first move left help the white nodes of the first moves
// still searched: the shared list a helped node hands out, which nodes may
// be helped, and runs with the helping on and off.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "search/threads/helping/helped_nodes.h"
#include "search/threads/level_spawner.h"
#include "search/threads/pass_problem_support.h"
#include "support/positions.h"
#include "support/public_problems.h"
#include "support/scoped_setting.h"

namespace {

std::vector<uint8_t> TakeAll(TSharedMoveList& list) {
  std::vector<uint8_t> taken;
  for (uint8_t index; (index = list.TakeNextMoveIndex()) < list.m_nCount;) taken.push_back(index);
  return taken;
}

// A move a taker gave back comes before the untaken ones; once the handing
// out stops, neither comes, and a move given back later is dropped.
TEST(HelpedMoveList, GivenBackMovesComeFirstUntilTheHandingOutStops) {
  TSharedMoveList list;
  list.m_nCount = 4;
  EXPECT_EQ(list.TakeNextMoveIndex(), 0);
  EXPECT_EQ(list.TakeNextMoveIndex(), 1);
  list.GiveBack(0);
  EXPECT_EQ(TakeAll(list), (std::vector<uint8_t>{0, 2, 3}));
  EXPECT_FALSE(list.HasMovesLeft());
  list.GiveBack(3);
  EXPECT_TRUE(list.HasMovesLeft());
  list.StopHandingOut();
  EXPECT_FALSE(list.HasMovesLeft());
  list.GiveBack(2);
  EXPECT_TRUE(TakeAll(list).empty());
}

// A thread waiting for a node to help wakes for a change made after its last
// look at the first moves, also for one made before its wait began: a first
// move's end or the run's stop is never missed. A missed one would keep the
// wait for its whole length, which is far beyond the bound asserted.
TEST(HelpedNodes, AWaitEndsAtAChangeAfterTheLastLook) {
  constexpr uint32_t LONG_WAIT_MS = 600'000;
  constexpr auto WOKEN_WITHIN = std::chrono::seconds(60);
  THelpedNodes nodes;
  nodes.Open();
  const auto start = std::chrono::steady_clock::now();
  uint64_t seen = nodes.Changes();
  nodes.WakeIdle();
  nodes.WaitForWork(seen, LONG_WAIT_MS);
  seen = nodes.Changes();
  std::thread waker([&nodes] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    nodes.WakeIdle();
  });
  nodes.WaitForWork(seen, LONG_WAIT_MS);
  waker.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, WOKEN_WITHIN);
  EXPECT_NE(nodes.Changes(), seen);
  nodes.Close();
}

// A helper's copy starts outside every probe and quick deepening, as the
// node's thread was when it published the node: the starts that the
// thread's last ones left in its state are boards of the thread's own stack,
// which it goes on writing while the helper reads its copy.
TEST(HelpedNodes, AHelpersCopyKeepsNoBoardOfTheNodesThread) {
  const TOwnedChessboard owner = FENPosition("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 5);
  TSearchData& ownerData = *owner->m_pSearchData;
  ownerData.m_pProbeStart = &ownerData.m_pPlyStack[3];
  ownerData.m_pQuickDeepeningStart = &ownerData.m_pPlyStack[3];
  THelpedNode node(*owner, [](TChessboard&, THelpedNode&) { return THelpFindings{}; });
  node.Moves().m_nCount = 1;
  THelpedNodes nodes;
  nodes.Open();
  nodes.Publish(node);
  TOwnedChessboard helper;
  ASSERT_EQ(nodes.Join(*helper, 1, nullptr), &node);
  EXPECT_EQ(helper->m_pSearchData->m_pProbeStart, nullptr);
  EXPECT_EQ(helper->m_pSearchData->m_pQuickDeepeningStart, nullptr);
  nodes.Leave(node, *helper->m_pSearchData, THelpFindings{});
  nodes.Withdraw(node, false);
  nodes.Close();
}

// Which nodes may be helped: from seven plies left up to the refutations
// of the first moves and the black nodes below them, at any length, below
// the last level's split, and only in the exact pass outside the nested
// searches.
TEST(HelpedNodeRule, HelpsTheDeepNodesOfTheExactPassBelowTheRoot) {
  struct TCase {
    const char* m_sName;
    void (*m_pfnChange)(THelpFacts&);
    bool m_bHelped;
  };
  const TCase cases[] = {
      {"the refutation of a mate in five", [](THelpFacts&) {}, true},
      {"six plies left", [](THelpFacts& f) { f.m_nMoves = 6; }, false},
      {"the refutation of a mate in eight", [](THelpFacts& f) { f.m_nMoves = 13, f.m_nRootMoves = 15; }, true},
      {"the root", [](THelpFacts& f) { f.m_nMoves = f.m_nRootMoves = 9; }, false},
      {"the black node of a first move", [](THelpFacts& f) { f.m_nMoves = 8; }, true},
      {"a black node above the last level", [](THelpFacts& f) { f.m_nMoves = 8, f.m_nLevels = 2; }, false},
      {"a node of the last level", [](THelpFacts& f) { f.m_nLevels = 2; }, true},
      {"above the last level", [](THelpFacts& f) { f.m_nMoves = 13, f.m_nRootMoves = 15, f.m_nLevels = 3; }, false},
      {"an early pass", [](THelpFacts& f) { f.m_bExactPass = false; }, false},
      {"a nested search", [](THelpFacts& f) { f.m_bNestedSearch = true; }, false},
      {"under a scheduler", [](THelpFacts& f) { f.m_bUnderScheduler = true; }, false},
      {"a line with a gap", [](THelpFacts& f) { f.m_bLineInStack = false; }, false},
  };
  for (const TCase& c : cases) {
    THelpFacts facts{.m_nMoves = 7, .m_nRootMoves = 9};
    c.m_pfnChange(facts);
    EXPECT_EQ(MayBeHelped(facts), c.m_bHelped) << c.m_sName;
  }
}

struct THelpCase {
  const char* m_sId;
  bool m_bHelping;
};

class HelpedRun : public ::testing::TestWithParam<THelpCase> {};

// The keys are the listed ones with the helping on or off; on, the threads
// left without a first move do help, off they never do. Whether a thread is
// left without a first move while another still searches a deep node is the
// scheduler's: on a loaded machine of few cores a run may help nobody, and
// is tried again.
TEST_P(HelpedRun, FindsTheListedKeys) {
  constexpr int RUNS = 3;
  const THelpCase& run = GetParam();
  TScopedSetting helping(g_bHelpRunningFirstMoves, run.m_bHelping);
  for (const TPublicProblem& entry : LoadPublicProblems()) {
    if (entry.m_sId != run.m_sId) continue;
    uint64_t helps = 0;
    for (int attempt = 0; attempt < (run.m_bHelping ? RUNS : 1) && helps == 0; ++attempt) {
      TPassProblem problem(entry.m_sFEN, uint16_t(2 * entry.m_nMoves - 1), 6);
      EXPECT_EQ(problem.SolveAllKeys(), std::set<std::string>(entry.m_Keys.begin(), entry.m_Keys.end()));
      helps = problem.Root().m_HelpedNodes.HelpsGiven();
    }
    if (run.m_bHelping)
      EXPECT_GT(helps, 0u);
    else
      EXPECT_EQ(helps, 0u);
    return;
  }
  FAIL() << "no public problem " << run.m_sId;
}

INSTANTIATE_TEST_SUITE_P(Public, HelpedRun,
                         ::testing::Values(THelpCase{"sy-blum1-176", true}, THelpCase{"mt-0173", true},
                                           THelpCase{"cp-54", true}, THelpCase{"sy-canad-title", true},
                                           THelpCase{"mt-0295", true},
                                           THelpCase{"mt-0173", false}),
                         [](const auto& info) {
                           return AsTestName(std::string(info.param.m_sId) + (info.param.m_bHelping ? "" : "_off"));
                         });

}  // namespace
