/*
 * Checks the board's lookup tables against values worked out by hand or by plain arithmetic.
 * Squares count from a1 = 0 along the rank, so one rank up adds 8 and h8 is 63. Two helpers cut
 * the knight rows and the square-pair lists down to the entries in use, and the tests compare the
 * resulting vectors.
 */
#include "board/geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/move.h"
#include "support/positions.h"

namespace {

// The square gives its class, and the class gives both the row of offsets and how many of them
// count; the padding behind them is cut off.
std::vector<int> KnightOffsets(const char* square) {
  int knightClass = g_abKnightSquareClass[SquareOf(square)];
  const auto& row = g_anKnightJumpOffsets[knightClass];
  return std::vector<int>(row.begin(), row.begin() + g_abKnightJumpCount[knightClass]);
}

// The first byte of a list is its length, so the entries start at list + 1. Ask only for pairs
// that have a list, not for those answered with SQUARE_PAIR_ADJACENT.
std::vector<int> PairList(const char* figure, const char* target) {
  uint16_t entry = SquarePairLineEntry(SquareOf(figure), SquareOf(target));
  const uint8_t* list = SquarePairLineList(entry);
  return std::vector<int>(list + 1, list + 1 + list[0]);
}

}  // namespace

TEST(KnightTables, OffsetsRiseAndStayOnTheBoard) {
  EXPECT_EQ(KnightOffsets("a1"), (std::vector<int>{10, 17}));
  EXPECT_EQ(KnightOffsets("h8"), (std::vector<int>{-17, -10}));
  EXPECT_EQ(KnightOffsets("d4"), (std::vector<int>{-17, -15, -10, -6, 6, 10, 15, 17}));
  EXPECT_EQ(KnightOffsets("b5"), (std::vector<int>{-17, -15, -6, 10, 15, 17}));
}

TEST(KnightTables, ClassesMatchTheirSquaresAndPadTheirRows) {
  EXPECT_EQ(g_abKnightSquareClass[SquareOf("c3")], 0);
  EXPECT_EQ(g_abKnightSquareClass[SquareOf("f6")], 0);
  EXPECT_EQ(g_abKnightSquareClass[SquareOf("e7")], 1);
  EXPECT_EQ(g_abKnightSquareClass[SquareOf("a8")], 9);
  EXPECT_EQ(g_abKnightSquareClass[SquareOf("h1")], 24);
  for (int square = 0; square < 64; ++square) {
    int knightClass = g_abKnightSquareClass[square];
    int jumps = 0;
    for (int offset : {-17, -15, -10, -6, 6, 10, 15, 17}) {
      int target = square + offset;
      // The file test rejects jumps that wrap round the board's edge: h1 is 7, and 7 + 10 = 17 is
      // b3, six files away.
      bool onBoard = target >= 0 && target < 64 && Distance(FileOf(target) - FileOf(square)) <= 2;
      if (onBoard) {
        EXPECT_EQ(g_anKnightJumpOffsets[knightClass][jumps++], offset) << square;
      }
    }
    // Asserted, because the loop below takes entry jumps - 1 as the padding value: the row of a1
    // is 10, 17 and then 17 six times more.
    ASSERT_EQ(g_abKnightJumpCount[knightClass], jumps) << square;
    for (int entry = jumps; entry < 8; ++entry)
      EXPECT_EQ(g_anKnightJumpOffsets[knightClass][entry], g_anKnightJumpOffsets[knightClass][jumps - 1]);
  }
}

TEST(BoardTables, ValuesAndDistances) {
  EXPECT_EQ(g_abFigureValue[KindOf(BLACK_QUEEN)], 9);
  EXPECT_EQ(g_abFigureValue[KindOf(WHITE_KNIGHT)], 3);
  EXPECT_EQ(g_abFigureValue[KindOf(WHITE_KING)], 10);
  EXPECT_EQ(g_abFigureValue[0], 0);
  EXPECT_EQ(g_abEdgeDistance[3], 3);
  EXPECT_EQ(g_abCentreDistance[7], 3);
  EXPECT_EQ(g_abMainDiagonalMask[2], 0x24);
}

