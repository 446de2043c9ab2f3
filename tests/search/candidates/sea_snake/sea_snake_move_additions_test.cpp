#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

// The moves the sea-snake walk adds to the king's steps: the tracked
// figures that keep their guard, the checking pawn captures White can
// repeat, and the moves of the figures recorded on the line.

TEST(SeaSnakeMoveAdditions, TrackedFigureMovesKeepTheWatchedSquareGuarded) {
  // The rook d1 alone keeps the knight c6 from d4.
  TSearchProblem problem("k7/8/2n5/8/8/K7/8/3R4 w - -", 21);
  TChessboard& root = problem.Root();
  TMove moves[CANDIDATE_LIST_SIZE];
  EXPECT_EQ(root.AppendTrackedFigureMovesKeepingGuard(3, moves), 3) << "no tracked figure: nothing appended";
  TSquareSet watched;
  watched.AddUnique(TSquare(SquareOf("d4")));
  problem.Problem().m_mapSeaSnakeFigureSquares[TSquare(SquareOf("d1"))][TSquare(SquareOf("c6"))] = watched;
  const uint8_t count = root.AppendTrackedFigureMovesKeepingGuard(0, moves);
  // Along the file the rook still sees d4; on d4 itself the knight takes it
  // unpunished, and off the file d4 is free.
  EXPECT_EQ(MoveTexts(moves, count), (std::vector<std::string>{"d1d2", "d1d3", "d1d5", "d1d6", "d1d7", "d1d8"}));
}

TEST(SeaSnakeMoveAdditions, CheckingPawnCapturesThatWhiteCanRepeat) {
  struct Case {
    const char* fen;
    std::vector<std::string> appended;
    const char* why;
  } cases[] = {
      {"7k/7p/6K1/8/8/7Q/8/8 w - -", {"h3h7"}, "Qxh7 mates"},
      {"7k/7p/8/8/8/8/8/K6R w - -", {}, "the king takes the rook back"},
      // Qxc3+ Kh7 Qc2+ and Black has only Kh8: White can repeat the check.
      {"7k/8/8/7K/8/2p5/2Q5/6R1 w - -", {"c2c3"}, "the king h5 takes h6 from Black"},
      {"7k/8/8/8/8/2p5/2Q5/K5R1 w - -", {}, "after Qc2+ the king escapes to h6"},
  };
  for (const Case& c : cases) {
    TSearchProblem problem(c.fen, 21);
    TMove moves[CANDIDATE_LIST_SIZE];
    const uint8_t count = problem.Root().AppendCheckingPawnCapturesWithReturn(0, moves);
    EXPECT_EQ(MoveTexts(moves, count), c.appended) << c.why;
  }
}

TEST(SeaSnakeMoveAdditions, RecordedFigureMovesGiveBlackNothingMore) {
  // The rook g1 holds g7 and g8: after a pass Black has only h6 and h5. Off
  // the g-file, or on g6 and g7 where the pawn or the king takes it, Black
  // gains moves; Rg8+ leaves the king nothing but g8 and is dropped since it
  // opens that flight.
  TSearchProblem problem("7k/7p/8/8/8/K7/8/6R1 w - -", 21);
  TChessboard& root = problem.Root();
  root.m_pSearchData->m_aRecordedSquares.AddUnique(TSquare(SquareOf("g1")));
  TMove moves[CANDIDATE_LIST_SIZE];
  uint8_t count = root.GenerateRecordedFigureMoves(moves);
  EXPECT_EQ(MoveTexts(moves, count), (std::vector<std::string>{"g1g2", "g1g3", "g1g4", "g1g5"}));
  // A capture on a return square is written at once, untried: the rook f2,
  // pinned by the bishop g3, has no legal move, yet its capture of the
  // knight f7 stands.
  TSearchProblem pinned("7k/5n2/8/8/8/6b1/5R2/4K3 w - -", 21);
  TSearchData& data = *pinned.Root().m_pSearchData;
  data.m_aRecordedSquares.AddUnique(TSquare(SquareOf("f2")));
  EXPECT_EQ(pinned.Root().GenerateRecordedFigureMoves(moves), 0);
  data.m_aReturnSquares.AddUnique(TSquare(SquareOf("f7")));
  count = pinned.Root().GenerateRecordedFigureMoves(moves);
  EXPECT_EQ(MoveTexts(moves, count), std::vector<std::string>{"f2f7"});
}

TEST(SeaSnakeMoveAdditions, RecordedFigureIsFollowedAlongTheLine) {
  TSearchProblem problem("7k/7p/8/8/8/K7/8/6R1 w - -", 21);
  TChessboard& root = problem.Root();
  TChessboard& moved = PlayLine(root, {"g1g4", "h7h6"});
  moved.m_pSearchData->m_aRecordedSquares.AddUnique(TSquare(SquareOf("g1")));
  TMove moves[CANDIDATE_LIST_SIZE];
  EXPECT_EQ(moved.GenerateRecordedFigureMoves(moves), 0) << "the line carries no capture mark: no way back";
  moved.m_wFlags |= F_CANDIDATE_CAPTURE_RECORDED;
  moved.m_pParent->m_wFlags |= F_CANDIDATE_CAPTURE_RECORDED;
  const uint8_t count = moved.GenerateRecordedFigureMoves(moves);
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; ++i) EXPECT_EQ(moves[i].m_From, SquareOf("g4")) << MoveText(moves[i]);
}
