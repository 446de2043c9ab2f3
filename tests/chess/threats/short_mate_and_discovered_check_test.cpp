#include <gtest/gtest.h>

#include <vector>

#include "board/record/search_data.h"
#include "support/positions.h"

namespace {

// White mates in one with Qa7-g7 (the king on f6 guards g7).
constexpr const char* MATE_IN_ONE = "7k/Q7/5K2/8/8/8/8/8 w - - 0 1";

TEST(ShortMateTests, OnePlyLeftAnswersNoEvenWithAMateInOne) {
  TOwnedChessboard one = FENPosition(MATE_IN_ONE, 1);
  EXPECT_TRUE(one->HasWhiteMateInOne());
  EXPECT_FALSE(one->HasWhiteMateInTwo());
  EXPECT_FALSE(one->HasWhiteMateInTwoOrMateThreat());
  TOwnedChessboard three = FENPosition(MATE_IN_ONE, 3);
  EXPECT_TRUE(three->HasWhiteMateInTwo());
  EXPECT_TRUE(three->HasWhiteMateInTwoOrMateThreat());
}

TEST(ShortMateTests, TheTestsLeaveTheBoardAsItWas) {
  TOwnedChessboard position = FENPosition(MATE_IN_ONE, 5);
  const TChessboard before = PlainCopyOf(*position);
  EXPECT_TRUE(position->HasWhiteMateInTwo());
  EXPECT_TRUE(position->HasWhiteMateInTwoOrMateThreat());
  EXPECT_TRUE(HasSameRecord(*position, before));
}

TEST(WhiteKingDiscoveredChecks, KingStepsCountOnlyWhenTheyUncoverACheck) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/4K3/8/8/4R3 w - - 0 1", 5);
  const std::vector<TMove> steps = {MakeMove("e4d4"), MakeMove("e4e3"), MakeMove("e4e5")};
  TMove kept[8];
  const uint8_t count = position->FindWhiteKingDiscoveredCheckInPresetList(steps.data(), uint8_t(steps.size()), kept);
  EXPECT_EQ(MoveTexts(kept, count), std::vector<std::string>{"e4d4"});
  EXPECT_EQ(position->FindWhiteKingDiscoveredCheckInPresetList(steps.data(), 0, kept), 0);
  // All six steps off the e-file uncover the rook.
  EXPECT_EQ(position->FindWhiteKingDiscoveredCheckMove(), 6);
  TOwnedChessboard blackToMove = FENPosition("4k3/8/8/8/4K3/8/8/4R3 b - - 0 1", 6);
  EXPECT_EQ(blackToMove->FindWhiteKingDiscoveredCheckMove(), 6) << "counted after a black pass";
}

TEST(WhiteKingDiscoveredChecks, AChecksFigureBlackTakesBackIsDropped) {
  // Rd1-d8+ is taken by the king on e8, and the king on e1 has no piece
  // behind it to uncover.
  TOwnedChessboard loose = FENPosition("4k3/8/8/8/8/8/8/3RK3 w - - 0 1", 5);
  EXPECT_EQ(loose->FindWhiteKingDiscoveredCheckMove(), 0);
  // With the bishop on h4 covering d8 the check stands; Re1+ counts too.
  TOwnedChessboard guarded = FENPosition("4k3/8/8/8/7B/8/8/3R2K1 w - - 0 1", 5);
  EXPECT_EQ(guarded->FindWhiteKingDiscoveredCheckMove(), 2);
}

}  // namespace
