/*
 * Checks when a position may be answered from the temporary register and which board it is looked
 * up as. The fixture joins a problem, which owns the register, to a parent board. The tests then
 * vary the last move, the parent or the play mode while the stored entry stays the same, so a
 * changed answer comes from the probe and not from the data.
 */
#include <gtest/gtest.h>

#include "problems/problem.h"
#include "register_support.h"

namespace {

class RegisterProbeTest : public ::testing::Test {
 protected:
  RegisterProbeTest() {
    m_Problem.m_tempRegister.Resize(0x40, false);
    m_Problem.m_tempRegister.m_nMaxElements = 1000;
    m_Parent.m_pProblem = &m_Problem;
  }
  // The board must already show lastMove as made, because nothing here plays it. The child points
  // into the fixture and must not outlive it.
  TChessboard Child(const TBoard& board, TMove lastMove, uint16_t plies) {
    TChessboard child = PositionOf(board, plies);
    child.m_pProblem = &m_Problem;
    child.m_pParent = &m_Parent;
    child.m_LastMove = lastMove;
    child.m_WhiteKingChecker = CHECKER_NONE;
    child.m_BlackKingChecker = CHECKER_NONE;
    return child;
  }
  TProblem m_Problem;
  TChessboard m_Parent;
};

TEST_F(RegisterProbeTest, DoubleStepBesideAnEnemyPawnIsNotLookedUp) {
  TBoard board = TestBoard(0);
  board[35] = BLACK_PAWN;  // d5, just arrived from d7
  board[36] = WHITE_PAWN;  // e5
  TChessboard child = Child(board, TMove{51, 35, 0, 0}, 9);
  m_Problem.m_tempRegister.Insert(9, child, true);
  // White might take en passant on d6, a right that the squares alone do not show.
  EXPECT_FALSE(child.IsMateInTemporaryRegister());
  child.m_LastMove = TMove{60, 59, 0, 0};  // another move: the squares tell all
  EXPECT_TRUE(child.IsMateInTemporaryRegister());
  child.m_pParent = nullptr;
  child.m_LastMove = TMove{51, 35, 0, 0};
  EXPECT_TRUE(child.IsMateInTemporaryRegister());
}

TEST_F(RegisterProbeTest, RookThatMovedAndCameBackIsNotLookedUp) {
  TBoard board = TestBoard(0);
  board[7] = WHITE_ROOK;
  TChessboard child = Child(board, TMove{15, 7, 0, 0}, 9);  // the rook came back to h1
  m_Parent.SetSquares(board.data());
  // A rook back in its corner looks like one that never moved, yet castling with it is lost.
  EXPECT_FALSE(child.IsRegisterSafe());
  child.m_LastMove = TMove{60, 59, 0, 0};
  EXPECT_TRUE(child.IsRegisterSafe());
  board[7] = EMPTY;
  EXPECT_TRUE(Child(board, TMove{15, 6, 0, 0}, 9).IsRegisterSafe());  // no rook in a corner
}

TEST_F(RegisterProbeTest, PassMarkGoesOnTheFirstEmptySquareOfTheModesParity) {
  TBoard board = TestBoard(0);
  board[0] = WHITE_ROOK;  // a1 taken: mode 2 marks c1
  TBoard marked = board;
  marked[2] = BLACK_BISHOP;
  m_Problem.m_tempRegister.Insert(9, PositionOf(marked), true);
  TChessboard position = PositionOf(board);
  position.m_pProblem = &m_Problem;
  EXPECT_FALSE(position.IsMateInTemporaryRegister());
  // Mode 2 takes squares with even numbers: 0 is occupied, so the mark goes on 2, where the stored
  // board has its bishop. Mode 1 takes odd ones and marks 1, which matches nothing stored.
  position.m_OneColorPlayMode = 2;
  EXPECT_TRUE(position.IsMateInTemporaryRegister());
  position.m_OneColorPlayMode = 1;  // b1
  EXPECT_FALSE(position.IsMateInTemporaryRegister());
}

}  // namespace
