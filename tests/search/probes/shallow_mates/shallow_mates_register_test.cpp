#include <gtest/gtest.h>

#include <atomic>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "registers/temporary/temporary_register.h"
#include "search/solve_support.h"
#include "support/scoped_setting.h"

namespace {

constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";
constexpr const char* NO_QUICK_MATE = "8/8/8/4k3/8/8/8/R5K1 w - - 0 1";

// A position with plies left, deep in a search of rootPlies plies.
class ShallowMatesWithRegister : public ::testing::Test {
 protected:
  TChessboard& At(TSearchProblem& problem, uint16_t plies, uint16_t rootPlies) {
    TChessboard& position = problem.Root();
    position.m_nMoves = plies;
    position.m_nRootMoves = rootPlies;
    return position;
  }
  static uint8_t Known(TSearchProblem& problem, uint16_t plies) {
    const TChessboard& position = problem.Root();
    return problem.Problem().m_tempRegister.Lookup(plies, position.m_Board, position.m_SpecialHeuristics,
                                                   position.m_HeurParams);
  }
  static void Record(TSearchProblem& problem, uint16_t plies, bool bMate) {
    problem.Problem().m_tempRegister.Insert(plies, problem.Root(), bMate);
  }
};

TEST_F(ShallowMatesWithRegister, ThreePlyTestStoresItsAnswerUnder3PliesOnlyInLongSearches) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  TSearchProblem deep(MATE_IN_TWO, 3), near(MATE_IN_TWO, 3), none(NO_QUICK_MATE, 3);
  EXPECT_TRUE(At(deep, 3, 11).HasMateWithinThreePlies());
  EXPECT_EQ(Known(deep, 3), REGISTER_MATE);
  EXPECT_TRUE(At(near, 3, 9).HasMateWithinThreePlies());
  EXPECT_EQ(Known(near, 3), REGISTER_UNKNOWN);
  EXPECT_FALSE(At(none, 3, 11).HasMateWithinThreePlies());
  EXPECT_EQ(Known(none, 3), REGISTER_NO_MATE);
}

TEST_F(ShallowMatesWithRegister, ThreePlyTestTrustsARecordAndStoresNothingWhileStopping) {
  TSearchProblem recorded(MATE_IN_TWO, 3);
  Record(recorded, 3, false);  // a record contradicting the position shows that it was read
  EXPECT_FALSE(At(recorded, 3, 11).HasMateWithinThreePlies());

  TSearchProblem stopping(MATE_IN_TWO, 3);
  stopping.Problem().StopAllSolving();
  EXPECT_TRUE(At(stopping, 3, 11).HasMateWithinThreePlies());
  EXPECT_EQ(Known(stopping, 3), REGISTER_UNKNOWN);
}

TEST_F(ShallowMatesWithRegister, ShortcutSearchesReadAndStoreUnderTheirOwnDepth) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  TSearchProblem nine(MATE_IN_TWO, 9);
  EXPECT_TRUE(At(nine, 9, 11).FindMateWithShortcutBelow5Plies());
  EXPECT_EQ(Known(nine, 5), REGISTER_MATE);

  // Mate in 6 plies and no mate in 3: nothing for the 5-ply test, a mate for the 7-ply test.
  TSearchProblem recorded(NO_QUICK_MATE, 9);
  Record(recorded, 6, true);
  Record(recorded, 3, false);
  EXPECT_FALSE(At(recorded, 9, 11).FindMateWithShortcutBelow5Plies());
  EXPECT_TRUE(At(recorded, 9, 11).FindMateWithShortcutBelow7Plies());

  TSearchProblem mateInFive(NO_QUICK_MATE, 9);  // a 5-mover's search never touches the register
  Record(mateInFive, 5, true);
  EXPECT_FALSE(At(mateInFive, 9, 9).FindMateWithShortcutBelow5Plies());
}

TEST_F(ShallowMatesWithRegister, AGivenUpShortcutSearchReturnsAtOnceAndStoresNothing) {
  const std::atomic<bool> kept{false}, givenUp{true};
  TSearchProblem running(MATE_IN_TWO, 9);
  At(running, 9, 11).m_pSearchData->m_pShortMatesAbandoned = &kept;
  EXPECT_TRUE(At(running, 9, 11).FindMateWithShortcutBelow7Plies());
  EXPECT_EQ(Known(running, 7), REGISTER_MATE);

  for (const char* fen : {MATE_IN_TWO, NO_QUICK_MATE}) {
    TSearchProblem problem(fen, 9);
    At(problem, 9, 11).m_pSearchData->m_pShortMatesAbandoned = &givenUp;
    EXPECT_FALSE(At(problem, 9, 11).FindMateWithShortcutBelow7Plies()) << fen;
    EXPECT_EQ(Known(problem, 7), REGISTER_UNKNOWN) << fen;
    EXPECT_EQ(Known(problem, 5), REGISTER_UNKNOWN) << fen;
  }
}

TEST_F(ShallowMatesWithRegister, NoRegisterAfterAnEnPassantChance) {
  // Black's d7-d5 beside the white e5 pawn: the squares do not tell the position.
  TSearchProblem problem("3k4/8/8/3pP3/8/8/8/3QK3 w - d6 0 1", 3);
  TChessboard& position = At(problem, 3, 11);
  ASSERT_TRUE(position.m_pParent);
  position.HasMateWithinThreePlies();
  EXPECT_EQ(Known(problem, 3), REGISTER_UNKNOWN);
}

TEST_F(ShallowMatesWithRegister, MateInNStoresMatesOnlyUnderTheMovesSearched) {
  TSearchProblem mate(MATE_IN_TWO, 9), none(NO_QUICK_MATE, 7);
  EXPECT_TRUE(At(mate, 9, 11).FindMateInNMoves(3));
  EXPECT_EQ(Known(mate, 3), REGISTER_MATE);  // the quick probe's mate, within 3 plies
  EXPECT_FALSE(At(none, 7, 11).FindMateInNMoves(3));
  EXPECT_EQ(Known(none, 5), REGISTER_UNKNOWN);
}

}  // namespace
