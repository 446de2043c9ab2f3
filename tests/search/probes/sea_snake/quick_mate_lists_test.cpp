#include <gtest/gtest.h>

#include <algorithm>

#include "board/record/search_data.h"
#include "support/positions.h"

// White moves forcing a quick mate.

TEST(QuickMateLists, MatesAndStalematesAreListedMovesThatLetBlackOutAreNot) {
  // Rh8 mates, Rb1 stalemates, Kb5 lets the king out.
  TOwnedChessboard position = FENPosition("k7/8/K7/8/8/8/8/7R w - -", 3);
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = position->ListWhiteMovesForcingQuickMate(moves);
  const std::vector<std::string> texts = MoveTexts(moves, count);
  auto listed = [&](const char* text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
  EXPECT_TRUE(listed("h1h8"));
  EXPECT_TRUE(listed("h1b1")) << "the generator's later stages tell a stalemate from a mate";
  EXPECT_FALSE(listed("a6b5"));
}

