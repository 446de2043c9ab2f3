/*
 * Pins the precomputed geometry tables and letter conversions to values worked out by hand. The
 * knight tables are read in two steps, from square to class and from class to a row of offsets
 * with its count. The square-pair tables give an entry for two squares, which leads to a list of
 * squares that have a line to both. Much of the checking concerns board edges, where a plain sum
 * of square numbers would run on into the next rank.
 */
#include "board/squares/geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "board/moves/move.h"
#include "support/positions.h"

namespace {

std::vector<int> KnightOffsets(const char* square) {
  int knightClass = g_abKnightSquareClass[SquareOf(square)];
  // Only the counted part of the row is copied, because rows of classes with fewer than eight
  // jumps are padded.
  const auto& row = g_anKnightJumpOffsets[knightClass];
  return std::vector<int>(row.begin(), row.begin() + g_abKnightJumpCount[knightClass]);
}

std::vector<int> PairList(const char* figure, const char* target) {
  // Use this only for pairs that have a list, not for those whose entry is SQUARE_PAIR_ADJACENT.
  // The first byte of a list is its length and the squares follow it.
  uint16_t entry = SquarePairLineEntry(SquareOf(figure), SquareOf(target));
  const uint8_t* list = SquarePairLineList(entry);
  return std::vector<int>(list + 1, list + 1 + list[0]);
}

}  // namespace

TEST(KnightTables, OffsetsRiseAndStayOnTheBoard) {
  EXPECT_EQ(KnightOffsets("a1"), (std::vector<int>{10, 17}));
  EXPECT_EQ(KnightOffsets("h8"), (std::vector<int>{-17, -10}));
  EXPECT_EQ(KnightOffsets("d4"), (std::vector<int>{-17, -15, -10, -6, 6, 10, 15, 17}));
  // b5 is square 33. The offsets -10 and 6 are absent because they would give 23 and 39, both on
  // the h-file.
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
      // The range test alone is not enough: from h1, square 7, the offset 10 gives 17, which is
      // b3. The file distance of 6 shows that this is no jump.
      bool onBoard = target >= 0 && target < 64 && FileDistance(target, square) <= 2;
      if (onBoard) {
        // The offsets are tried in rising order, so jumps is also the index at which the row must
        // hold this one.
        EXPECT_EQ(g_anKnightJumpOffsets[knightClass][jumps++], offset) << square;
      }
    }
    ASSERT_EQ(g_abKnightJumpCount[knightClass], jumps) << square;
    // The padding repeats the last real offset: the row for a1 is 10, 17 and then 17 six more
    // times.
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
  // 0x24 has bits 2 and 5 set, the files where the two long diagonals cross the rank with index 2.
  EXPECT_EQ(g_abMainDiagonalMask[2], 0x24);
}

TEST(Geometry, DistancesAndKnightJumpsDoNotWrapAroundTheEdge) {
  struct Case {
    const char *a, *b;
    int files, ranks, kingSteps;
    bool knightJump;
  } cases[] = {
      {"e4", "e4", 0, 0, 0, false}, {"a1", "h8", 7, 7, 7, false},
      {"h1", "a2", 7, 1, 7, false},  // next to each other by square number only
      {"d4", "e6", 1, 2, 2, true},  {"h2", "f3", 2, 1, 2, true},
      {"g1", "a3", 6, 2, 6, false},  // a knight's offset of 10 that leaves the board
  };
  for (const Case& c : cases) {
    const int a = SquareOf(c.a), b = SquareOf(c.b);
    EXPECT_EQ(FileDistance(a, b), c.files) << c.a << c.b;
    EXPECT_EQ(RankDistance(b, a), c.ranks) << c.a << c.b;
    // The king's distance is the larger of the file and rank distances: h1 and a2 have the
    // neighbouring numbers 7 and 8 but lie seven steps apart.
    EXPECT_EQ(SquareDistance(a, b), c.kingSteps) << c.a << c.b;
    EXPECT_EQ(SquareDistance(FileOf(a), RankOf(a), FileOf(b), RankOf(b)), c.kingSteps) << c.a << c.b;
    EXPECT_EQ(IsKnightJump(a, b), c.knightJump) << c.a << c.b;
    EXPECT_EQ(AreAdjacentOrEqual(a, b), c.kingSteps <= 1) << c.a << c.b;
  }
}

TEST(Geometry, EdgesAndCorners) {
  struct Case {
    const char* square;
    bool edge, corner;
    int edgeDistance;
  } cases[] = {{"a1", true, true, 0}, {"h8", true, true, 0}, {"h5", true, false, 0},
               {"e8", true, false, 0}, {"b7", false, false, 1}, {"d4", false, false, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsEdgeSquare(SquareOf(c.square)), c.edge) << c.square;
    EXPECT_EQ(IsCornerSquare(SquareOf(c.square)), c.corner) << c.square;
    EXPECT_EQ(EdgeDistance(SquareOf(c.square)), c.edgeDistance) << c.square;
  }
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
  // Adding 64, which lies above any square number, marks the first entry of each direction seen
  // from the first figure. From a1 the file gives a3 and a5, the rank c1 and e1. b2 is missing
  // because it lies on the shared diagonal.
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
    // The error is a thrown std::string, not a std::exception, so a handler must catch that type.
    FigureLetterToKind('X');
    FAIL() << "no error for X";
  } catch (const std::string& text) {
    EXPECT_EQ(text, "Unknown figure letter: X");
  }
}

TEST(FigureLetters, TablesBetweenLettersAndCodes) {
  EXPECT_EQ(g_abLetterToFigure['Q'], WHITE_QUEEN);
  EXPECT_EQ(g_abLetterToFigure['n'], BLACK_KNIGHT);
  // The table answers a letter that names no figure with EMPTY, where FigureLetterToKind throws.
  EXPECT_EQ(g_abLetterToFigure['x'], EMPTY);
  EXPECT_EQ(g_abFigureToLetter[WHITE_ROOK], 'R');
  EXPECT_EQ(g_abFigureToLetter[BLACK_PAWN], 'p');
  EXPECT_EQ(g_abFigureToLetter[EMPTY], 'E');
  EXPECT_EQ(g_abFigureToLetter[0x83], 'e');
}
