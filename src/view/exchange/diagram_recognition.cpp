/*
 * Turns a 32-bit screenshot of a chess diagram into 64 figure codes. The pixels become greys, the
 * greys give a threshold for light, and the outermost columns and rows with chequered runs give
 * the board's edges. The board is then cut into 64 squares, each measured row by row and
 * classified from those measurements alone. Each step relies on what the one before stored in the
 * shared TDiagramPicture, so their order is fixed. A reading with doubtful figures or wrong king
 * counts is reported to the user and never reaches the caller's squares.
 */
#include "view/exchange/diagram_recognition.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "app/host.h"
#include "app/settings.h"

namespace {

// Sixteen bins of sixteen shades cover all 256 greys, so the literal 16 in the threshold
// arithmetic depends on this value.
constexpr int BINS = 16;

// One row of a square's inner area.
class TInnerRow {
 public:
  // Positions p count from the left end of the inner area, not of the picture; y is a picture row.
  TInnerRow(const TDiagramPicture& picture, int left, int width, int y)
      : m_Picture(picture), m_nLeft(left), m_nWidth(width), m_nY(y) {}

  // A grey from m_nDark up to just below m_nLight is neither light nor dark, so !IsLight does not
  // mean IsDark.
  bool IsLight(int p) const { return Grey(p) >= m_Picture.m_nLight; }
  bool IsDark(int p) const { return Grey(p) < m_Picture.m_nDark; }

  // The scan from the left: the inner edge and the raw stop, or nothing.
  std::optional<std::pair<int, int>> Left() const {
    // Stops at the first dark pixel, or where a light area begins after a pixel that was not
    // light, as when a shaded square meets a light figure. A row of one light or middle tone gives
    // nothing.
    for (int p = 0; p < m_nWidth; ++p) {
      if (IsDark(p)) {
        // For an outline two pixels wide the inner edge skips both: with light, dark, middle,
        // light the raw stop is 1 and the inner edge 3. Otherwise it is simply the next pixel,
        // which may lie outside the row when the stop is its last pixel.
        const bool bThin = p + 2 < m_nWidth && !IsLight(p + 1) && IsLight(p + 2);
        return std::pair{bThin ? p + 2 : p + 1, p};
      }
      if (p > 0 && IsLight(p) && !IsLight(p - 1)) return std::pair{p, p};
    }
    return std::nullopt;
  }
  // Mirror of Left(), scanning from the right. The two inner edges can meet or cross on a narrow
  // row, so callers compare them before using the span between.
  std::optional<std::pair<int, int>> Right() const {
    for (int p = m_nWidth - 1; p >= 0; --p) {
      if (IsDark(p)) {
        const bool bThin = p >= 2 && !IsLight(p - 1) && IsLight(p - 2);
        return std::pair{bThin ? p - 2 : p - 1, p};
      }
      if (p < m_nWidth - 1 && IsLight(p) && !IsLight(p + 1)) return std::pair{p, p};
    }
    return std::nullopt;
  }

