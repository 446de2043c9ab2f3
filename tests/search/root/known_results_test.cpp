/*
 * Checks how a position with Black to move is judged from mates seen at once and from results
 * stored earlier. The answer is 1 when every reply is known to be mated, 0 when Black is
 * stalemated or a reply is known to escape, and 255 when this knowledge does not decide.
 * StoreReplies plays the replies in child positions and enters their results in the problem's
 * temporary register. The tests then query the root they came from, so storing has to precede the
 * query.
 */
#include <gtest/gtest.h>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "registers/temporary/temporary_register.h"
#include "search/solve_support.h"
#include "support/scoped_setting.h"

namespace {

TEST(KnownResults, MatedStalematedAndMatesInOne) {
  struct TCase {
    const char* m_sName;
    const char* m_sFEN;  // Black to move after White's first move
    uint8_t m_nAnswer;
  };
  const TCase cases[] = {
      {"checkmated", "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 1},
      {"stalemated", "k7/8/1QK5/8/8/8/8/8 b - - 0 1", 0},
      {"every reply mated in one", "3k4/6K1/8/1B6/8/2Q5/8/8 b - - 0 1", 1},
      {"a reply nothing knows", "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 255},
  };
  for (const TCase& entry : cases) {
    TSearchProblem problem(entry.m_sFEN, 2);
    EXPECT_EQ(problem.Root().TestBlackRepliesByKnownResults(), entry.m_nAnswer) << entry.m_sName;
    // The yes-or-no form merges two answers: 0 and 255 both have to give false, so false alone
    // does not mean that a reply escapes.
    EXPECT_EQ(problem.Root().IsEveryBlackReplyKnownMated(), entry.m_nAnswer == 1) << entry.m_sName;
  }
}

// Black's five king moves after a first move, with ten plies left in a
// search of eleven: no reply is mated in one, so only the register decides.
constexpr const char* KING_MOVES_FEN = "4k3/8/8/8/8/8/8/R5K1 b - - 0 1";  // no castling right by squares

// Nothing leaves the reply out of the register, while Doubtful enters a no-mate together with the
// heuristics in force, which only some passes accept.
enum class TStored { Mate, NoMate, Doubtful, Nothing };

// Every legal reply stored in the register as a mate within its plies, but
// reply `other`, which gets the result given.
void StoreReplies(TSearchProblem& problem, size_t other = SIZE_MAX, TStored result = TStored::Nothing) {
  auto& reg = problem.Problem().m_tempRegister;
  reg.m_bStoreShortResults = true;
  TChessboard& position = problem.Root();
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(position, moves);
  size_t index = 0;
  for (uint8_t i = 0; i < count; ++i) {
    // A fresh copy of the position takes each reply, so no move has to be undone before the next
    // one.
    TChessboard& reply = CopyToChildSlot(position);
    // Moves that cannot be made are skipped before index advances, so `other` counts legal replies
    // only: 2 is the third legal one, whatever its place in the list.
    if (reply.MakeBlackMove(moves[i], false) != MM_MADE) continue;
    const TStored stored = index++ == other ? result : TStored::Mate;
    if (stored == TStored::Mate || stored == TStored::NoMate)
      reg.Insert(reply.m_nMoves, reply, stored == TStored::Mate);
    else if (stored == TStored::Doubtful)
      reg.InsertNoMateIntoSubregister(reply.m_nMoves, reply.m_Board, reply.m_SpecialHeuristics, reply.m_HeurParams);
  }
  // The king on e8 can go to d8, f8, d7, e7 and f7. A failure here leaves only this helper, and
  // the calling test runs on.
  ASSERT_EQ(index, 5u);
}

TEST(KnownResults, AllRepliesMatedInTheRegisterIsAKey) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  TSearchProblem problem(KING_MOVES_FEN, 10);
  problem.Root().m_nRootMoves = 11;
  StoreReplies(problem);
  EXPECT_EQ(problem.Root().TestBlackRepliesByKnownResults(), 1);
  EXPECT_TRUE(problem.Root().IsEveryBlackReplyKnownMated());
  // The stored mates stay in place; lowering the root depth from 11 to 9 is what turns the answer
  // from 1 to 255.
  problem.Root().m_nRootMoves = 9;  // short problems read no register
  EXPECT_EQ(problem.Root().TestBlackRepliesByKnownResults(), 255);
  EXPECT_FALSE(problem.Root().IsEveryBlackReplyKnownMated());
}

TEST(KnownResults, OneReplyDecidesTheTest) {
  struct TCase {
    const char* m_sName;
    TStored m_Stored;
    uint8_t m_nPassKind;
    uint8_t m_nAnswer;
  };
  const TCase cases[] = {
      {"one reply unknown", TStored::Nothing, 1, 255},
      {"one reply not mated", TStored::NoMate, 2, 0},
      {"doubtful no-mate under the heuristics", TStored::Doubtful, 1, 0},
      {"doubtful no-mate in the final pass", TStored::Doubtful, 2, 255},
  };
  for (const TCase& entry : cases) {
    TSearchProblem problem(KING_MOVES_FEN, 10, entry.m_nPassKind);
    problem.Root().m_nRootMoves = 11;
    // Four replies are stored as mates and the third legal one varies, so it alone decides. A
    // doubtful no-mate refutes in pass kind 1 but leaves the answer open in kind 2.
    StoreReplies(problem, 2, entry.m_Stored);
    EXPECT_EQ(problem.Root().TestBlackRepliesByKnownResults(), entry.m_nAnswer) << entry.m_sName;
    EXPECT_FALSE(problem.Root().IsEveryBlackReplyKnownMated()) << entry.m_sName;
  }
}

TEST(KnownResults, TheStoresAloneDecideWithoutAMateTest) {
  struct TCase {
    const char* m_sName;
    const char* m_sFEN;
    uint8_t m_nAnswer;
  };
  const TCase cases[] = {
      {"checkmated", "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 1},
      {"stalemated", "k7/8/1QK5/8/8/8/8/8 b - - 0 1", 0},
      {"mates in one are not searched", "3k4/6K1/8/1B6/8/2Q5/8/8 b - - 0 1", 255},
  };
  for (const TCase& entry : cases) {
    TSearchProblem problem(entry.m_sFEN, 2);
    // The third position answers 1 in the first test, where mates in one are tried; here the same
    // replies stay undecided.
    EXPECT_EQ(problem.Root().DoAllBlackMovesReachKnownMate(), entry.m_nAnswer) << entry.m_sName;
  }
  TSearchProblem stored(KING_MOVES_FEN, 10);
  stored.Root().m_nRootMoves = 11;
  StoreReplies(stored);
  EXPECT_EQ(stored.Root().DoAllBlackMovesReachKnownMate(), 1);
  TSearchProblem refuted(KING_MOVES_FEN, 10, 2);
  refuted.Root().m_nRootMoves = 11;
  StoreReplies(refuted, 2, TStored::NoMate);
  EXPECT_EQ(refuted.Root().DoAllBlackMovesReachKnownMate(), 0) << "one reply the register knows as no mate";
}

TEST(KnownResults, ShortRepliesAreReadOnlyInsideAProbeWithExtraMoves) {
  TSearchProblem problem(KING_MOVES_FEN, 2);
  problem.Root().m_nRootMoves = 11;
  StoreReplies(problem);
  EXPECT_EQ(problem.Root().TestBlackRepliesByKnownResults(), 255);
  TSearchData& data = *problem.Root().m_pSearchData;
  // Only these two fields change between the queries, so the same stored mates go from unread to
  // decisive.
  data.m_nProbeNesting = 1;
  data.m_shProbeExtraMoves = 2;
  EXPECT_EQ(problem.Root().TestBlackRepliesByKnownResults(), 1);
}

TEST(KnownResults, ToDepthTestsMatesOnlyBeyondTwoPlies) {
  TSearchProblem problem("3k4/6K1/8/1B6/8/2Q5/8/8 b - - 0 1", 4);
  TChessboard& position = problem.Root();
  // With four plies left, argument 2 leaves the mates in one untested and argument 0 finds them.
  // The open position below shows that 0 does not answer 1 by itself.
  EXPECT_EQ(position.TestBlackRepliesByKnownResultsToDepth(2), 255);
  EXPECT_EQ(position.TestBlackRepliesByKnownResultsToDepth(0), 1);
  TSearchProblem open("4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 4);
  EXPECT_EQ(open.Root().TestBlackRepliesByKnownResultsToDepth(0), 255);
}

}  // namespace
