// Which cells of the forced-mate search a solve enters, read against the
// member lists of the level-0 blocks: in each mode's block of 24 cells the
// roots enter only the four that probe the register, run uncapped and use
// the depth 9 or 0x7fff; the other 20 are reached only from themselves, and
// so is every level-3 partner of theirs but the silent depth-11 one, which
// the side search of the deep levels enters.

#include <gtest/gtest.h>

#include <string>

#include "search/forced_mate/forced_mate.h"
#include "search/instances/ffm_cells.h"

namespace {

#define FFM_ROW(L, V, G, P, C, D) TForcedMateCell{L, V, G, P, C, D},
constexpr TForcedMateCell ALL_CELLS[] = {FFM_CELLS(FFM_ROW)};
constexpr TForcedMateCell LEVEL_ZERO_CELLS[] = {FFM_CELLS_OF_LEVEL(FFM_ROW, 0)};
#undef FFM_ROW

std::string Describe(const TForcedMateCell& cell) {
  return "<" + std::to_string(cell.m_nLevel) + "," + std::to_string(cell.m_nVerify) + "," +
         std::to_string(cell.m_bLog) + "," + std::to_string(cell.m_bProbe) + "," + std::to_string(cell.m_bCap) + "," +
         std::to_string(cell.m_nDepth) + ">";
}

TEST(ForcedMateMembers, NoSolveEntersACellWithoutTheRegisterProbeOrWithTheQueenMoveCap) {
  int entered = 0;
  for (const TForcedMateCell& cell : ALL_CELLS) {
    if (!IsEnteredForcedMateCell(cell)) continue;
    ++entered;
    EXPECT_EQ(cell.m_bProbe, 1) << Describe(cell);
    EXPECT_EQ(cell.m_bCap, 0) << Describe(cell);
  }
  // 9 at levels 0 to 6 and 0x7fff at every level, with and without the log;
  // 11 at levels 7 to 9 with and without it and at levels 2 and 3 silent;
  // the fallback's two depths at level 2: in each of the three modes.
  EXPECT_EQ(entered, 3 * (2 * 7 + 2 * 10 + 2 * 3 + 2 + 2));
}

TEST(ForcedMateMembers, EachLevelZeroBlockEntersFourCellsAndLeavesTwenty) {
  int neverEntered[3] = {};
  for (const TForcedMateCell& cell : LEVEL_ZERO_CELLS) {
    const bool bRootCell = cell.m_bProbe == 1 && cell.m_bCap == 0 && cell.m_nDepth != FFM_DEPTH_DEEP_LEVELS;
    EXPECT_EQ(IsEnteredForcedMateCell(cell), bRootCell) << Describe(cell);
    if (!IsEnteredForcedMateCell(cell)) ++neverEntered[cell.m_nVerify - VERIFY_HEURISTICS_PARTIALLY];
  }
  for (int count : neverEntered) EXPECT_EQ(count, 20);
}

TEST(ForcedMateMembers, ALevelThreePartnerIsEnteredWhereItsLevelZeroCellIsOrForTheSilentDepthElevenSearch) {
  for (const TForcedMateCell& cell : LEVEL_ZERO_CELLS) {
    const TForcedMateCell partner = LevelThreeRetryCellOf(cell);
    const bool bSilentDeepForm = cell.m_nDepth == FFM_DEPTH_DEEP_LEVELS && cell.m_bLog == 0 && cell.m_bProbe == 1 &&
                                 cell.m_bCap == 0;
    EXPECT_EQ(IsEnteredForcedMateCell(partner), IsEnteredForcedMateCell(cell) || bSilentDeepForm)
        << Describe(cell) << " retries with " << Describe(partner);
  }
}

}  // namespace
