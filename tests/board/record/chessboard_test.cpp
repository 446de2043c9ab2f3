/*
 * Checks the defaults of a new position, the ownership of search data after a copy, and which move
 * fields decide equality.
 */
#include "board/chessboard.h"

#include <gtest/gtest.h>

#include "board/record/owned_chessboard.h"
#include "board/record/search_data.h"

TEST(Chessboard, FreshPositionIsEmptyWithNoKings) {
  TChessboard board;
  EXPECT_EQ(board.m_WhiteKing.m_File, -1);
  EXPECT_EQ(board.m_BlackKing.m_Rank, -1);
  EXPECT_EQ(board.m_wFlags2, 0x0004);
  EXPECT_EQ(board.m_nPass, 1);
  for (uint8_t square : board.m_aDLFUSquares) EXPECT_EQ(square, 0xFF);
  EXPECT_EQ(board.m_pSearchData, nullptr);
}

TEST(Chessboard, CopyConstructorClonesTheSearchData) {
  TOwnedChessboard owner;
  owner->SetSquare(4, WHITE_KING);
  TChessboard copy(*owner);
  ASSERT_NE(copy.m_pSearchData, nullptr);
  EXPECT_NE(copy.m_pSearchData, owner->m_pSearchData);
  EXPECT_EQ(copy.m_pSearchData->m_pOwnerChessboard, &copy);
  // One ply entry is sampled to show that its back pointer leads to the clone and not to the
  // owner's data.
  EXPECT_EQ(copy.m_pSearchData->m_pPlyStack[7].m_pSearchData, copy.m_pSearchData);
  EXPECT_EQ(copy.m_Board[4], WHITE_KING);
  copy.DeleteSearchData();  // a plain copy owns its clone until it frees it
}

TEST(Move, SameMoveIgnoresMarksAndPriority) {
  // a and b differ only in the mark bit and the priority; c shares a's priority, so its different
  // figure alone must make it unequal.
  TMove a{12, 28, 0x20 | QUEEN, 5};
  TMove b{12, 28, QUEEN, -1};
  TMove c{12, 28, KNIGHT, 5};
  EXPECT_TRUE(a.IsSameMove(b));
  EXPECT_FALSE(a.IsSameMove(c));
}
