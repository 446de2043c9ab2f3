#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "support/positions.h"

// Following figures along the line of parent positions, White's checking
// cycles, the white null move and the move-with-flag record.

namespace {

// The knight shuttles f7-h6 against the king on h8 and g8; with a black pawn
// on f7 at the root its first jump takes it.
const char* const kCycleWithCapture = "7k/5p1p/7N/8/8/8/8/K7 w - -";
const char* const kCycleWithoutCapture = "7k/7p/7N/8/8/8/8/K7 w - -";

TChessboard& PlayCycle(TChessboard& root, int pairs) {
  TChessboard* position = &root;
  for (int i = 0; i < pairs; ++i)
    position = &PlayVariantLine(*position, i % 2 == 0 ? std::initializer_list<const char*>{"h6f7", "h8g8"}
                                                      : std::initializer_list<const char*>{"f7h6", "g8h8"});
  return *position;
}

}  // namespace

TEST(RepetitionAfterWhiteCaptures, NeedsTheCaptureAndEightCheckingPairs) {
  TOwnedChessboard capture = FENPosition(kCycleWithCapture, 41);
  EXPECT_TRUE(PlayCycle(*capture, 8).IsRepetitionAfterWhiteCaptures(8)) << "the pawn on f7 is gone";
  EXPECT_FALSE(PlayCycle(*capture, 6).IsRepetitionAfterWhiteCaptures(8)) << "fewer than 16 plies played";
  EXPECT_TRUE(PlayCycle(*capture, 6).IsRepetitionAfterWhiteCaptures(6));
  EXPECT_FALSE(PlayCycle(*capture, 7).IsRepetitionAfterWhiteCaptures(7)) << "the knight stands elsewhere";
  TOwnedChessboard quiet = FENPosition(kCycleWithoutCapture, 41);
  EXPECT_FALSE(PlayCycle(*quiet, 8).IsRepetitionAfterWhiteCaptures(8)) << "no White capture";
  // The walk stops at a White move that gives no check.
  TOwnedChessboard quietFirst = FENPosition("7k/5p2/7N/7p/8/8/8/K7 w - -", 45);
  TChessboard& cycled = PlayCycle(PlayVariantLine(*quietFirst, {"a1b1", "h5h4"}), 8);
  EXPECT_TRUE(cycled.IsRepetitionAfterWhiteCaptures(8));
  EXPECT_FALSE(cycled.IsRepetitionAfterWhiteCaptures(9));
}

TEST(FigureTracing, FollowsMovesCapturesAndPasses) {
  TOwnedChessboard root = FENPosition("4k3/8/8/8/8/8/p7/R3K3 w - -", 9);
  TChessboard& rookOnD4 = PlayVariantLine(*root, {"a1a4", "e8e7", "a4d4"});
  EXPECT_EQ(rookOnD4.TraceFigureFromRoot(SquareOf("a1")), SquareOf("d4"));
  EXPECT_EQ(rookOnD4.TraceFigureBackToRoot(SquareOf("d4")), SquareOf("a1"));
  EXPECT_EQ(rookOnD4.TraceFigureFromAfterFirstMove(SquareOf("a4")), SquareOf("d4"));
  EXPECT_EQ(rookOnD4.TraceFigureFromRoot(SquareOf("e3")), SquareOf("e3")) << "empty and never reached";
  EXPECT_EQ(rookOnD4.TraceFigureFromRoot(SquareOf("a4")), NO_SQUARE) << "empty at the root, then reached";
  // The first move of the line is left out when the parent is the root.
  TChessboard& first = PlayVariantLine(*root, {"a1a4"});
  EXPECT_EQ(first.TraceFigureFromAfterFirstMove(SquareOf("a1")), SquareOf("a1"));
  EXPECT_EQ(root->TraceFigureFromRoot(SquareOf("a1")), SquareOf("a1")) << "a root";
  // Captured on the way: 255.
  TChessboard& taken = PlayVariantLine(*root, {"a1a2", "e8e7"});
  EXPECT_EQ(taken.TraceFigureFromRoot(SquareOf("a2")), NO_SQUARE);
  // A pass leaves the square where it is.
  TChessboard& black = PlayVariantLine(*root, {"a1a3"});
  TChessboard& blackMoved = PlayVariantLine(black, {"e8d8"});
  TChessboard& passed = PlyCopy(blackMoved);
  ASSERT_TRUE(passed.MakeWhiteNullMove());
  EXPECT_EQ(passed.TraceFigureFromRoot(SquareOf("a1")), SquareOf("a3"));
  EXPECT_EQ(passed.TraceFigureBackToRoot(SquareOf("a3")), SquareOf("a1"));
}

TEST(FigureTracing, StopsAtTheSetUpPosition) {
  // The FEN's en-passant square is a made-up double step above the root; the
  // pawn it moved stood on d5 at the root.
  TOwnedChessboard root = FENPosition("4k3/8/8/3pP3/8/8/8/4K3 w - d6", 9);
  TChessboard& child = PlayVariantLine(*root, {"e1e2", "e8e7"});
  EXPECT_EQ(child.TraceFigureFromRoot(SquareOf("d5")), SquareOf("d5"));
  EXPECT_EQ(child.TraceFigureBackToRoot(SquareOf("d5")), SquareOf("d5"));
}

TEST(WhiteNullMove, RefusedInCheck) {
  TOwnedChessboard check = FENPosition("4k3/8/8/8/8/8/8/r3K3 w - -", 9);
  TChessboard& copy = PlyCopy(*check);
  const TMove lastMove = copy.m_LastMove;
  EXPECT_FALSE(copy.MakeWhiteNullMove());
  EXPECT_EQ(copy.m_nMoves, check->m_nMoves);
  EXPECT_TRUE(copy.m_LastMove.IsSameMove(lastMove));

  TOwnedChessboard quiet = FENPosition("4k3/8/8/8/8/8/8/R3K3 w - -", 9);
  TChessboard& pass = PlyCopy(*quiet);
  quiet->m_pSearchData->m_awFFMCutDepth[8] = 7;
  ASSERT_TRUE(pass.MakeWhiteNullMove());
  EXPECT_EQ(pass.m_nMoves, 8);
  EXPECT_EQ(pass.m_LastMove.m_From, SquareOf("e1"));
  EXPECT_TRUE(pass.m_LastMove.IsPass());
  EXPECT_EQ(quiet->m_pSearchData->m_awFFMCutDepth[8], 0) << "the entry of the new ply is cleared";
}

TEST(MoveWithFlag, ReadsBackSquareAndFlag) {
  const TMoveWithFlag record = MakeMoveWithFlag(TMove{12, 28, 0, 5}, 3);
  EXPECT_EQ(GetFromSquareAndFlag(record).m_Square, 12);
  EXPECT_EQ(GetFromSquareAndFlag(record).m_Flag, 3);
  const TMoveWithFlag none = MakeMoveWithFlag(TMove{255, 255, 255, -1}, 0);
  EXPECT_EQ(GetFromSquareAndFlag(none).m_Square, NO_SQUARE);
  EXPECT_EQ(GetFromSquareAndFlag(none).m_Flag, 0);
}
