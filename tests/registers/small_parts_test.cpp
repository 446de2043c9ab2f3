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
