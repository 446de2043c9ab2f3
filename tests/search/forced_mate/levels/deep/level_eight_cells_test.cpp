// The cells of level 8 read against the level's member lists: which of the
// 72 a solve enters, and the level-2 side search each of them calls, which
// is level 7's for the same five other values.

#include <gtest/gtest.h>

#include "search/forced_mate/cells/forced_mate_cells_support.h"
#include "search/forced_mate/forced_mate.h"
#include "search/instances/ffm_cells.h"

namespace {

// Levels 7 and 8 differ in their lists alone: their side searches are one
// cell, silent and uncapped, with the caller's mode, probe switch and form.
constexpr bool SharesLevelSevensSideSearch(TForcedMateCell cell) {
  TForcedMateCell levelSeven = cell;
  levelSeven.m_nLevel = 7;
  return SideSearchCellOf(cell) == SideSearchCellOf(levelSeven) &&
         SideSearchCellOf(cell) == TForcedMateCell{2, cell.m_nVerify, 0, cell.m_bProbe, 0, cell.m_nDepth};
}
#define FFM_CHECK_SIDE_SEARCH(L, V, G, P, C, D) \
  static_assert(SharesLevelSevensSideSearch({L, V, G, P, C, D}), "level 8's side search is level 7's");
FFM_CELLS_OF_LEVEL(FFM_CHECK_SIDE_SEARCH, 8)
#undef FFM_CHECK_SIDE_SEARCH

// In each mode's block the roots enter the four cells that probe the
// register, run uncapped and take the deep levels' form or the quicker-mate
// form, with the log and without; the other twenty (every depth-9 cell among
// them) are reached only from themselves.
TEST(LevelEightCells, EachModeEntersFourCellsAndLeavesTwenty) {
  int neverEntered[3] = {};
  for (const TForcedMateCellEntry& row : ForcedMateCellsOfLevel(8)) {
    const TForcedMateCell& cell = row.m_Cell;
    ASSERT_EQ(cell.m_nLevel, 8);
    const bool bRootCell = cell.m_bProbe == 1 && cell.m_bCap == 0 && cell.m_nDepth != FFM_DEPTH_BY_POSITION;
    EXPECT_EQ(IsEnteredForcedMateCell(cell), bRootCell) << ForcedMateCellName(cell);
    if (!IsEnteredForcedMateCell(cell)) ++neverEntered[cell.m_nVerify - VERIFY_HEURISTICS_PARTIALLY];
  }
  for (int count : neverEntered) EXPECT_EQ(count, 20);
}

}  // namespace
