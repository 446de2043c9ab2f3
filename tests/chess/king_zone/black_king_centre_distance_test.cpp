#include <gtest/gtest.h>

#include "support/positions.h"

namespace {

TEST(BlackKingCentreDistance, StepsToTheCentreBoxCappedAtSix) {
  struct Case {
    const char* fen;
    uint8_t distance;
  } cases[] = {
      {"8/8/8/8/3k4/8/8/K7 b - - 0 1", 0},   // d4: inside c3-f6
      {"8/8/5k2/8/8/8/8/K7 b - - 0 1", 0},   // f6: the box's corner
      {"8/8/8/8/8/2k5/8/K7 b - - 0 1", 0},   // c3
      {"8/8/8/8/8/1k6/8/7K b - - 0 1", 1},   // b3: one step to c3
      {"8/8/8/8/8/8/8/k6K b - - 0 1", 2},    // a1 on an open board
      {"kb6/pp6/8/8/8/8/8/7K b - - 0 1", 6},  // every neighbour occupied
      {"k7/8/8/8/8/8/8/1R5K b - - 0 1", 6},   // the rook closes the b-file: no way to the box
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    const TChessboard before = PlainCopyOf(*position);
    EXPECT_EQ(position->GetBlackKingDistanceToCentre(), c.distance) << c.fen;
    EXPECT_TRUE(HasSameRecord(before, *position)) << c.fen;
  }
}

}  // namespace
