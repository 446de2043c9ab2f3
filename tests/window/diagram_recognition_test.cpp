#include "view/exchange/diagram_recognition.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <vector>

namespace {

struct TDiagramStyle {
  int m_nSquare;
  bool bHatched;
  int m_nMargin;  // white paper around the frame
};

// A printed diagram: a frame, white light squares, grey or hatched dark
// squares, and the figures as the chess glyphs of DejaVu Sans in black.
QImage PaintDiagram(const TFigureCode* squares, const TDiagramStyle& style) {
  const int board = 8 * style.m_nSquare;
  const int size = board + 2 * style.m_nMargin + 4;
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const int origin = style.m_nMargin + 2;
  painter.setPen(QPen(Qt::black, 2));
  painter.drawRect(origin - 1, origin - 1, board + 1, board + 1);
  QFont font("DejaVu Sans");
  font.setPixelSize(style.m_nSquare * 9 / 10);
  painter.setFont(font);
  for (int rank = 0; rank < 8; ++rank)
    for (int file = 0; file < 8; ++file) {
      const QRect square(origin + file * style.m_nSquare, origin + (7 - rank) * style.m_nSquare, style.m_nSquare,
                         style.m_nSquare);
      if ((file + rank) % 2 == 0) {
        if (style.bHatched)
          painter.fillRect(square, QBrush(Qt::black, Qt::BDiagPattern));
        else
          painter.fillRect(square, QColor(150, 150, 150));
      }
      const TFigureCode code = squares[file + 8 * rank];
      if (code == EMPTY) continue;
      static const char16_t WHITE_GLYPHS[] = {0, u'\u2654', u'\u2659', 0, u'\u2657', 0, 0, 0, u'\u2656',
                                              0, 0,         0,         u'\u2655'};
      const int kind = KindOf(code);
      const char16_t glyph = kind == KNIGHT ? u'\u2658' : WHITE_GLYPHS[kind];
      // A white figure is white inside the outline of its glyph, a black
      // one the filled glyph.
      const QString black(QChar(char16_t(glyph + 6)));
      if (IsWhite(code)) {
        painter.setPen(Qt::white);
        painter.drawText(square, Qt::AlignCenter, black);
      }
      painter.setPen(Qt::black);
      painter.drawText(square, Qt::AlignCenter, IsWhite(code) ? QString(QChar(glyph)) : black);
    }
  return image;
}

TDiagramResult Recognise(const QImage& image, TDiagramPicture& picture) {
  std::vector<uint8_t> pixels(size_t(image.width()) * size_t(image.height()) * 4);
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(pixels.data() + size_t(y) * size_t(image.width()) * 4, image.constScanLine(y),
                size_t(image.width()) * 4);
  return RecogniseDiagram(picture, image.width(), image.height(), 32, pixels.data());
}

std::string Squares(const TFigureCode* squares) {
  std::string text;
  for (int rank = 7; rank >= 0; --rank) {
    for (int file = 0; file < 8; ++file) {
      const TFigureCode code = squares[file + 8 * rank];
      const char* letters = " KP B   R   Q   N";
      char letter = code == EMPTY ? '.' : letters[KindOf(code)];
      if (code != EMPTY && !IsWhite(code)) letter = char(letter - 'A' + 'a');
      text += letter;
    }
    text += '/';
  }
  return text;
}

}  // namespace

// A diagram with every kind of both colours: the board is found, and the
// position read is either the exact one, the bottom row as rank 1, or the
// picture is refused as not read with certainty; never a wrong position.
// (These glyphs fill about two thirds of their squares, less than the
// figures the rules measure, and are refused.)
TEST(DiagramRecognitionTest, AGeneratedDiagramIsReadExactlyOrRefused) {
  TFigureCode squares[64] = {};
  squares[4] = WHITE_KING;
  squares[0] = WHITE_ROOK;
  squares[3] = WHITE_QUEEN;
  squares[2] = WHITE_BISHOP;
  squares[6] = WHITE_KNIGHT;
  squares[12] = WHITE_PAWN;
  squares[60] = BLACK_KING;
  squares[59] = BLACK_QUEEN;
  squares[63] = BLACK_ROOK;
  squares[53] = BLACK_PAWN;
  squares[57] = BLACK_KNIGHT;
  squares[58] = BLACK_BISHOP;
  for (const TDiagramStyle style : {TDiagramStyle{30, false, 10}, {40, false, 10}, {56, false, 6}}) {
    TDiagramPicture picture;
    const TDiagramResult result = Recognise(PaintDiagram(squares, style), picture);
    if (result == TDiagramResult::Recognised)
      EXPECT_EQ(Squares(picture.m_aSquares), Squares(squares)) << style.m_nSquare;
    else
      EXPECT_EQ(result, TDiagramResult::Uncertain) << style.m_nSquare;
  }
}

TEST(DiagramRecognitionTest, FormatsAndPicturesWithoutABoardAreRefused) {
  std::vector<uint8_t> white(64 * 64 * 4, 255);
  TDiagramPicture picture;
  EXPECT_EQ(RecogniseDiagram(picture, 64, 64, 24, white.data()), TDiagramResult::UnsupportedFormat);
  EXPECT_EQ(RecogniseDiagram(picture, 64, 64, 32, white.data()), TDiagramResult::NotRecognised);
  EXPECT_EQ(picture.m_nLight, 240);  // mostly white
  TFigureCode empty[64] = {};
  TDiagramPicture board;
  ASSERT_EQ(Recognise(PaintDiagram(empty, {40, false, 10}), board), TDiagramResult::Recognised);
  EXPECT_EQ(Squares(board.m_aSquares), Squares(empty));
}