TEST(SquarePairLines, NeighboursAndTheSameSquareHaveNoList) {
  EXPECT_EQ(g_nSquarePairLineListsLength, 25924);
  EXPECT_EQ(SquarePairLineEntry(SquareOf("d4"), SquareOf("e5")), SQUARE_PAIR_ADJACENT);
  EXPECT_EQ(SquarePairLineEntry(SquareOf("d4"), SquareOf("d4")), SQUARE_PAIR_ADJACENT);
  EXPECT_EQ(SquarePairLineEntry(SquareOf("a1"), SquareOf("b1")), SQUARE_PAIR_ADJACENT);
}

TEST(SquarePairLines, PairOnOneDiagonalLeavesThatDiagonalOut) {
  uint16_t entry = SquarePairLineEntry(SquareOf("a1"), SquareOf("c3"));
  EXPECT_TRUE(entry & SQUARE_PAIR_SHARE_LINE);
  // Each listed square shares a line with a1 and another with c3. The first square of each
  // direction has 64 added, here a3 on the file and c1 on the rank; b2 and d4 are missing because
  // they lie on the pair's own diagonal.
  EXPECT_EQ(PairList("a1", "c3"), (std::vector<int>{SquareOf("a3") + 64, SquareOf("a5"), SquareOf("c1") + 64,
                                                     SquareOf("e1")}));
}

TEST(SquarePairLines, PairOffAnyLineListsEveryDirection) {
  EXPECT_FALSE(SquarePairLineEntry(SquareOf("a1"), SquareOf("b3")) & SQUARE_PAIR_SHARE_LINE);
  EXPECT_EQ(PairList("a1", "b3"), (std::vector<int>{SquareOf("a2") + 64, SquareOf("a3"), SquareOf("a4"),
                                                     SquareOf("b1") + 64, SquareOf("d1"), SquareOf("b2") + 64,
                                                     SquareOf("c3")}));
}

TEST(FigureLetters, BothLanguagesAnyCase) {
  for (char letter : {'S', 's', 'N', 'n'}) EXPECT_EQ(FigureLetterToKind(letter), KNIGHT);
  for (char letter : {'W', 'w', 'R', 'r'}) EXPECT_EQ(FigureLetterToKind(letter), ROOK);
  for (char letter : {'H', 'q'}) EXPECT_EQ(FigureLetterToKind(letter), QUEEN);
  for (char letter : {'G', 'b'}) EXPECT_EQ(FigureLetterToKind(letter), BISHOP);
  EXPECT_EQ(FigureLetterToKind('k'), KING);
  EXPECT_EQ(FigureLetterToKind('P'), PAWN);
  try {
    FigureLetterToKind('X');
    FAIL() << "no error for X";
  } catch (const std::string& text) {
    // The error is a plain std::string, which a handler for std::exception would not catch.
    EXPECT_EQ(text, "Unknown figure letter: X");
  }
}

TEST(FigureLetters, TablesBetweenLettersAndCodes) {
  EXPECT_EQ(g_abLetterToFigure['Q'], WHITE_QUEEN);
  EXPECT_EQ(g_abLetterToFigure['n'], BLACK_KNIGHT);
  // An unknown letter gives EMPTY here, whereas FigureLetterToKind throws.
  EXPECT_EQ(g_abLetterToFigure['x'], EMPTY);
  EXPECT_EQ(g_abFigureToLetter[WHITE_ROOK], 'R');
  EXPECT_EQ(g_abFigureToLetter[BLACK_PAWN], 'p');
  EXPECT_EQ(g_abFigureToLetter[EMPTY], 'E');
  EXPECT_EQ(g_abFigureToLetter[0x83], 'e');
}
