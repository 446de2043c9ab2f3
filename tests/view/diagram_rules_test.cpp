#include <gtest/gtest.h>

#include <vector>

#include "view/diagram_recognition.h"

namespace {

constexpr int SIDE = 42;  // the square 0..41, its inner area 40 pixels wide

// One light square with a figure drawn row by row: each row a black pixel
// at both ends of its span and white between.
struct TSpan {
  int m_nTop, m_nBottom, m_nLeft, m_nRight;
};

TDiagramPicture SquareWith(const std::vector<TSpan>& spans) {
  TDiagramPicture picture;
  picture.m_nWidth = picture.m_nHeight = SIDE;
  picture.m_vGrey.assign(SIDE * SIDE, 255);
  picture.m_nLeft = picture.m_nTop = 0;
  picture.m_nRight = picture.m_nBottom = 8 * SIDE - 1;
  for (const TSpan& span : spans)
    for (int y = span.m_nTop; y <= span.m_nBottom; ++y) {
      picture.m_vGrey[size_t(y * SIDE + span.m_nLeft)] = 0;
      picture.m_vGrey[size_t(y * SIDE + span.m_nRight)] = 0;
    }
  return picture;
}

TEST(DiagramRulesTest, SquaresAreJudgedByTheirRows) {
  constexpr TSquareRect SQUARE{0, 0, SIDE - 1, SIDE - 1};
  // A narrow head on a plain body: a pawn, but a bishop on the edge ranks.
  const TDiagramPicture pawn = SquareWith({{5, 8, 18, 23}, {9, 35, 13, 28}});
  EXPECT_EQ(ClassifySquare(pawn, SQUARE, 3, 3), WHITE_PAWN);
  EXPECT_EQ(ClassifySquare(pawn, SQUARE, 3, 0), WHITE_BISHOP);
  EXPECT_EQ(ClassifySquare(pawn, SQUARE, 4, 7), WHITE_BISHOP);
  // At most two rows with an edge: empty.
  EXPECT_EQ(ClassifySquare(SquareWith({{10, 11, 10, 30}}), SQUARE, 1, 1), EMPTY);
  // A head leaning to one side over a wide body: a knight.
  const TDiagramPicture knight = SquareWith({{4, 12, 3, 16}, {13, 36, 4, 36}});
  EXPECT_EQ(KindOf(ClassifySquare(knight, SQUARE, 2, 2)), KNIGHT);
}

}  // namespace
