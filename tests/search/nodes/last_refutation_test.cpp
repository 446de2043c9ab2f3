// A black node that takes Black's figures one at a time searches first the
// reply that last refuted in a node with as many plies left, where its
// figure still makes it (LastRefutationFirst); a remembered reply the figure
// on its square no longer makes is never played.
#include <gtest/gtest.h>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

// Black to move, White threatens Re8 mate: the pawns a6 and b6, the first
// figures from a1, are mated; g7-g6 makes a flight and refutes.
constexpr const char* REFUTED_LATE = "7k/6pp/pp6/8/8/8/8/4R1K1 b - - 0 1";
constexpr uint16_t PLIES = 2;

// The node's verdict and what it searched.
std::pair<int8_t, uint64_t> SearchNode(TChessboard& node) {
  const uint64_t before = node.m_pProblem->m_nAnalysedPositions;
  const int8_t result = node.FindMateBlackNode<NODE_KIND_SOLVING, 0>();
  return {result, node.m_pProblem->m_nAnalysedPositions - before};
}

}  // namespace

TEST(LastRefutationTest, TheReplyThatRefutedIsSearchedFirstNextTime) {
  for (const uint8_t bFirst : {uint8_t(0), uint8_t(1)}) {
    const TScopedSetting setting(g_bLastRefutationFirst, bFirst);
    TSearchProblem problem(REFUTED_LATE, PLIES);
    TChessboard& node = problem.Root();
    const auto [firstResult, firstCount] = SearchNode(node);
    ASSERT_EQ(firstResult, RESULT_NO_MATE);
    EXPECT_EQ(MoveText(node.m_pSearchData->m_aLastRefutations[PLIES]), "g7g6");
    const auto [againResult, againCount] = SearchNode(node);
    EXPECT_EQ(againResult, RESULT_NO_MATE);
    if (bFirst)
      EXPECT_LT(againCount, firstCount) << "only the refutation is searched";
    else
      EXPECT_EQ(againCount, firstCount) << "the figures from a1";
  }
}

// Every reply is mated: a6-a5 is Black's only move, and Rg8 mates. The
// remembered reply would refute if it were played, but the figure on its
// square no longer makes it. The node's verdict is the one without the
// remembered reply, and it searches the very same positions.
TEST(LastRefutationTest, StaleReplyIsNeverPlayed) {
  constexpr const char* ONLY_A5 = "7k/5K1p/p6P/8/8/8/8/6R1 b - - 0 1";
  struct Case {
    const char* what;
    const char* fen;
    const char* last;
  } cases[] = {
      {"the pawn moved on, its square is empty", ONLY_A5, "a7a5"},
      {"the pawn was taken, a white figure stands there", ONLY_A5, "h6h5"},
      {"the pawn is blocked", ONLY_A5, "h7h5"},
      {"the knight is pinned to its king", "7k/5K1p/p4n1P/8/3B4/8/8/6R1 b - - 0 1", "f6g4"},
  };
  for (const Case& c : cases) {
    TSearchProblem plain(c.fen, PLIES);
    const auto [plainResult, plainCount] = SearchNode(plain.Root());
    TSearchProblem stale(c.fen, PLIES);
    stale.Root().m_pSearchData->m_aLastRefutations[PLIES] = MakeMove(c.last);
    const auto [staleResult, staleCount] = SearchNode(stale.Root());
    EXPECT_EQ(plainResult, RESULT_MATE) << c.what;
    EXPECT_EQ(staleResult, RESULT_MATE) << c.what;
    EXPECT_EQ(staleCount, plainCount) << c.what;
  }
}
