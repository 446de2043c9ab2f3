#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "board/record/search_data.h"
#include "search/solve_support.h"
#include "support/positions.h"
#include "support/public_problems.h"

namespace {

// The first move mates in n moves by the single-thread search: Black is
// checkmated, or every legal reply is met by a mate in n - 1 moves.
bool IsKeyBySingleThreadSearch(TChessboard& root, TMove move, uint16_t n) {
  TChessboard& child = CopyToChildSlot(root);
  if (child.MakeWhiteMove(move) != MM_MADE) return false;
  TMove replies[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(child, replies);
  bool bReplied = false;
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& reply = CopyToChildSlot(child);
    const uint8_t made = reply.MakeBlackMove(replies[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE || n == 1 || !reply.FindForcedMateSingleThreaded(uint16_t(n - 1))) return false;
    bReplied = true;
  }
  return bReplied || child.m_BlackKingChecker != CHECKER_NONE;
}

class SingleThreadForcedMateOnPublicProblem : public ::testing::TestWithParam<TPublicProblem> {};

// White tries only its forced-mate candidates while every black reply is
// searched: each first move the search proves is a key, and a mate proved at
// the root comes with a key proved move by move (the root's candidates are
// among the moves tried one by one).
TEST_P(SingleThreadForcedMateOnPublicProblem, SameAnswerAtTheRootAndForEveryFirstMove) {
  const TPublicProblem& entry = GetParam();
  const uint16_t n = uint16_t(entry.m_nMoves);
  TSearchProblem problem(entry.m_sFEN, uint16_t(2 * n - 1));
  const bool bRootMate = problem.Root().FindForcedMateSingleThreaded(n);
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateWhiteMoveList(problem.Root(), moves);
  std::set<std::string> keys;
  for (uint8_t i = 0; i < count; ++i)
    if (IsKeyBySingleThreadSearch(problem.Root(), moves[i], n)) keys.insert(MoveText(moves[i]));
  const std::set<std::string> listed = AsSet(entry.m_Keys);
  EXPECT_TRUE(std::includes(listed.begin(), listed.end(), keys.begin(), keys.end()));
  if (bRootMate) {
    EXPECT_FALSE(keys.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(UpToMateInThree, SingleThreadForcedMateOnPublicProblem,
                         ::testing::ValuesIn(LoadPublicProblems(3)),
                         [](const auto& info) { return AsTestName(info.param.m_sId); });

}  // namespace
