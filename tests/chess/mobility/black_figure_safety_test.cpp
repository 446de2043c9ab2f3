/*
 * Tests three questions about black figures: whether one can step to safety, which black moves
 * concern a square, and whether a move threatens a white officer. For the first and third a copy
 * taken beforehand shows that the position comes back unchanged. Each expectation prints its
 * reason when it fails.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board/moves/move.h"
#include "support/positions.h"

namespace {

// Compares squares, figure counts, the checker of the white king and the last move; other fields,
// such as m_nMoves, are left out.
bool SameSquaresAndCounts(const TChessboard& a, const TChessboard& b) {
  return std::memcmp(a.m_Board, b.m_Board, sizeof a.m_Board) == 0 &&
         std::memcmp(a.m_aFigureCounts, b.m_aFigureCounts, sizeof a.m_aFigureCounts) == 0 &&
         a.m_WhiteKingChecker == b.m_WhiteKingChecker && a.m_LastMove.IsSameMove(b.m_LastMove);
}

// The knight on a1 can only reach b3 and c2. The b7 rook covers b3 in each knight row, so c2
// decides the answer.
TEST(BlackFigureSafety, AFigureStepsToSafety) {
  struct Case {
    const char* fen;
    const char* square;
    bool safe;
    const char* why;
  } cases[] = {
      {"7k/1R6/8/8/4B3/8/8/n6K b - - 0 1", "a1", false, "b3 and c2 both covered"},
      {"7k/1R6/8/8/8/8/8/n6K b - - 0 1", "a1", true, "c2 is free"},
      {"7k/1R6/8/8/8/8/8/n2K4 b - - 0 1", "a1", false, "the white king takes on c2"},
      {"2r4k/1R6/8/8/8/8/8/n2K4 b - - 0 1", "a1", true, "the c8 rook guards c2"},
      {"7k/8/8/8/8/8/p7/7K b - - 0 1", "a2", false, "a pawn does not count"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 10);
    TChessboard before;
    before = *position;
    const int square = SquareOf(c.square);
    EXPECT_EQ(position->CanBlackFigureMoveToSafety(FileOf(square), RankOf(square)), c.safe) << c.why;
    EXPECT_TRUE(SameSquaresAndCounts(before, *position)) << c.why;
  }
}

TEST(BlackFigureSafety, MovesConcerningASquare) {
  const auto count = [](const char* fen, const char* square) {
    TOwnedChessboard position = FENPosition(fen, 10);
    TMove moves[MAX_SIDE_MOVES];
    const int target = SquareOf(square);
    return int(position->ListBlackMovesForSquare(FileOf(target), RankOf(target), moves));
  };
  EXPECT_EQ(count("3r4/8/4k3/8/1n6/8/8/7K b - - 0 1", "d5"), 2) << "the rook and the knight, not the king";
  EXPECT_EQ(count("3r4/8/4k3/8/1n2P3/8/8/7K b - - 0 1", "d5"), 0) << "the e4 pawn guards d5";
  // The rook's own moves: along the 5th rank and the capture on d1, but not
  // up the file it opens to the white rook.
  EXPECT_EQ(count("7k/8/8/3r4/8/8/8/3R3K b - - 0 1", "d5"), 8);
}

// In the last two rows the bishop on e5 attacks the c7 rook through d6. With the king on h8 it may
// not leave the diagonal from a1, so it cannot take; with the king on g8 it can.
TEST(BlackFigureSafety, AMoveThreateningAWhiteOfficer) {
  struct Case {
    const char* fen;
    const char* move;
    bool threat;
    const char* why;
  } cases[] = {
      {"7k/8/8/8/2n5/8/8/4R2K b - - 0 1", "c4d3", true, "a rook attacked by a knight"},
      {"7k/8/8/8/8/8/8/b3B2K b - - 0 1", "a1c3", false, "the attacked bishop takes back"},
      {"7k/8/8/8/8/8/8/b3N2K b - - 0 1", "a1c3", true, "a knight cannot take the bishop"},
      {"7k/2R3b1/8/8/8/8/8/B6K b - - 0 1", "g7e5", false, "pinned to its king off the line to the rook"},
      {"6k1/2R3b1/8/8/8/8/8/B6K b - - 0 1", "g7e5", true, "the same bishop free"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 10);
    TChessboard before;
    before = *position;
    const TMove move = MakeMove(c.move);
    EXPECT_EQ(position->DoesBlackMoveThreatenWhiteOfficer(move.m_To, move), c.threat) << c.why;
    EXPECT_TRUE(SameSquaresAndCounts(before, *position)) << c.why;
  }
}

}  // namespace
