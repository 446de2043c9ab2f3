#include "search/nodes/reply_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/positions.h"

namespace {

// Black can check with the rook, take the queen twice, the rook twice, the
// knight, a pawn plainly and en passant, or play quietly.
constexpr const char* POSITION = "4k1r1/p2bn3/2p5/1Q1R1N2/3pP3/2P5/8/7K b - e3 0 1";

std::vector<std::string> Ordered(std::vector<const char*> texts) {
  TOwnedChessboard node = FENPosition(POSITION, 6);
  std::vector<TMove> replies;
  for (const char* text : texts) replies.push_back(MakeMove(text));
  OrderChecksThenCaptures(*node, replies.data(), int(replies.size()));
  return MoveTexts(replies.data(), int(replies.size()));
}

}  // namespace

TEST(ReplyOrder, ChecksThenCapturesByValueTakenEachGroupInListOrder) {
  EXPECT_EQ(Ordered({"a7a6", "d4c3", "g8g7", "c6b5", "e7f5", "d4e3", "e7d5", "g8g1", "d7b5", "c6d5"}),
            (std::vector<std::string>{"g8g1", "c6b5", "d7b5", "e7d5", "c6d5", "e7f5", "d4c3", "d4e3", "a7a6", "g8g7"}));
  EXPECT_EQ(Ordered({"g8g7", "a7a6"}), (std::vector<std::string>{"g8g7", "a7a6"}));
}
