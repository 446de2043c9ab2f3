#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/file_utils.h"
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

TEST(SmallUtilities, FileSizeAndCreation) {
  auto dir = std::filesystem::temp_directory_path() / "corvanel_small_utilities";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string missing = (dir / "missing").string(), existing = (dir / "existing").string();
  EXPECT_EQ(GetFileSizeByName(missing), -1);
  EXPECT_EQ(GetFileSizeByName(dir.string()), -1);
  EXPECT_TRUE(CreateEmptyFileIfMissing(missing));
  EXPECT_EQ(GetFileSizeByName(missing), 0);
  std::ofstream(existing) << "keep";
  EXPECT_FALSE(CreateEmptyFileIfMissing(existing));
  EXPECT_EQ(GetFileSizeByName(existing), 4);
  std::filesystem::remove_all(dir);
}

TEST(SmallUtilities, BitCountAndKeysWithoutWindow) {
  EXPECT_EQ(CountSetBits64(0), 0u);
  EXPECT_EQ(CountSetBits64(~uint64_t(0)), 64u);
  EXPECT_GT(GetTotalPhysicalMemory(), 0u);
  EXPECT_FALSE(IsControlKeyDown());
  SetModifierKeysQuery([]() -> uint8_t { return MODIFIER_SHIFT; });
  EXPECT_TRUE(IsShiftKeyDown());
  EXPECT_FALSE(IsControlKeyDown());
  SetModifierKeysQuery(nullptr);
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
