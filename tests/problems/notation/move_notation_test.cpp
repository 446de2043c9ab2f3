/*
 * Checks how WriteMoveText writes a move for a list; castling, captures and the figure's letter
 * are not in the move and must be found from the squares handed in.
 */
#include <gtest/gtest.h>

#include "problems/notation/move_notation.h"
#include "support/positions.h"

TEST(PassListMoveText, CastlingCapturesAndPromotions) {
  // In this position e5d6 is an en passant capture: d6 is empty, yet the text needs the colon.
  TOwnedChessboard castling = FENPosition("r3k2r/1P6/8/3pP3/8/8/8/R3K1NR w KQkq d6 0 1", 3);
  const TFigureCode* squares = castling->m_Board;
  const std::pair<const char*, const char*> cases[] = {
      {"e1g1", "0-0"}, {"e1c1", "0-0-0"}, {"e5d6", "e5:d6"}, {"g1f3", "Ng1-f3"}, {"b7b8q", "b7-b8Q"}, {"b7a8q", "b7:a8Q"},
  };
  for (const auto& [move, text] : cases) {
    char buffer[MOVE_LIST_TEXT_SIZE];
    WriteMoveText(MakeMove(move), buffer, squares);
    EXPECT_STREQ(buffer, text) << move;
  }
  char bare[MOVE_LIST_TEXT_SIZE];
  WriteMoveText(MakeMove("e1g1"), bare, nullptr);
  EXPECT_STREQ(bare, "e1-g1") << "without the squares no castling";
  WriteMoveText(MakeMove("b7a8q"), bare, nullptr);
  EXPECT_STREQ(bare, "b7-a8Q") << "without the squares no capture";
}