 private:
  uint8_t Grey(int p) const { return m_Picture.Grey(m_nLeft + p, m_nY); }
  const TDiagramPicture& m_Picture;
  int m_nLeft, m_nWidth, m_nY;
};

// Whether the line of length pixels has at least 8 long runs, 4 of them
// light and 4 not.
template <typename Pixel>
bool HasBoardRuns(const TDiagramPicture& picture, int length, Pixel pixel) {
  // The shortest run that counts: 10 pixels for a length of 80, 12 for 160, 25 for 400. Short
  // runs, such as those of lettering or outlines, are ignored but still separate their neighbours.
  const int minimum = std::max(std::min(length / 8, 12), length / 16);
  int lightRuns = 0, otherRuns = 0, run = 0;
  bool bLight = false;
  // Goes one step past the end so that the last run is closed and counted too; pixel() is not
  // called there.
  for (int i = 0; i <= length; ++i) {
    const bool bEnd = i == length;
    const bool bThisLight = !bEnd && pixel(i) >= picture.m_nLight;
    if (i > 0 && (bEnd || bThisLight != bLight)) {
      if (run >= minimum) ++(bLight ? lightRuns : otherRuns);
      run = 0;
    }
    bLight = bThisLight;
    ++run;
  }
  return lightRuns + otherRuns >= 8 && lightRuns >= 4 && otherRuns >= 4;
}

// Whether the figure is drawn as the rules read figures: a rook, bishop,
// queen or knight stands on a base at least two thirds of the square wide
// (a king is told by its top, a pawn by its narrow head). Smaller figures
// (a font drawn well inside its squares) pass the width tests by chance,
// and kings, queens and knights are then read as other kinds.
bool IsWithinTheRules(const TSquareFeatures& features, TFigureCode code) {
  return KindOf(code) == PAWN || KindOf(code) == KING || features.m_nBaseRows >= 2;
}

// Whether the figures read hold one king of each colour, or there are none.
bool HasItsKings(const TFigureCode* squares) {
  // An empty board passes; a single figure without both kings does not.
  int figures = 0, whiteKings = 0, blackKings = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = squares[square];
    if (code == EMPTY) continue;
    ++figures;
    if (KindOf(code) == KING) ++(IsWhite(code) ? whiteKings : blackKings);
  }
  return figures == 0 || (whiteKings == 1 && blackKings == 1);
}

void Tell(const char* text) {
  CurrentHost().MessageBox(SelectLangText("Informacja", "Information", "Інформація"), text, TMessageButtons::Ok,
                           TMessageAnswer::Ok);
}

}  // namespace

// Looks for the grey from which pixels count as light, using every fourth pixel. The picture must
// not be empty, because pixels - 1 is unsigned.
uint8_t ChooseLightThreshold(const TDiagramPicture& picture) {
  int bins[BINS] = {};
  const size_t pixels = picture.m_vGrey.size();
  for (size_t i = 0; i < pixels; i += 4) ++bins[picture.m_vGrey[i] / 16];
  const int n = int((pixels - 1) / 4 + 1);
  // With over a quarter of the samples nearly white, the top bin alone is light.
  if (bins[BINS - 1] > n / 4) return 240;
  int above = 0;
  for (int bin = BINS - 1; bin >= 0; --bin) {
    // Walking down from white, once over a quarter of the samples lie above, the first bin
    // exceeding its upper neighbour by more than 1% starts the next peak. The threshold is that
    // bin's upper end: bin 9 gives 160, or 176 if the bin itself holds over a quarter.
    if (bin < BINS - 1 && above > n / 4 && bins[bin] > bins[bin + 1] && bins[bin] - bins[bin + 1] > n / 100) {
      int threshold = (bin + 1) * 16;
      if (threshold < 180 && bins[bin] > n / 4) threshold += 16;
      return uint8_t(threshold);
    }
    above += bins[bin];
  }
  return 210;
}

bool IsGridColumn(const TDiagramPicture& picture, int x) {
  return HasBoardRuns(picture, picture.m_nHeight, [&](int y) { return picture.Grey(x, y); });
}

bool IsGridRow(const TDiagramPicture& picture, int y) {
  return HasBoardRuns(picture, picture.m_nWidth, [&](int x) { return picture.Grey(x, y); });
}

