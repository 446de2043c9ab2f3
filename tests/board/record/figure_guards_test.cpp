/*
 * Exercises guards that change a position for the length of a scope and undo it on leaving, plus
 * the repair of the white figure lists. Each guard test checks the changed state inside a block
 * and the restored state after it. Nested guards are undone in reverse order of construction.
 */
#include "board/record/figure_guards.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/positions.h"

namespace {

// The derived members the guards must give back unchanged.
void ExpectSameDerivedMembers(const TChessboard& actual, const TChessboard& expected) {
  // The white figure lists are not compared, because putting a figure back can change their slot
  // order.
  EXPECT_EQ(std::memcmp(actual.m_Board, expected.m_Board, 64), 0);
  EXPECT_EQ(std::memcmp(actual.m_aFigureCounts, expected.m_aFigureCounts, FC_COUNT), 0);
  EXPECT_EQ(actual.m_bFigureListsValid, expected.m_bFigureListsValid);
  EXPECT_EQ(actual.m_WhiteKing.Square(), expected.m_WhiteKing.Square());
  EXPECT_EQ(actual.m_BlackKing.Square(), expected.m_BlackKing.Square());
  EXPECT_EQ(actual.m_wFlags2, expected.m_wFlags2);
}

}  // namespace

TEST(LiftedFigure, TakesTheFigureOffAndPutsItBack) {
  TChessboard board = MakePosition("Ke1 Ra1 Rh1 Qd1 ke8 pe7");
  const TChessboard before = board;
  {
    TLiftedFigure rook(board, static_cast<TSquare>(SquareOf("a1")));
    EXPECT_EQ(board.m_Board[SquareOf("a1")], EMPTY);
    EXPECT_EQ(board.m_aFigureCounts[FC_WHITE_ROOKS], 1);
    // With a1 lifted, the remaining rook moves up into slot 0, so code reading only the first
    // count slots still finds it.
    EXPECT_EQ(board.m_aWhiteRooks[0], SquareOf("h1"));
    TLiftedFigure queen(board, static_cast<TSquare>(SquareOf("d1")));
    EXPECT_EQ(board.m_aFigureCounts[FC_WHITE_QUEENS], 0);
    TLiftedFigure king(board, static_cast<TSquare>(SquareOf("e8")));
    // Lifting a king leaves its recorded square in place.
    EXPECT_EQ(board.m_BlackKing.Square(), SquareOf("e8"));
  }
  ExpectSameDerivedMembers(board, before);
  // The rook that was lifted from a1 returns at the end of the list, behind h1.
  EXPECT_EQ(board.m_aWhiteRooks[1], SquareOf("a1"));
  EXPECT_EQ(board.m_WhiteQueen, SquareOf("d1"));
}

TEST(TrialMove, PlaysOnCountsAndListsThenTakesBack) {
  TChessboard board = MakePosition("Ke1 Qd1 Rh1 Pb7 ka8 nc8");
  const TChessboard before = board;
  {
    // The pawn takes the knight on c8, and passing 0 as the promotion figure gives a queen.
    TTrialMove promotion(board, static_cast<TSquare>(SquareOf("b7")), static_cast<TSquare>(SquareOf("c8")), 0);
    EXPECT_EQ(board.m_Board[SquareOf("c8")], WHITE_QUEEN);
    EXPECT_EQ(board.m_aFigureCounts[FC_WHITE_QUEENS], 2);
    EXPECT_EQ(board.m_aFigureCounts[FC_WHITE_PAWNS], 0);
    EXPECT_EQ(board.m_aFigureCounts[FC_BLACK_KNIGHTS], 0);
    // The record has a single square for the white queen, and with two queens on the board the
    // lists are marked invalid.
    EXPECT_EQ(board.m_bFigureListsValid, 0);
  }
  ExpectSameDerivedMembers(board, before);
  EXPECT_EQ(board.m_WhiteQueen, SquareOf("d1"));
  {
    TTrialMove kingMove(board, static_cast<TSquare>(SquareOf("e1")), static_cast<TSquare>(SquareOf("f2")), 0);
    // A second trial move runs on top of the first; the promoted rook joins h1 in the next list
    // slot.
    TTrialMove underPromotion(board, static_cast<TSquare>(SquareOf("b7")), static_cast<TSquare>(SquareOf("b8")), ROOK);
    EXPECT_EQ(board.m_WhiteKing.Square(), SquareOf("f2"));
    EXPECT_EQ(board.m_Board[SquareOf("b8")], WHITE_ROOK);
    EXPECT_EQ(board.m_aWhiteRooks[1], SquareOf("b8"));
  }
  ExpectSameDerivedMembers(board, before);
}

TEST(RepairWhiteFigureLists, RefillsBrokenListsInSquareOrder) {
  TChessboard board = MakePosition("Ke1 Nb1 Ng1 Bc1 Qd1 ke8");
  // Both knight slots name g1 and the queen's square is lost, so the right answers can come only
  // from the board.
  board.m_aWhiteKnights[0] = board.m_aWhiteKnights[1] = static_cast<TSquare>(SquareOf("g1"));
  board.m_WhiteQueen = NO_SQUARE;
  board.RepairWhiteFigureLists();
  EXPECT_EQ(board.m_aWhiteKnights[0], SquareOf("b1"));
  EXPECT_EQ(board.m_aWhiteKnights[1], SquareOf("g1"));
  EXPECT_EQ(board.m_aWhiteBishops[0], SquareOf("c1"));
  EXPECT_EQ(board.m_WhiteQueen, SquareOf("d1"));
}

TEST(ChessboardRestorer, CopiesTheSavedRecordBack) {
  TChessboard board = MakePosition("Ke1 ke8");
  {
    TChessboardRestorer restorer(&board);
    board.SetSquare(SquareOf("d4"), WHITE_QUEEN);
    board.m_nMoves = 9;
  }
  EXPECT_EQ(board.m_Board[SquareOf("d4")], EMPTY);
  EXPECT_EQ(board.m_nMoves, 0);
  // A null board must be accepted, both here and when the guard is destroyed.
  TChessboardRestorer nothing(nullptr);
}
