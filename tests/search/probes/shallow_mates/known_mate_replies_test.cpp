#include <gtest/gtest.h>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "registers/move_list.h"
#include "search/reference_solver_support.h"
#include "search/solve_support.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";

// The position with 3 plies left deep in a search of 11 plies.
TChessboard& Deep(TSearchProblem& problem) {
  TChessboard& root = problem.Root();
  root.m_nRootMoves = 11;
  return root;
}

TEST(KnownMates, MovesToKnownMatesOfAPositionTheRegisterKnowsAsMate) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  TSearchProblem problem(MATE_IN_TWO, 3);
  TChessboard& position = Deep(problem);
  TMove first;
  int count = -1;
  TMoveList list;
  position.FindMatingMovesFromTemporaryRegister(first, &list, count);
  EXPECT_EQ(count, 0);  // the register does not know the position yet
  EXPECT_TRUE(first.IsPass());

  problem.Problem().m_tempRegister.Insert(3, position, true);
  position.FindMatingMovesFromTemporaryRegister(first, &list, count);
  EXPECT_EQ(count, 1);
  std::vector<std::string> found;
  for (const TMove& move : list) found.push_back(MoveText(move));
  EXPECT_EQ(found, ReferenceKeys(position));
  EXPECT_EQ(MoveText(first), found.front());

  TMove move;
  position.FindMatingMoveFromRegisters(move, 0);
  EXPECT_EQ(MoveText(move), found.front());
  position.m_nRootMoves = 9;  // short problems ask no register
  position.FindMatingMoveFromRegisters(move, 0);
  EXPECT_TRUE(move.IsPass());
}

struct TRepliesCase {
  const char* m_sName;
  const char* m_sFEN;  // Black to move
  int8_t m_nAnswer;
};

const TRepliesCase REPLIES_CASES[] = {
    {"checkmated", "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 1},
    {"stalemated", "k7/8/1QK5/8/8/8/8/8 b - - 0 1", 0},
    {"every reply mated in one", "3k4/6K1/8/1B6/8/2Q5/8/8 b - - 0 1", 1},
    {"a reply left open", "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", -1},
};

TEST(KnownMates, BlackRepliesSettledByMateInOneOrLeftOpen) {
  for (const TRepliesCase& entry : REPLIES_CASES) {
    TSearchProblem problem(entry.m_sFEN, 2);
    EXPECT_EQ(problem.Root().AreAllBlackRepliesKnownMates(0), entry.m_nAnswer) << entry.m_sName;
  }
}

TEST(KnownMates, WhiteMoveWithKnownMateOnlyDeepInALongSearch) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  TSearchProblem problem(MATE_IN_TWO, 5);
  TChessboard& position = problem.Root();
  position.m_nRootMoves = 9;  // short problems ask nothing
  TMove move{1, 2, 3, 0};
  position.FindWhiteMoveWithKnownMate(move);
  EXPECT_TRUE(move.m_From == 0 && move.m_To == 0 && move.m_Promotion == 0);

  position.m_nRootMoves = 15;
  position.FindWhiteMoveWithKnownMate(move);
  ASSERT_FALSE(move.IsPass());
  // Every reply is mated within three plies: a first move of a mate in three.
  position.m_nRootMoves = 5;
  const std::vector<std::string> keys = ReferenceKeys(position);
  EXPECT_NE(std::find(keys.begin(), keys.end(), MoveText(move)), keys.end()) << MoveText(move);
}

TEST(KnownMates, NoWhiteMoveWithKnownMateWhereTheSquaresDoNotTellThePosition) {
  // White mates after either black pawn move; after d7-d5 White may also
  // take en passant, which the register's squares cannot tell.
  TSearchProblem problem("k7/3p4/1K6/4P3/8/8/8/7R b - - 0 1", 12);
  for (const auto& [reply, bFound] : {std::pair{"d7d6", true}, std::pair{"d7d5", false}}) {
    const TPlayed played = Play(problem.Root(), reply);
    ASSERT_EQ(played.m_nResult, MM_MADE);
    TMove move{};
    played.m_pChild->FindWhiteMoveWithKnownMate(move);
    EXPECT_EQ(!move.IsPass(), bFound) << reply;
  }
}

}  // namespace