// Measures the figure inside the square, leaving out a one-pixel border: edges 0 and 49 give w =
// 48.
TSquareFeatures MeasureSquare(const TDiagramPicture& picture, const TSquareRect& square) {
  TSquareFeatures f;
  const int w = square.m_nRight - square.m_nLeft - 1;
  const int firstRow = square.m_nTop + 1;
  const int lastRow = square.m_nBottom - 1;
  f.m_nInnerWidth = w;
  // Starts above any measurable width, so the first row measured replaces it.
  f.m_nMinWidth = w + 1;
  if (w <= 0 || lastRow < firstRow) return f;
  const auto row = [&](int y) { return TInnerRow(picture, square.m_nLeft + 1, w, y); };
  int t = -1, b = -1;
  for (int y = firstRow; y <= lastRow; ++y)
    if (row(y).Left()) {
      if (t < 0) t = y;
      b = y;
    }
  if (t < 0) return f;
  f.m_nHeight = b - t + 1;

  // The right reference is the right end of the base: of its last row, or
  // of the row examined when the figure has no base.
  int rightReference = w - 1;
  // Climbs from the lowest row while the inner span is at least two thirds of w (32 of 48). Each
  // base row moves the reference, so the topmost base row decides it.
  for (int y = b; y >= t; --y) {
    const auto left = row(y).Left();
    const auto right = row(y).Right();
    if (right && (f.m_nBaseRows == 0 || (left && right->first - left->first + 1 >= 2 * w / 3)))
      rightReference = right->second;
    if (!left || !right || right->first - left->first + 1 < 2 * w / 3) break;
    ++f.m_nBaseRows;
  }
  if (t < b) {
    // Widths here and at the top run to the base's right end, not to the row's own, so the base
    // must be measured first.
    const int middle = (t + b) / 2;
    const int band = (lastRow - firstRow + 1) / 12;
    for (int y = std::max(t, middle - band); y <= std::min(b, middle + band); ++y)
      if (const auto left = row(y).Left()) f.m_nMiddleWidth = std::max(f.m_nMiddleWidth, rightReference - left->second + 1);
    // The top zone reaches 16% of a square's height below t: 8 rows for a board 400 high.
    const int topEnd = std::min(t + (picture.BoardHeight() / 8) * 16 / 100, b);
    for (int y = t; y <= topEnd; ++y)
      if (const auto left = row(y).Left(); left && rightReference - left->second + 1 >= (picture.BoardWidth() / 8) * 3 / 4)
        f.m_bWideTop = true;
  }
  // Counts off-centre rows from the top down to the first centred row with an open interior. With
  // w = 48, inner edges 10 and 25 miss by 13 and count; 20 and 27 miss by 1 and end the scan.
  for (int y = t; y <= b; ++y) {
    const auto left = row(y).Left();
    const auto right = row(y).Right();
    if (!left || !right) continue;
    if (std::abs(left->first + right->first - w) > 5) {
      ++f.m_nAsymmetricRows;
    } else if (left->first <= right->first && left->second < right->second) {
      break;
    }
  }
  int sum = 0;
  for (int y = t; y <= b; ++y) {
    const TInnerRow inner = row(y);
    const auto left = inner.Left();
    if (!left) continue;
    const auto right = inner.Right();
    const bool bOpen = right && left->first < right->first;
    const int width = bOpen ? right->second - left->second + 1 : 1;
    // Both counters grow only while equal to m_nRows, so they count the unbroken run of such rows
    // at the top; this must precede ++m_nRows.
    if (f.m_nThinTopRows == f.m_nRows && (!bOpen || (w > 34 && width < 5))) ++f.m_nThinTopRows;
    if (f.m_nNarrowTopRows == f.m_nRows && (!bOpen || width <= w / 4)) ++f.m_nNarrowTopRows;
    ++f.m_nRows;
    f.m_nMaxWidth = std::max(f.m_nMaxWidth, width);
    f.m_nMinWidth = std::min(f.m_nMinWidth, width);
    sum += width;
    // The two rows at either end are mostly outline and would distort the tone counts, so they add
    // nothing to the interior.
    if (!bOpen || y <= t + 1 || y >= b - 1) continue;
    f.m_nInteriorSpan += right->first - left->first + 1;
    int changes = 0;
    for (int p = left->first; p <= right->first; ++p) {
      const bool bLight = inner.IsLight(p);
      const bool bDark = inner.IsDark(p);
      f.m_nLightInside += bLight;
      f.m_nMidInside += !bLight && !bDark;
      // Only direct jumps between light and dark neighbours count, and a row needs two of them to
      // add to m_nHoles.
      if (p > left->first + 1 && p < right->first) {
        const bool bPreviousLight = inner.IsLight(p - 1);
        const bool bPreviousDark = inner.IsDark(p - 1);
        changes += (bPreviousLight && bDark) || (bPreviousDark && bLight);
      }
    }
    if (changes > 1) ++f.m_nHoles;
  }
  if (f.m_nRows > 0) f.m_nAverageWidth = sum / f.m_nRows;
  return f;
}

