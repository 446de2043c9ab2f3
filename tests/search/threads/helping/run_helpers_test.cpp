// The threads that help the root preparation before the pass threads start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "platform/scoped_value.h"
#include "search/threads/helping/run_helpers.h"
#include "search/threads/pass_problem_support.h"
#include "support/positions.h"

namespace {

struct TPrepared {
  std::vector<std::string> moves;  // in the order prepared, each with its marks
  uint8_t keys = 0;
  uint64_t helps = 0;
};

TPrepared Prepare(const char* fen, uint16_t plies, int threads) {
  TPassProblem problem(fen, plies, threads);
  TMultithreadedRootChessboard& root = problem.Root();
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = root.GenerateRootMoves(moves);
  TPrepared prepared;
  {
    const TScopedValue spread(root.m_pSearchData->m_nPreparationThreads, uint8_t(threads));
    const TPreparationHelpers helpers(root, threads);
    count = root.PrepareRootMoveList(count, moves, prepared.keys);
  }
  for (uint8_t i = 0; i < count; ++i)
    prepared.moves.push_back(MoveText(moves[i]) + "/" + std::to_string(moves[i].m_Promotion) + "/" +
                             std::to_string(moves[i].m_Priority));
  prepared.helps = root.m_HelpedNodes.HelpsGiven();
  return prepared;
}

// A preparation whose first-move scores cost a deep search under one reply
// (after f6-f7, the 7-ply search after ...Rc2xh2 is most of it) is helped,
// and orders the first moves and proves the keys as the driver's thread
// does alone.
TEST(PreparationHelpers, HelpTheDeepSubSearchesAndOrderTheMovesAsOneThread) {
  const char* fen = "8/K2N2N1/pp1p1P1p/4P1b1/1QP1pk2/1nr2PR1/2r4P/3q1BB1 w - - 0 1";
  const TPrepared alone = Prepare(fen, 9, 1);
  EXPECT_EQ(alone.helps, 0u);
  for (const int threads : {2, 8}) {
    const TPrepared helped = Prepare(fen, 9, threads);
    EXPECT_EQ(helped.moves, alone.moves) << threads;
    EXPECT_EQ(helped.keys, alone.keys) << threads;
    EXPECT_GT(helped.helps, 0u) << threads;
  }
}

}  // namespace
