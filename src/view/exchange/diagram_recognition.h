#pragma once
// A picture of a printed chess diagram read into a position: the board is
// found by its lines of alternating light and dark runs, cut into 64 squares,
// and each square is judged empty or a figure of a colour from grey levels,
// run lengths and pixel counts alone (no stored figure images). White plays
// up the picture: its bottom row of squares is rank 1.

#include <cstdint>
#include <vector>

#include "board/types.h"

// The working record of one recognition.
struct TDiagramPicture {
  int16_t m_nWidth = 0;
  int16_t m_nHeight = 0;
  std::vector<uint8_t> m_vGrey;  // one byte a pixel, rows top-down
  uint8_t m_nLight = 210;        // at or above: light
  uint8_t m_nDark = 96;          // below: dark, part of an outline
  int16_t m_nLeft = -1, m_nRight = -1, m_nTop = -1, m_nBottom = -1;
  TFigureCode m_aSquares[64] = {};

  uint8_t Grey(int x, int y) const { return m_vGrey[size_t(y) * size_t(m_nWidth) + size_t(x)]; }
  int BoardWidth() const { return m_nRight - m_nLeft + 1; }
  int BoardHeight() const { return m_nBottom - m_nTop + 1; }
};

// A square's rectangle in the picture, its bounds included.
struct TSquareRect {
  int m_nLeft, m_nTop, m_nRight, m_nBottom;
};

// The measurements of the figure in a square's inner area.
struct TSquareFeatures {
  int m_nRows = 0;
  int m_nHeight = 0;
  int m_nMaxWidth = 0;
  int m_nAverageWidth = 0;
  int m_nMinWidth = 0;
  int m_nInnerWidth = 0;
  bool m_bWideTop = false;
  int m_nHoles = 0;
  int m_nNarrowTopRows = 0;
  int m_nThinTopRows = 0;
  int m_nBaseRows = 0;
  int m_nMiddleWidth = 0;
  int m_nInteriorSpan = 0;
  int m_nLightInside = 0;
  int m_nMidInside = 0;
  int m_nAsymmetricRows = 0;
};

enum class TDiagramResult { Recognised, UnsupportedFormat, NotRecognised, Uncertain };

// Reads the picture: width × height pixels of bitsPerPixel bits, rows
// top-down, 4 bytes a pixel in the order blue, green, red, unused. Only 32
// bits per pixel are read. Uncertain when the figures read are not sure:
// a rook, bishop, queen or knight without a base two thirds of the square
// wide, or figures without one king of each colour (the squares then hold
// what was read).
TDiagramResult RecogniseDiagram(TDiagramPicture& picture, int width, int height, int bitsPerPixel,
                                const uint8_t* pixels);
// The light threshold the grey levels give (the initial one when none).
uint8_t ChooseLightThreshold(const TDiagramPicture& picture);
bool IsGridColumn(const TDiagramPicture& picture, int x);
bool IsGridRow(const TDiagramPicture& picture, int y);
TSquareFeatures MeasureSquare(const TDiagramPicture& picture, const TSquareRect& square);
// The figure in the square (EMPTY for none); file and rank from a1.
TFigureCode ClassifySquare(const TDiagramPicture& picture, const TSquareRect& square, int file, int rank);

// RecogniseDiagram with its messages: "Program is unable handle this
// format", "Image was not recognized properly" or "The diagram could not be
// read: …". On success the squares are written; otherwise they stay as they
// were.
bool RecogniseBoardPicture(int width, int height, int bitsPerPixel, const uint8_t* pixels, TFigureCode* squares);
