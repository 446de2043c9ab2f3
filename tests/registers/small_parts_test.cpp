#include <gtest/gtest.h>

#include "registers/move_list.h"

TEST(MoveList, RefusesOnlyWhatMatchesSquaresAndPromotionKind) {
  TMoveList list;
  list.m_bRefuseDuplicates = true;
  list.Add({12, 60, QUEEN, 0});
  list.Add({12, 60, QUEEN | 0x80, 5});  // marks and priority differ only
  list.Add({12, 60, KNIGHT, 0});
  EXPECT_EQ(list.size(), 2u);
  list.m_bRefuseDuplicates = false;
  list.Add({12, 60, QUEEN, 0});
  EXPECT_EQ(list.size(), 3u);
}

#include "platform/sync.h"

TEST(LockGuards, SpinFlagGuardReleasesOnceAndByteSetterRestores) {
  TSpinFlag flag;
  {
    TSpinFlagGuard guard(flag);
    EXPECT_FALSE(flag.TryLock());
    guard.Release();
    EXPECT_TRUE(flag.TryLock());  // taken again here; the guard must not release it
  }
  EXPECT_FALSE(flag.TryLock());
  flag.Unlock();

  uint8_t byte = 3;
  {
    TScopedByteSetter setter(byte, 9);
    EXPECT_EQ(byte, 9);
  }
  EXPECT_EQ(byte, 3);
}

#include "registers/generation_errors.h"
#include "support/positions.h"

// The window's generation command resets instead of generating: the old
// faults must not reach the next generation's failure text, and the board
// must carry no special heuristics with parameters left from them.
TEST(GeneratorReset, ForgetsFaultsAndTakesTheHeuristicsOffTheBoard) {
  g_GenerationErrors.Add("Position type KQK: worker failed");
  g_GenerationErrors.Add("Position type KRK: worker failed");
  TOwnedChessboard board = FENPosition("7k/8/6K1/8/8/8/8/1Q6 w - -", 5);
  board->m_SpecialHeuristics = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE;
  board->m_HeurParams = board->ComputeHeurParams();
  ASSERT_NE(board->m_HeurParams, 0u);

  EXPECT_FALSE(ResetGeneratorState(*board));
  EXPECT_EQ(g_GenerationErrors.Count(), 0u);
  EXPECT_EQ(board->m_SpecialHeuristics, 0u);
  EXPECT_EQ(board->m_HeurParams, 0u);
}
