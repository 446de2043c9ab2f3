/*
 * Pins down the number texts, rectangles and square positions the view draws with, at the values
 * where the result changes. The expected coordinates are pixels written out in full, so a change
 * of layout has to be made here as well.
 */
#include "view/board_geometry.h"

#include <gtest/gtest.h>

#include "board/types.h"

TEST(BoardGeometry, RegisterCountsAreCompact) {
  // The unit changes at 950 of the one below: 972800 is 950 * 1024 and 996147200 is 950 * 1024 *
  // 1024. The decimal goes at ten units, between 10239 and 10240.
  const std::pair<uint32_t, const char*> cases[] = {
      {0, ""},          {949, "949"},        {950, "1.0k"},      {10239, "10.0k"},
      {10240, "10k"},   {972800, "1.0M"},    {10485760, "10M"},  {996147200, "0.9G"},
  };
  for (const auto& [count, text] : cases) EXPECT_EQ(FormatRegisterCount(count), text) << count;
}

TEST(BoardGeometry, MemorySizesTurnToGigabytesAt1000Megabytes) {
  // The unit changes at 1000 but the division is by 1024: 1000 / 1024 is 0.98, shown as 1.0, and
  // 1536 / 1024 is 1.5.
  const std::pair<uint64_t, const char*> cases[] = {
      {999ull << 20, "999MB"}, {1000ull << 20, "1.0GB"}, {1536ull << 20, "1.5GB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(FormatMemorySize(bytes), text) << bytes;
}

TEST(BoardGeometry, RectangleHitTestExcludesTheRightEdgeOnly) {
  // Right and bottom are inclusive: 10 + 5 - 1 = 14.
  const TRect rect = SetRectXYWH(10, 10, 5, 5);
  EXPECT_EQ(rect, SetRectLTRB(10, 10, 14, 14));
  EXPECT_FALSE(RectContainsPoint(rect, 14, 12));
  EXPECT_TRUE(RectContainsPoint(rect, 12, 14));
  EXPECT_TRUE(RectContainsPoint(rect, 10, 10));
  EXPECT_EQ(ShrinkRectByOne(rect), SetRectLTRB(11, 11, 13, 13));
  // A width of 0 to 1 would turn inside out as 1 to 0, so it stays, while the height still
  // shrinks.
  EXPECT_EQ(ShrinkRectByOne(SetRectLTRB(0, 0, 1, 5)), SetRectLTRB(0, 1, 1, 4));
}

TEST(BoardGeometry, SquaresFollowTheViewDirection) {
  const int a1 = MakeSquare(0, 0), h8 = MakeSquare(7, 7);
  // Squares are 50 pixels wide below a top margin of 30: a1 lies seven rows down, at 30 + 7 * 50 =
  // 380, and h8 seven files across, at 350. Turning the view swaps the two.
  EXPECT_EQ(SquareOrigin(a1, false), (TPoint{0, 380}));
  EXPECT_EQ(SquareOrigin(h8, false), (TPoint{350, 30}));
  EXPECT_EQ(SquareOrigin(a1, true), (TPoint{350, 30}));
  EXPECT_EQ(SquareOrigin(h8, true), (TPoint{0, 380}));
  EXPECT_EQ(SquareAtPoint(10, 420, false), a1);
  EXPECT_EQ(SquareAtPoint(10, 420, true), h8);
  EXPECT_EQ(SquareAtPoint(400, 31, false), h8);  // the right edge still belongs to the board
  // The x of 10 lies within a file, so it is y = 30 that misses: the board takes points from 31
  // on.
  EXPECT_FALSE(SquareAtPoint(10, 30, false));
  EXPECT_FALSE(SquareAtPoint(401, 100, false));
}

TEST(BoardGeometry, FlaggedCodesAreDrawnAsTheirFigureOnlyForTheBlackPawn) {
  // 0xA2 has the 0x20 bit set and still shows a pawn; the same bit on a white figure's code gives
  // an empty square.
  EXPECT_EQ(DrawnFigure(0xA2), BLACK_PAWN);
  EXPECT_EQ(DrawnFigure(WHITE_PAWN | 0x20), EMPTY);
  EXPECT_EQ(DrawnFigure(WHITE_QUEEN | 0x20), EMPTY);
  EXPECT_EQ(DrawnFigure(WHITE_QUEEN), WHITE_QUEEN);
  EXPECT_EQ(DrawnFigure(0x43), EMPTY);
}

TEST(BoardGeometry, MoveListTextsAndCells) {
  const int e2 = MakeSquare(4, 1), e4 = MakeSquare(4, 3), e7 = MakeSquare(4, 6), e8 = MakeSquare(4, 7);
  EXPECT_EQ(MoveListText(TMove{TSquare(e7), TSquare(e8), QUEEN, 0}), "e7-e8Q");
  // The trailing blank keeps a plain move as long as a promotion, six characters.
  EXPECT_EQ(MoveListText(TMove{TSquare(e2), TSquare(e4), 0, 0}), "e2-e4 ");
  EXPECT_EQ(MoveListText(TMove{TSquare(e7), TSquare(e8), KNIGHT, 0}), "e7-e8N");
  // No text comes back for a move that stays on its square, for square 64 or for 3 as the
  // promotion.
  EXPECT_FALSE(MoveListText(TMove{TSquare(e2), TSquare(e2), 0, 0}));
  EXPECT_FALSE(MoveListText(TMove{64, TSquare(e4), 0, 0}));
  EXPECT_FALSE(MoveListText(TMove{TSquare(e7), TSquare(e8), 3, 0}));
  // Cells are 50 wide and 15 high, twenty to a column: index 19 starts at 200 + 19 * 15 = 485.
  EXPECT_EQ(MoveListCell(19, 100, 200), SetRectLTRB(100, 485, 149, 499));
  EXPECT_EQ(MoveListCell(20, 100, 200), SetRectLTRB(150, 200, 199, 214));  // the 21st starts the second column
  EXPECT_EQ(MOVE_LIST_MAX_MOVES, 248);
}

TEST(BoardGeometry, EnlargedPanelGrowsByThePliesAtTheRoot) {
  // The outer heights 639, 709 and 959 of a window of 557.
  const std::pair<uint16_t, int> cases[] = {{3, 82}, {60, 82}, {61, 152}, {128, 152}, {129, 402}};
  // The pairs sit on both sides of each step, 60 to 61 and 128 to 129.
  for (const auto& [plies, extra] : cases) EXPECT_EQ(EnlargedPanelExtraHeight(plies), extra) << plies;
  EXPECT_EQ(ProgressPanelRect(false, 200), SetRectLTRB(55, 470, 610, 502));
  // The enlarged panel's bottom moves down by the extra height: 502 + 82 = 584 for 5 plies.
  EXPECT_EQ(ProgressPanelRect(true, 5).bottom, 584);
}
