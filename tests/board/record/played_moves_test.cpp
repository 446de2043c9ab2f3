// The ranges over played moves of board/record/search_data.h: the refused moves are
// skipped, each visited child is the position's child slot with the move
// made, a black reply carries the maker's code, and a move is played only
// when the loop comes to it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "support/positions.h"

namespace {

TChessboard& ChildSlotOf(TChessboard& position) { return position.m_pSearchData->m_pPlyStack[position.m_nMoves]; }

}  // namespace

TEST(PlayedMoves, BlackRepliesSkipTheRefusedAndVisitTheChildSlot) {
  // The rook on f1 holds the f-file: the king's steps onto it are refused.
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/4KR2 b - -", 10);
  TMove replies[] = {MakeMove("e8f8"), MakeMove("e8d8"), MakeMove("e8f7"), MakeMove("e8d7")};
  std::vector<std::string> visited;
  for (auto [child, reply, made] : PlayedBlackReplies(*position, 4, replies)) {
    visited.push_back(MoveText(reply));
    EXPECT_EQ(made, MM_MADE);
    EXPECT_EQ(&child, &ChildSlotOf(*position));
    EXPECT_EQ(child.m_pParent, position.get());
    EXPECT_EQ(child.m_nMoves, position->m_nMoves - 1);
    EXPECT_EQ(child.m_Board[reply.m_To], BLACK_KING);
    EXPECT_EQ(child.m_Board[SquareOf("e8")], EMPTY);
    EXPECT_EQ(MoveText(child.m_LastMove), MoveText(reply));
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"e8d8", "e8d7"}));

  TMove refused[] = {MakeMove("e8f8"), MakeMove("e8f7")};
  for (auto [child, reply, made] : PlayedBlackReplies(*position, 2, refused)) ADD_FAILURE() << MoveText(reply);
}

TEST(PlayedMoves, BlackRepliesCarryTheCodeAndPlayTheListOnlyAsFarAsTheLoop) {
  // Taking the last white pawn en passant leaves White its bare king.
  TOwnedChessboard position = FENPosition("4k3/8/8/8/3Pp3/8/8/4K3 b - d3", 10);
  TMove replies[] = {MakeMove("e8d7"), MakeMove("e4d3")};
  std::vector<uint8_t> codes;
  for (auto [child, reply, made] : PlayedBlackReplies(*position, 2, replies)) codes.push_back(made);
  EXPECT_EQ(codes, (std::vector<uint8_t>{MM_MADE, MM_DEFENDS}));
  EXPECT_EQ(replies[1].m_Priority, 1) << "the list is played: the capture carries its en-passant mark";

  TMove again[] = {MakeMove("e8d7"), MakeMove("e4d3")};
  for (auto [child, reply, made] : PlayedBlackReplies(*position, 2, again)) {
    EXPECT_EQ(MoveText(reply), "e8d7");
    break;
  }
  EXPECT_EQ(again[1].m_Priority, 0) << "a reply after the loop's end is not played";
}

TEST(PlayedMoves, WhiteMovesSkipTheRefusedAndVisitTheChildSlot) {
  // The black rook on d8 holds the d-file against the white king.
  TOwnedChessboard position = FENPosition("3rk3/8/8/8/8/8/R7/4K3 w - -", 11);
  TMove moves[] = {MakeMove("e1d1"), MakeMove("e1f1"), MakeMove("e1d2"), MakeMove("a2a8")};
  std::vector<std::string> visited;
  for (auto [child, move] : PlayedWhiteMoves(*position, 4, moves)) {
    visited.push_back(MoveText(move));
    EXPECT_EQ(&child, &ChildSlotOf(*position));
    EXPECT_EQ(child.m_pParent, position.get());
    EXPECT_EQ(child.m_nMoves, position->m_nMoves - 1);
    EXPECT_EQ(child.m_Board[move.m_From], EMPTY);
    EXPECT_EQ(child.m_Board[move.m_To], position->m_Board[move.m_From]);
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"e1f1", "a2a8"}));
}
