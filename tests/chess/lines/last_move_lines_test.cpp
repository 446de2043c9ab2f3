#include <gtest/gtest.h>

#include "support/positions.h"

namespace {

// Plays the black move from the FEN (Black to move) and rates the pin it makes.
int RatePinAfter(const char* fen, const char* move, bool bWithPawns) {
  TOwnedChessboard position = FENPosition(fen, 10);
  TChessboard& after = PlayVariantLine(*position, {move});
  return bWithPawns ? after.RateWhitePinByLastBlackMove<TChessboard::WithPawns>()
                    : after.RateWhitePinByLastBlackMove<TChessboard::NoPawns>();
}

}  // namespace

TEST(LastMoveLines, PinOfAWhiteFigureByTheMover) {
  struct Case {
    const char* fen;
    const char* move;
    int rating;
  } cases[] = {
      {"r6k/8/8/8/4N3/3P4/8/4K3 b - -", "a8e8", 1},  // the pawn d3 defends the pinned knight
      {"r6k/8/8/8/4N3/5P2/8/4K3 b - -", "a8e8", 1},  // ... or the pawn f3
      {"r6k/8/8/8/4N3/8/8/4K3 b - -", "a8e8", 2},    // undefended, and nothing comes to guard it
      {"r6k/8/8/8/4R3/8/8/4K3 b - -", "a8e8", 0},    // a rook on the line is no pinned figure
      {"r6k/8/8/8/4Q3/8/8/4K3 b - -", "a8e8", 0},    // nor a queen
      {"4K3/8/8/8/8/1b6/8/7k b - -", "b3a4", 0},     // a check from a4 is no pin
      {"r6k/8/8/8/8/3P4/8/3K4 b - -", "a8d8", 0},    // a pawn pinned on its file keeps its push
  };
  for (const Case& c : cases) EXPECT_EQ(RatePinAfter(c.fen, c.move, true), c.rating) << c.fen;
  // With a black figure on c4 the file pin takes the pawn's capture away; the
  // pawn-less form never counts a pawn.
  EXPECT_GT(RatePinAfter("r6k/8/8/8/2n5/3P4/8/3K4 b - -", "a8d8", true), 0);
  EXPECT_EQ(RatePinAfter("r6k/8/8/8/2n5/3P4/8/3K4 b - -", "a8d8", false), 0);
}

TEST(LastMoveLines, SliderBehindTheVacatedSquare) {
  // The knight leaves d5; looking from b3 through d5 the bishop g8 comes into view.
  struct Case {
    const char* fen;
    int slider;
  } cases[] = {
      {"6br/8/8/3n4/8/8/8/K5k1 b - -", 62},  // the rook h8 defends the bishop
      {"6b1/7k/8/3n4/8/8/8/K7 b - -", 62},   // the king beside it, no white attacker
      {"6b1/8/8/3n4/8/8/8/K6k b - -", 255},  // undefended
      {"8/5n2/8/3n4/8/8/8/K6k b - -", 255},  // a knight is no line figure
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 10);
    TChessboard& after = PlayVariantLine(*position, {"d5b4"});
    EXPECT_EQ(after.FindSliderUncoveredByLastMove(1, 2), c.slider) << c.fen;
  }
}
