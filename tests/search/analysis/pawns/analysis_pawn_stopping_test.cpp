#include <gtest/gtest.h>

#include "support/positions.h"

// Stopping black pawns with a white figure.

namespace {

TSquareSet SetOf(std::initializer_list<const char*> names) {
  TSquareSet set{};
  for (const char* name : names) set.AddUnique(TSquare(SquareOf(name)));
  return set;
}

}  // namespace

TEST(AnalysisPawnStopping, ActingAtOnce) {
  struct Case {
    const char* fen;
    const char* figure;
    bool bStops;
  } cases[] = {
      {"7k/8/8/8/2p5/8/8/2R1K3 w - - 0 1", "c1", true},
      {"7k/8/8/8/2p5/8/1n6/2R1K3 w - - 0 1", "c1", false},  // the knight defends the pawn
      {"7k/8/8/8/2p5/2P5/8/4K3 w - - 0 1", "c3", true},     // a white pawn right below
      {"7k/8/8/8/2p5/8/P7/4K3 w - - 0 1", "a2", false},
      {"7k/8/8/8/2p5/8/8/4K1B1 w - - 0 1", "g1", false},    // g1 does not see c4
      {"7k/8/8/8/2p5/8/4B3/4K3 w - - 0 1", "e2", true},
      {"7k/8/8/8/2p5/4K3/8/8 w - - 0 1", "e3", false},      // two steps away, no time left
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 9);
    EXPECT_EQ(position->CanWhiteFigureStopBlackPawn(SquareOf("c4"), SquareOf(c.figure), 1), c.bStops) << c.fen;
  }
}

TEST(AnalysisPawnStopping, KingStepsBesideThePawnAndHoldsIt) {
  // Kd4 (d3 is the pawn's): whatever Black plays, the king reaches the pawn.
  TOwnedChessboard position = FENPosition("7k/8/8/8/2p5/4K3/8/8 w - - 0 1", 9);
  const TChessboard before = PlainCopyOf(*position);
  EXPECT_TRUE(position->CanWhiteFigureStopBlackPawn(SquareOf("c4"), SquareOf("e3"), 3));
  EXPECT_TRUE(HasSameRecord(before, *position));
  // With a black knight guarding d4 and d3 the king finds no step.
  TOwnedChessboard guarded = FENPosition("7k/8/8/1n6/2p5/4K3/8/8 w - - 0 1", 9);
  EXPECT_FALSE(guarded->CanWhiteFigureStopBlackPawn(SquareOf("c4"), SquareOf("e3"), 3));
}

TEST(AnalysisPawnStopping, TwoBlackPawns) {
  TOwnedChessboard position = FENPosition("7k/8/p7/8/2p4p/4K3/8/7R w - - 0 1", 9);
  EXPECT_TRUE(position->CanWhiteStopTwoBlackPawns(SetOf({"c4", "h4"})));
  EXPECT_FALSE(position->CanWhiteStopTwoBlackPawns(SetOf({"c4", "h4", "a6"})));  // three pawns
  EXPECT_FALSE(position->CanWhiteStopTwoBlackPawns(SetOf({"c4"})));
  TOwnedChessboard kingAlone = FENPosition("7k/8/8/8/2p4p/4K3/8/8 w - - 0 1", 9);
  EXPECT_FALSE(kingAlone->CanWhiteStopTwoBlackPawns(SetOf({"c4", "h4"})));  // the king deals with one only
}

TEST(AnalysisPawnStopping, LoneOfficerHoldsTheListedPawns) {
  struct Case {
    const char* fen;
    bool bHeld;
  } cases[] = {
      {"7k/8/8/8/2p5/8/8/2R1K3 w - - 0 1", true},
      {"7k/8/8/8/2p5/8/8/2R1KB2 w - - 0 1", false},  // two officers
      {"7k/8/8/8/2p5/8/8/4K3 w - - 0 1", false},     // none
  };
  for (const Case& c : cases)
    EXPECT_EQ(FENPosition(c.fen, 9)->CanSingleOfficerHoldBlackPawns(SetOf({"c4"})), c.bHeld) << c.fen;
  EXPECT_FALSE(FENPosition(cases[0].fen, 9)->CanSingleOfficerHoldBlackPawns(SetOf({}))) << "nothing listed";

  // The white king two steps from the square steps beside it first.
  TOwnedChessboard position = FENPosition("7k/8/8/8/2p5/8/8/2R1K3 b - - 0 1", 9);
  const TChessboard before = PlainCopyOf(*position);
  EXPECT_TRUE(position->IsPawnListHeldAfterKingCapture(SetOf({"c4"}), SquareOf("e3")));
  EXPECT_TRUE(HasSameRecord(before, *position));
  EXPECT_FALSE(position->IsPawnListHeldAfterKingCapture(SetOf({"c4"}), SquareOf("c4"))) << "three steps away";
  EXPECT_FALSE(position->IsPawnListHeldAfterKingCapture(SetOf({"c4"}), SquareOf("d2"))) << "one step away";
}
