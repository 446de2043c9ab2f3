#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/positions.h"

// The white figure lists read by line, the first legal move of a white
// figure, and the post-passes over a scored move list.

namespace {

std::vector<int> RooksAndQueensOnFile(TChessboard& position, int file) {
  TSquare squares[16];
  const int count = position.ListWhiteRooksAndQueensOnFile(file, squares);
  return std::vector<int>(squares, squares + count);
}

std::string FirstMove(const char* fen, const char* square) {
  const TMove move = FENPosition(fen, 9)->FindFirstLegalMoveOfWhiteFigure(SquareOf(square));
  return move.IsPass() ? "none" : MoveText(move);
}

TMove Scored(const char* text, int8_t score) {
  TMove move = MakeMove(text);
  move.m_Priority = score;
  return move;
}

}  // namespace

TEST(WhiteRooksAndQueensOnLine, FromListsOrBoard) {
  TOwnedChessboard position = FENPosition("7k/8/8/Q7/8/R7/8/R6K w - -", 9);
  const std::vector<int> expected{SquareOf("a1"), SquareOf("a3"), SquareOf("a5")};
  EXPECT_EQ(RooksAndQueensOnFile(*position, 0), expected);
  position->m_bFigureListsValid = 0;
  EXPECT_EQ(RooksAndQueensOnFile(*position, 0), expected);
  TSquare squares[16];
  EXPECT_EQ(position->ListWhiteRooksAndQueensOnRank(2, squares), 1);
  EXPECT_EQ(squares[0], SquareOf("a3"));
  // Three rooks do not fit the lists: the board gives all of them.
  TOwnedChessboard three = FENPosition("7k/R7/8/8/R7/8/8/R6K w - -", 9);
  EXPECT_EQ(RooksAndQueensOnFile(*three, 0).size(), 3u);
}

TEST(FirstLegalMoveOfWhiteFigure, Cases) {
  struct Case {
    const char* fen;
    const char* square;
    const char* move;
  } cases[] = {
      {"7k/8/8/2P1P3/3B4/2P1P3/8/K7 w - -", "d4", "none"},  // only one-step moves are looked at
      {"7k/4P3/8/8/8/8/8/K7 w - -", "e7", "e7e8q"},
      {"7k/8/8/8/8/4r3/8/2N1K3 w - -", "c1", "c1e2"},  // interposes against the rook
      {"7k/8/8/8/8/4r3/2N5/4K3 w - -", "c2", "c2e3"},  // takes the checker
      {"4r2k/8/8/8/8/8/4N3/4K3 w - -", "e2", "none"},  // pinned
      {"7k/8/8/8/8/8/8/R5K1 w - -", "a1", "a1a2"},     // file - 1 off the board, then rank - 1, rank + 1
      {"7k/8/8/8/8/8/8/K1B5 w - -", "c1", "c1b2"},
      {"7k/8/8/8/8/8/8/K1Q5 w - -", "c1", "c1b1"},
      {"6k1/8/8/8/8/4r3/8/4K2R w - -", "h1", "none"},  // in check the rook neither takes nor interposes
  };
  for (const Case& c : cases) EXPECT_EQ(FirstMove(c.fen, c.square), c.move) << c.fen << " " << c.square;
}

TEST(ScoredMoveLists, AllKeptMovesOfOneFigure) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/R3K3 w - -", 9);
  TMove oneFigure[] = {Scored("a1a2", 0), Scored("a1a3", 5), Scored("e1e2", MOVE_DROPPED)};
  EXPECT_TRUE(TChessboard::AreAllKeptMovesOfOneFigure(*position, oneFigure, 3)) << "up to the first dropped";
  EXPECT_TRUE(TChessboard::AreAllKeptMovesOfOneFigure(*position, oneFigure, 1));
  TMove two[] = {Scored("a1a2", 0), Scored("e1e2", 1)};
  EXPECT_FALSE(TChessboard::AreAllKeptMovesOfOneFigure(*position, two, 2));
  TMove dropped[] = {Scored("a1a2", MOVE_DROPPED)};
  EXPECT_FALSE(TChessboard::AreAllKeptMovesOfOneFigure(*position, dropped, 1));
}

TEST(ScoredMoveLists, WhiteKingNearTheEdge) {
  // King in the corner: the moves beside it lose 18 and the list is sorted.
  TOwnedChessboard corner = FENPosition("7k/8/8/8/8/8/8/K2R4 w - -", 9);
  TMove moves[] = {Scored("d1d2", 0), Scored("d1b1", 0), Scored("d1c1", 3), Scored("e2e3", 0)};
  corner->LowerScoreOfMovesBesideWhiteKingNearEdge(moves, 4);
  EXPECT_EQ(MoveTexts(moves, 4), (std::vector<std::string>{"d1b1", "d1d2", "e2e3", "d1c1"}));
  EXPECT_EQ(moves[0].m_Priority, -18);
  // In the centre only a move right beside the king loses 4; otherwise the
  // list keeps its order.
  TOwnedChessboard centre = FENPosition("7k/8/8/8/4K3/8/8/3R4 w - -", 9);
  TMove beside[] = {Scored("d1d2", 0), Scored("d1d4", 0)};
  centre->LowerScoreOfMovesBesideWhiteKingNearEdge(beside, 2);
  EXPECT_EQ(MoveTexts(beside, 2), (std::vector<std::string>{"d1d4", "d1d2"}));
  EXPECT_EQ(beside[0].m_Priority, -4);
  TMove away[] = {Scored("d1d2", 2), Scored("d1a1", 0)};
  centre->LowerScoreOfMovesBesideWhiteKingNearEdge(away, 2);
  EXPECT_EQ(MoveTexts(away, 2), (std::vector<std::string>{"d1d2", "d1a1"}));
}
