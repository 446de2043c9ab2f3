#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// Black's threat to end White's attack at once: a mate, or a move that
// leaves White no legal move at all.

TEST(BlackMateThreats, BlackMatesOrStalematesWhiteInOne) {
  struct Case {
    const char* fen;
    bool expected;
    const char* why;
  } cases[] = {
      {"r5k1/8/8/8/8/8/5PPP/6K1 b - -", true, "Ra1 mates on the back rank"},
      {"r5k1/8/8/8/8/8/3R1PPP/6K1 b - -", false, "the rook on d2 blocks on d1"},
      {"7k/8/8/8/8/1q6/8/K7 b - -", true, "Qc2 leaves White without a move"},
      {"7k/8/8/8/8/8/8/K7 b - -", false, "bare kings"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 4);
    const TChessboard before = PlainCopyOf(*position);
    EXPECT_EQ(position->CanBlackMateWhiteInOne(), c.expected) << c.why;
    EXPECT_TRUE(HasSameRecord(*position, before)) << c.why;
  }
}
