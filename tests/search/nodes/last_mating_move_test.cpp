// A white node searches first the move that last mated in a node with as
// many plies left, where it generates that move (LastMatingMoveFirst); a
// remembered move its figures no longer make is never played.
#include <gtest/gtest.h>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

// Mate in two by Kg7 alone, the white king's the last figure's moves.
constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";

// The node's verdict without the register's help, and what it searched.
std::pair<int8_t, uint64_t> SearchNode(TChessboard& node) {
  const uint64_t before = node.m_pProblem->m_nAnalysedPositions;
  const int8_t result = node.FindMate<NODE_KIND_SOLVING, 0, 1>(false);
  return {result, node.m_pProblem->m_nAnalysedPositions - before};
}

}  // namespace

TEST(LastMatingMoveTest, TheMoveThatMatedIsSearchedFirstNextTime) {
  for (const uint8_t bFirst : {uint8_t(0), uint8_t(1)}) {
    const TScopedSetting setting(g_bLastMatingMoveFirst, bFirst);
    TSearchProblem problem(MATE_IN_TWO, 3);
    TChessboard& root = problem.Root();
    const auto [firstResult, firstCount] = SearchNode(root);
    ASSERT_EQ(firstResult, RESULT_MATE);
    EXPECT_EQ(MoveText(root.m_pSearchData->m_aLastMatingMoves[3]), "f8g7");
    const auto [againResult, againCount] = SearchNode(root);
    EXPECT_EQ(againResult, RESULT_MATE);
    if (bFirst)
      EXPECT_LT(againCount, firstCount) << "only the king's move is searched";
    else
      EXPECT_EQ(againCount, firstCount) << "the list's order";
  }
}

// The move that mated last would mate again in each position below if it
// were played, but its figure no longer makes it. The node's verdict is the
// one without the remembered move, and it searches the very same positions.
TEST(LastMatingMoveTest, StaleMoveIsNeverPlayed) {
  struct Case {
    const char* what;
    const char* fen;
    const char* last;
  } cases[] = {
      {"the rook moved, a pawn blocks its file", "6k1/5ppp/8/8/P7/8/R7/6K1 w - - 0 1", "a1a8"},
      {"the rook moved, a knight stands on its square", "6k1/5ppp/8/8/8/8/8/N5KR w - - 0 1", "a1a8"},
      {"the rook is pinned to its king", "6k1/5ppp/8/4b3/8/2R5/1K6/8 w - - 0 1", "c3c8"},
      {"the rook was taken, the taker checks", "6k1/5ppp/8/8/P7/8/R7/r5K1 w - - 0 1", "a1a8"},
  };
  for (const Case& c : cases) {
    TSearchProblem plain(c.fen, 3);
    const auto [plainResult, plainCount] = SearchNode(plain.Root());
    TSearchProblem stale(c.fen, 3);
    stale.Root().m_pSearchData->m_aLastMatingMoves[3] = MakeMove(c.last);
    const auto [staleResult, staleCount] = SearchNode(stale.Root());
    EXPECT_EQ(plainResult, RESULT_NO_MATE) << c.what;
    EXPECT_EQ(staleResult, RESULT_NO_MATE) << c.what;
    EXPECT_EQ(staleCount, plainCount) << c.what;
  }
}
