#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "view/answering_host.h"
#include "view/exchange/diagram_recognition.h"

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

// A whole diagram of such figures: 8 × SIDE pixels of grey and white
// squares inside a white margin, 4 bytes a pixel (blue, green, red, unused).
struct TPlaced {
  int m_nFile, m_nRank;
  std::vector<TSpan> m_vOutline;  // black ends of each row
  std::vector<TSpan> m_vInside;   // drawn over the row between the ends
  uint8_t m_nInside;
};

constexpr int MARGIN = 8, SIZE = 8 * SIDE + 2 * MARGIN;

std::vector<uint8_t> PaintBoard(const std::vector<TPlaced>& figures) {
  std::vector<uint8_t> grey(SIZE * SIZE, 255);
  const auto at = [&](int file, int rank, int x, int y) -> uint8_t& {
    return grey[size_t((MARGIN + (7 - rank) * SIDE + y) * SIZE + MARGIN + file * SIDE + x)];
  };
  for (int rank = 0; rank < 8; ++rank)
    for (int file = 0; file < 8; ++file)
      if ((file + rank) % 2 == 0)
        for (int y = 0; y < SIDE; ++y)
          for (int x = 0; x < SIDE; ++x) at(file, rank, x, y) = 150;
  for (const TPlaced& figure : figures) {
    for (const TSpan& span : figure.m_vOutline)
      for (int y = span.m_nTop; y <= span.m_nBottom; ++y)
        for (int x = span.m_nLeft; x <= span.m_nRight; ++x)
          at(figure.m_nFile, figure.m_nRank, x, y) = x == span.m_nLeft || x == span.m_nRight ? 0 : 255;
    for (const TSpan& span : figure.m_vInside)
      for (int y = span.m_nTop; y <= span.m_nBottom; ++y)
        for (int x = span.m_nLeft; x <= span.m_nRight; ++x) at(figure.m_nFile, figure.m_nRank, x, y) = figure.m_nInside;
  }
  std::vector<uint8_t> pixels;
  for (const uint8_t g : grey) pixels.insert(pixels.end(), {g, g, g, 0});
  return pixels;
}

TDiagramResult ReadBoard(const std::vector<TPlaced>& figures, TDiagramPicture& picture) {
  return RecogniseDiagram(picture, SIZE, SIZE, 32, PaintBoard(figures).data());
}

// A cross over a body with a line down its middle, narrowing at the foot.
TPlaced King(int file, int rank, bool bBlack) {
  TPlaced king{file, rank, {{4, 7, 19, 21}, {8, 33, 5, 36}, {34, 35, 14, 27}}, {{8, 33, 20, 20}}, 0};
  // A black king is dark inside, with a light line down its middle.
  if (bBlack) king.m_vInside = {{8, 33, 6, 19}, {8, 33, 21, 35}};
  return king;
}

TPlaced Knight(int file, int rank, int bodyRight) { return {file, rank, {{4, 12, 3, 16}, {13, 36, 4, bodyRight}}, {}, 0}; }

TEST(DiagramRulesTest, ADiagramIsReadOnlyWhenItsFiguresAreSure) {
  const TPlaced pawn{3, 2, {{5, 8, 18, 23}, {9, 35, 13, 28}}, {}, 0};
  TDiagramPicture picture;
  ASSERT_EQ(ReadBoard({King(4, 0, false), King(4, 7, true), pawn, Knight(2, 2, 36)}, picture),
            TDiagramResult::Recognised);
  TFigureCode expected[64] = {};
  expected[4] = WHITE_KING;
  expected[60] = BLACK_KING;
  expected[19] = WHITE_PAWN;
  expected[18] = WHITE_KNIGHT;
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), std::begin(picture.m_aSquares)));
  // A board without a king of each colour is a misread.
  EXPECT_EQ(ReadBoard({King(4, 0, false), pawn}, picture), TDiagramResult::Uncertain);
  EXPECT_EQ(ReadBoard({King(4, 0, false), King(4, 7, false)}, picture), TDiagramResult::Uncertain);
  // A knight whose base is under two thirds of the square: its reading is
  // chance.
  EXPECT_EQ(ReadBoard({King(4, 0, false), King(4, 7, true), Knight(2, 2, 26)}, picture), TDiagramResult::Uncertain);
  // A cross over a wide base: the bishop rule (a narrow top, not plain, a
  // base) comes before the king rule and reads it as a bishop, so the board
  // has one king only.
  TPlaced kingOnABase = King(4, 0, false);
  kingOnABase.m_vOutline = {{4, 7, 19, 21}, {8, 35, 5, 36}};
  EXPECT_EQ(ReadBoard({kingOnABase, King(4, 7, true)}, picture), TDiagramResult::Uncertain);
  EXPECT_EQ(picture.m_aSquares[4], WHITE_BISHOP);
  // An empty board is sure.
  EXPECT_EQ(ReadBoard({}, picture), TDiagramResult::Recognised);
  // Unsure, the paste says so and changes no square.
  TAnsweringHost host;
  TFigureCode squares[64] = {};
  squares[0] = BLACK_ROOK;
  const std::vector<uint8_t> oneKing = PaintBoard({King(4, 0, false)});
  EXPECT_FALSE(RecogniseBoardPicture(SIZE, SIZE, 32, oneKing.data(), squares));
  EXPECT_TRUE(host.Said("The diagram could not be read"));
  EXPECT_EQ(squares[0], BLACK_ROOK);
  EXPECT_EQ(squares[4], EMPTY);
}

}  // namespace