// The tests run in order and the first match wins, so moving one changes what the later ones
// receive.
TFigureCode ClassifySquare(const TDiagramPicture& picture, const TSquareRect& square, int file, int rank) {
  const TSquareFeatures f = MeasureSquare(picture, square);
  if (f.m_nRows <= 2) return EMPTY;
  const int w = f.m_nInnerWidth;
  const int darkInside = f.m_nInteriorSpan - f.m_nLightInside - f.m_nMidInside;
  const TFigureCode colour = f.m_nLightInside < darkInside ? BLACK : WHITE;
  // Half the average interior width. A figure is plain when at most this many interior pixels
  // differ from its colour: a span of 600 over 30 rows allows 10.
  const int q = f.m_nHeight > 0 ? f.m_nInteriorSpan / (2 * f.m_nHeight) : 0;
  const int c = colour == WHITE ? darkInside + f.m_nMidInside : f.m_nLightInside + f.m_nMidInside;
  const bool bPlain = f.m_nHoles <= 2 && c <= q;
  const bool bWideMiddle = f.m_nMiddleWidth > w / 2;
  // Pawns cannot stand on the first or last rank, so pawn-like shapes there become bishops.
  const bool bEdgeRank = rank == 0 || rank == 7;
  if (f.m_nAsymmetricRows >= 2 && bWideMiddle) return colour | KNIGHT;
  if (f.m_nNarrowTopRows >= 3 && !bPlain && f.m_nBaseRows >= 2) return colour | BISHOP;
  if (!bEdgeRank && f.m_nNarrowTopRows >= 3 && bPlain) return colour | PAWN;
  // Thin top rows are narrow ones too, so the bishop test has already taken such figures with two
  // or more base rows; only those with less base get here.
  if (!bPlain && bWideMiddle &&
      (f.m_nThinTopRows >= 3 || (f.m_nNarrowTopRows >= 3 && f.m_nMiddleWidth >= 3 * w / 4)))
    return colour | KING;
  if (bWideMiddle && (f.m_bWideTop || f.m_nAverageWidth >= 6 * w / 10)) {
    // On dark squares (a1 has sum 0) a queen's colour is judged again, more strictly for black:
    // 120 dark, 90 light and 10 middle pixels give white, since 120 is below 150.
    if ((file + rank) % 2 == 1) return colour | QUEEN;
    const bool bBlack = darkInside >= f.m_nLightInside * 10 / 6 && darkInside >= f.m_nLightInside + f.m_nMidInside;
    return (bBlack ? BLACK : WHITE) | QUEEN;
  }
  if (f.m_nNarrowTopRows < 3 && !bWideMiddle) return colour | ROOK;
  return colour | (bEdgeRank ? BISHOP : PAWN);
}

