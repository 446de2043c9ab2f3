/*
 * Checks the set-up steps around register generation: counting the figures of a type on a board,
 * reading squares and heuristic names from text, matching a placement pattern, and naming a
 * board's type. Each test builds its own small board and compares fields or return values, so no
 * register data is needed.
 */
#include <gtest/gtest.h>

#include "board/record/owned_chessboard.h"
#include "board/text/position_text.h"
#include "board/text/special_heuristic_names.h"
#include "support/positions.h"

TEST(GeneratorSetup, InitForGeneratorCountsLettersAndGuardsTheLists) {
  TOwnedChessboard board;
  board->InitForGenerator("QQ");
  EXPECT_EQ(board->m_aFigureCounts[FC_WHITE_QUEENS], 2);
  EXPECT_FALSE(board->m_bFigureListsValid);
  // The same board is initialised again: the count of queens must fall back to 0, so the counts of
  // an earlier type do not add up.
  board->InitForGenerator("RRB");
  EXPECT_EQ(board->m_aFigureCounts[FC_WHITE_QUEENS], 0);
  EXPECT_EQ(board->m_aFigureCounts[FC_WHITE_ROOKS], 2);
  EXPECT_TRUE(board->m_bFigureListsValid);
  EXPECT_THROW(board->InitForGenerator("QK"), std::string);
}

TEST(GeneratorSetup, TextsAndPatterns) {
  const TSquareSet squares = ParseSetOfSquares("a1,a1 b2");
  ASSERT_EQ(squares.m_nCount, 2);
  EXPECT_EQ(squares.m_aSquares[1], SquareOf("b2"));
  EXPECT_EQ(ParseSetOfSquares("a1b2").m_nCount, 2);
  EXPECT_THROW(ParseSetOfSquares("a1 "), std::string);

  EXPECT_EQ(uint32_t(FindSpecialHeuristicByName("sh_zugzwang")), 0x80000000u);
  EXPECT_EQ(FindSpecialHeuristicByName("..."), 0x100);

  // The board holds three pawns that the pattern lacks and still matches.
  TOwnedChessboard kings = MakeOwnedPosition("Ke1 ke8 pa7 pd4 ph2");
  EXPECT_TRUE(MatchesFENPlacementPattern(*kings, "4k3/8/8/8/8/8/8/4K3"));
}

TEST(GeneratorSetup, RegisterTypeOfABoard) {
  TOwnedChessboard position = MakeOwnedPosition("Ke1 Ra1 Rh1 ke8 pd7");
  EXPECT_EQ(position->GetRegisterPositionType(), "RRp");
}

TEST(GeneratorSetup, BlackAttackersStandingOnASet) {
  TOwnedChessboard position = MakeOwnedPosition("Ke1 kh8 ra8 bb1");
  TSquareList64 set;
  set.AddUnique(TSquare(SquareOf("a8")));
  EXPECT_TRUE(position->IsBlackAttackerOfSquareInSet(TSquare(SquareOf("d8")), set));
  EXPECT_FALSE(position->IsBlackAttackerOfSquareInSet(TSquare(SquareOf("d7")), set));
  // b1 reaches d3 over the empty c2.
  set.AddUnique(TSquare(SquareOf("b1")));
  EXPECT_TRUE(position->IsBlackAttackerOfSquareInSet(TSquare(SquareOf("d3")), set));
}
