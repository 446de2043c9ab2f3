/*
 * Checks tests that ask about a position as it would be after a change: a figure shifted to
 * another square, a black figure moved, or a white capture played. The shift and the capture must
 * leave the record exactly as they found it, so a plain copy is taken before the call and compared
 * afterwards. The figure-move test looks at pins first-hand and at who attacks and defends the
 * target.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

namespace {

bool QuickMateAfterShift(TChessboard& position, const char* from, const char* to) {
  const int f = SquareOf(from), t = SquareOf(to);
  const TChessboard before = PlainCopyOf(position);
  // The method takes files and ranks, not square numbers. Its answer is kept until the record has
  // been compared, and a failed comparison does not stop the test.
  const bool answer = position.HasQuickWhiteMateAfterShiftingFigure(FileOf(f), RankOf(f), FileOf(t), RankOf(t));
  EXPECT_TRUE(HasSameRecord(before, position)) << from << "-" << to << ": the record is as it was";
  return answer;
}

}  // namespace

TEST(ChangedPositionTests, QuickMateAfterShiftingAFigure) {
  // Kb6 and Rh2 against Ka8: no quick mate with the king on e1.
  TOwnedChessboard far = FENPosition("k7/8/8/8/8/8/7R/4K3 w - -", 3);
  EXPECT_FALSE(QuickMateAfterShift(*far, "e1", "e1")) << "unchanged: the plain quick-mate test";
  // The king on b6 covers a7 and b7 while the rook on h8 holds the eighth rank, so Ka8 has no
  // flight.
  EXPECT_TRUE(QuickMateAfterShift(*far, "e1", "b6")) << "with the king on b6 Rh8 mates";
  EXPECT_FALSE(QuickMateAfterShift(*far, "h2", "h8")) << "the shift gives check: no answer";
  TOwnedChessboard near = FENPosition("k7/8/1K6/8/8/8/7R/8 w - -", 3);
  EXPECT_TRUE(QuickMateAfterShift(*near, "b6", "b6"));
  TOwnedChessboard pawn = FENPosition("k7/8/1K6/8/8/8/P6R/8 w - -", 3);
  EXPECT_FALSE(QuickMateAfterShift(*pawn, "a2", "a8")) << "a pawn on the eighth rank is no position";
  EXPECT_FALSE(QuickMateAfterShift(*pawn, "a2", "a1")) << "nor on the first";
  // Four plies instead of three: Black's pass uses one, and White again has three.
  TOwnedChessboard blackToMove = FENPosition("k7/8/1K6/8/8/8/7R/8 b - -", 4);
  EXPECT_TRUE(QuickMateAfterShift(*blackToMove, "b6", "b6")) << "Black passes, then Rh8 mates";
}

TEST(ChangedPositionTests, BlackFigureMoveToASquare) {
  // The bishop g7 is pinned to the king h8 by the bishop a1.
  TOwnedChessboard position = FENPosition("1n5k/6b1/8/8/8/8/8/B5K1 b - -", 10);
  EXPECT_FALSE(position->IsBlackFigureMoveToSquareSafe(SquareOf("g7"), SquareOf("f8"))) << "off its pin line";
  EXPECT_FALSE(position->IsBlackFigureMoveToSquareSafe(SquareOf("g7"), SquareOf("f6")))
      << "along the line, but onto a square White attacks and Black does not defend";
  EXPECT_TRUE(position->IsBlackFigureMoveToSquareSafe(SquareOf("b8"), SquareOf("c6"))) << "White does not attack c6";
  // The knight a5 attacks c6; the knight b8 itself does not defend its target.
  TOwnedChessboard attacked = FENPosition("1n5k/8/8/N7/8/8/8/6K1 b - -", 10);
  // Only the knight's own departure square bears on c6 for Black, so once it has moved nothing
  // could recapture.
  EXPECT_FALSE(attacked->IsBlackFigureMoveToSquareSafe(SquareOf("b8"), SquareOf("c6")));
  TOwnedChessboard defended = FENPosition("1n5k/3p4/8/N7/8/8/8/6K1 b - -", 10);
  EXPECT_TRUE(defended->IsBlackFigureMoveToSquareSafe(SquareOf("b8"), SquareOf("c6"))) << "the pawn d7 defends c6";
}

TEST(ChangedPositionTests, BishopBoxedInAfterAMove) {
  // The black bishop h8 is shut in by its pawn g7; White takes that pawn.
  TOwnedChessboard position = FENPosition("k6b/6p1/7P/8/8/8/8/K7 w - -", 9);
  const TChessboard before = PlainCopyOf(*position);
  uint8_t counter = 1;
  TSquareSet guards{};
  const bool boxedNow = position->IsBlackBishopBoxedIn(7, 7, counter, guards,
                                                       {.kingCounts = true, .confinement = true, .officerFlag = 1});
  // Both calls take the counter and the square set by name, so they are reset to give the second
  // call the same start as the first.
  counter = 1;
  guards.Clear();
  const bool boxedAfter = position->IsBlackBishopBoxedInAfterMove(MakeMove("h6g7"), 7, 7, counter, guards);
  EXPECT_TRUE(boxedNow);
  // The white pawn now on g7 can be taken by the bishop, which its own pawn there could not.
  EXPECT_FALSE(boxedAfter) << "after hxg7 the bishop's diagonal is open";
  EXPECT_TRUE(HasSameRecord(before, *position)) << "the last move too is as before";
}