TDiagramResult RecogniseDiagram(TDiagramPicture& picture, int width, int height, int bitsPerPixel,
                                const uint8_t* pixels) {
  if (bitsPerPixel != 32) return TDiagramResult::UnsupportedFormat;
  // The sizes are stored as int16_t, hence the upper limit.
  if (width <= 0 || height <= 0 || width > INT16_MAX || height > INT16_MAX || !pixels)
    return TDiagramResult::NotRecognised;
  picture.m_nWidth = int16_t(width);
  picture.m_nHeight = int16_t(height);
  // Pixels are read as four bytes each without row padding, top row first. The fourth byte is
  // ignored, and the plain average makes the order of the other three irrelevant.
  picture.m_vGrey.resize(size_t(width) * size_t(height));
  for (size_t i = 0; i < picture.m_vGrey.size(); ++i)
    picture.m_vGrey[i] = uint8_t((pixels[4 * i] + pixels[4 * i + 1] + pixels[4 * i + 2]) / 3);
  // Must come before the grid search, which compares greys with m_nLight.
  picture.m_nLight = ChooseLightThreshold(picture);
  const auto first = [](int from, int to, int step, auto test) {
    for (int i = from; i != to; i += step)
      if (test(i)) return i;
    return -1;
  };
  picture.m_nLeft = int16_t(first(0, width, 1, [&](int x) { return IsGridColumn(picture, x); }));
  picture.m_nRight = int16_t(first(width - 1, -1, -1, [&](int x) { return IsGridColumn(picture, x); }));
  picture.m_nTop = int16_t(first(0, height, 1, [&](int y) { return IsGridRow(picture, y); }));
  picture.m_nBottom = int16_t(first(height - 1, -1, -1, [&](int y) { return IsGridRow(picture, y); }));
  if (picture.m_nLeft < 0 || picture.m_nRight < 0 || picture.m_nTop < 0 || picture.m_nBottom < 0 ||
      picture.m_nRight <= picture.m_nLeft || picture.m_nBottom <= picture.m_nTop)
    return TDiagramResult::NotRecognised;
  const double boardWidth = picture.BoardWidth();
  const double boardHeight = picture.BoardHeight();
  bool bSure = true;
  for (int rank = 0; rank < 8; ++rank)
    for (int file = 0; file < 8; ++file) {
      // Each square ends one pixel before the next begins, even when the size is not divisible by
      // 8: a width of 403 gives files 0-49, 50-99 and 100-150. Rank 0 is at the bottom.
      const TSquareRect square{picture.m_nLeft + int(boardWidth * file / 8),
                               picture.m_nTop + int(boardHeight * (7 - rank) / 8),
                               picture.m_nLeft + int(boardWidth * (file + 1) / 8) - 1,
                               picture.m_nTop + int(boardHeight * (8 - rank) / 8) - 1};
      const TFigureCode code = ClassifySquare(picture, square, file, rank);
      // Stored even when the reading turns out uncertain, so the result must be checked before
      // m_aSquares is used.
      picture.m_aSquares[file + 8 * rank] = code;
      if (code != EMPTY && !IsWithinTheRules(MeasureSquare(picture, square), code)) bSure = false;
    }
  return bSure && HasItsKings(picture.m_aSquares) ? TDiagramResult::Recognised : TDiagramResult::Uncertain;
}

// On true, squares receives the whole board and needs room for 64 codes; on false it is untouched
// and the user has been told why.
bool RecogniseBoardPicture(int width, int height, int bitsPerPixel, const uint8_t* pixels, TFigureCode* squares) {
  TDiagramPicture picture;
  switch (RecogniseDiagram(picture, width, height, bitsPerPixel, pixels)) {
    case TDiagramResult::UnsupportedFormat:
      Tell(SelectLangText("Program nie obsługuje tego formatu", "Program is unable handle this format",
                          "Програма не підтримує цей формат"));
      return false;
    case TDiagramResult::NotRecognised:
      Tell(SelectLangText("Obraz nie został poprawnie rozpoznany", "Image was not recognized properly",
                          "Зображення не було розпізнано правильно"));
      return false;
    case TDiagramResult::Uncertain:
      Tell(SelectLangText("Nie udało się odczytać diagramu: figury nie zostały rozpoznane z pewnością",
                          "The diagram could not be read: its figures were not recognised with certainty",
                          "Не вдалося прочитати діаграму: фігури не розпізнано напевно"));
      return false;
    case TDiagramResult::Recognised: break;
  }
  std::copy(std::begin(picture.m_aSquares), std::end(picture.m_aSquares), squares);
  return true;
}
