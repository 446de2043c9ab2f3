/*
 * Pins the exact wording of solving results: elapsed time, the key move, and the list of
 * solutions. Positions are built from FEN and moves are judged on that board, so the expected
 * strings depend on the piece placement.
 */
#include <gtest/gtest.h>

#include "engine/solving/solve_report.h"
#include "support/positions.h"

TEST(SolvingTimeText, DigitsFollowTheWholeSeconds) {
  // Digits are cut, not rounded, and trailing zeros dropped: 12987 gives 12.98, 12005 just 12.
  // From 60000 one decimal remains; 601999 shows none.
  const std::pair<uint64_t, const char*> cases[] = {
      {42, "0.042 sec."},    {12987, "12.98 sec."}, {75560, "75.5 sec."}, {601999, "601 sec."},
      {5000, "5 sec."},      {12005, "12 sec."},    {0, "0 sec."},        {1050, "1.05 sec."},
      {59999, "59.99 sec."}, {60000, "60 sec."},    {599900, "599.9 sec."}};
  for (const auto& [ms, text] : cases) EXPECT_EQ(FormatSolvingTimeText(ms), text) << ms;
}

TEST(SolutionsText, NamesFigureCaptureAndEffect) {
  // Rg1:g7 takes with check, Qa8 mates; e5:d6 takes en passant.
  TOwnedChessboard mate = FENPosition("6k1/5ppp/8/8/8/8/8/K5RQ w - - 0 1", 1);
  EXPECT_EQ(KeyMoveText(*mate, MakeMove("h1a8")), "Qh1-a8");
  EXPECT_EQ(GetSolutionsText({MakeMove("g1g7"), MakeMove("h1a8")}, nullptr, &*mate, true), "Rg1:g7+, Qh1-a8x");

  TOwnedChessboard enPassant = FENPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 3);
  // The target square d6 is empty, so the colon must come from recognising en passant.
  EXPECT_EQ(KeyMoveText(*enPassant, MakeMove("e5d6")), "e5:d6");

  // With no moves, the last argument alone decides between "no solution" and an empty text.
  EXPECT_EQ(GetSolutionsText({}, nullptr, &*mate, true), "no solution");
  EXPECT_EQ(GetSolutionsText({}, nullptr, &*mate, false), "");
}

TEST(SolutionsText, DoubleCheckAndMateQuality) {
  // Nd6 uncovers the rook: double check and mate.
  TOwnedChessboard doubleCheck = FENPosition("4k3/8/8/8/4N3/8/8/K3R3 w - - 0 1", 1);
  EXPECT_EQ(GetSolutionsText({MakeMove("e4f6")}, nullptr, &*doubleCheck, false), "Ne4-f6++");
  TOwnedChessboard mate = FENPosition("7k/7P/6KQ/8/8/8/8/8 w - - 0 1", 1);
  const TMove key = MakeMove("h6g7");
  const uint8_t quality = GetMateQualityAfterMove(*mate, key);
  EXPECT_GE(quality, 1);
  const std::vector<uint8_t> qualities{quality};
  EXPECT_EQ(GetSolutionsText({key}, &qualities, &*mate, false).substr(0, 7), "Qh6-g7x");
  // Qe3 leaves Black without a move but not in check: stalemate must score 0.
  EXPECT_EQ(GetMateQualityAfterMove(*mate, MakeMove("h6e3")), 0);
}
