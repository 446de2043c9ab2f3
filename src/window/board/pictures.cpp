/*
 * Draws the main window's pictures with vector shapes and font glyphs, and keeps them in memory
 * for the painters. LoadBoardBitmaps stores the scale, runs the table built by Recipes through
 * Draw, and then draws the figures once for each square colour. Each recipe pairs a number and a
 * layout size with a paint function, and these functions are put together from shared pieces such
 * as Button, Arrow, Label and DrawFigure. BoardPicture and FigurePicture only look up what the
 * last load left in the maps, so before the first load they return a null pixmap. A new load
 * empties the maps, which ends the life of the pixmaps behind references handed out earlier.
 */
#include "window/board/pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <functional>

using namespace LayoutColour;

namespace {

// Keyed by picture number and filled from Recipes. A number given twice there would keep only the
// later picture.
std::map<int, QPixmap> g_mapPictures;
// By square colour (0 dark, 1 light), the figures by code.
std::map<TFigureCode, QPixmap> g_mapFigures[2];
// The scale of the pictures now in the maps. Draw reads it rather than taking a parameter, so it
// has to be set before any picture is drawn.
double g_dPictureScale = 1.0;

using TPainterFunction = std::function<void(QPainter&, const QRectF&)>;

// The size is set in pixels, not points, so a figure keeps its share of the layout whatever the
// screen's DPI; the zoom comes in through the painter's scale.
QFont FigureFont(int pixelSize) {
  QFont font("DejaVu Sans");
  font.setPixelSize(pixelSize);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

QFont LabelFont(int pixelSize, bool bBold = false) {
  QFont font("Liberation Sans");
  font.setPixelSize(pixelSize);
  font.setBold(bBold);
  return font;
}

// The glyph of a figure kind: the outline set starts at U+2654 (king), the
// solid one at U+265A.
char16_t FigureGlyph(uint8_t kind, bool bSolid) {
  // The code points run king, queen, rook, bishop, knight, pawn in both sets, so a kind is an
  // offset from the king: a solid knight is U+265A + 4 = U+265E. Any kind not listed, not just the
  // pawn, gets the pawn's glyph.
  const char16_t base = bSolid ? 0x265A : 0x2654;
  switch (kind) {
    case KING: return base;
    case QUEEN: return base + 1;
    case ROOK: return base + 2;
    case BISHOP: return base + 3;
    case KNIGHT: return base + 4;
    default: return base + 5;
  }
}

// A figure in a box: white figures are the solid shape filled white under the
// outline, so that the board colour does not shine through them.
void DrawFigure(QPainter& painter, const QRectF& box, TFigureCode figure) {
  // The glyph takes 86 percent of the box's height, rounded down: 43 pixels on a 50 pixel square,
  // 24 in the palette's 28 pixel cells.
  const int size = int(box.height() * 0.86);
  painter.setFont(FigureFont(size));
  const QString solid(QChar(FigureGlyph(KindOf(figure), true)));
  const QString outline(QChar(FigureGlyph(KindOf(figure), false)));
  QPainterPath shape;
  const QFontMetricsF metrics(painter.font());
  const QRectF bounds = metrics.tightBoundingRect(solid);
  // The bounds are measured from the text's baseline origin, so the origin is moved back by their
  // centre to put the inked shape, not the font's line box, in the middle. With bounds centred on
  // (20, -15) in a box centred on (25, 25), the text starts at (5, 40). The outline reuses this
  // origin so that it lies exactly over the white fill.
  const QPointF origin(box.center().x() - bounds.center().x(), box.center().y() - bounds.center().y());
  shape.addText(origin, painter.font(), solid);
  painter.setRenderHint(QPainter::Antialiasing);
  if (IsWhite(figure)) {
    painter.fillPath(shape, Qt::white);
    QPainterPath edge;
    edge.addText(origin, painter.font(), outline);
    painter.fillPath(edge, ToQColor(FIGURE_INK));
  } else {
    // The pale stroke goes first and the dark fill covers its inner half, which leaves a thin halo
    // that sets the black figure off from a dark square.
    painter.strokePath(shape, QPen(QColor(245, 245, 245, 160), 1.2));
    painter.fillPath(shape, ToQColor(FIGURE_INK));
  }
}

// Asks the raw font behind FigureFont, because ordinary text drawing would quietly borrow a
// missing glyph from another font. All twelve code points from U+2654 to U+265F must be there,
// since white figures use both sets. The symbols drawn through Label are not tested.
bool CanDrawChessGlyphs() {
  const QRawFont raw = QRawFont::fromFont(FigureFont(40));
  if (!raw.isValid()) return false;
  for (char16_t glyph = 0x2654; glyph <= 0x265F; ++glyph)
    if (!raw.supportsCharacter(QChar(glyph))) return false;
  return true;
}

// The half-pixel inset puts the 1 pixel edge on pixel centres at scale 1 and keeps it inside the
// box. The painter keeps the antialiasing, pen and brush set here, so whatever is drawn on top has
// to choose its own pen and brush.
void Button(QPainter& painter, const QRectF& box) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(ToQColor(BUTTON_EDGE), 1));
  painter.setBrush(ToQColor(BUTTON_FACE));
  painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// A triangle centred in the box, 44 percent of its width and 52 percent of its height. It leaves
// antialiasing as it finds it: on a button that is on, because Button has set it.
void Arrow(QPainter& painter, const QRectF& box, bool bLeft, const QColor& colour) {
  const QPointF c = box.center();
  const qreal w = box.width() * 0.22, h = box.height() * 0.26;
  QPolygonF tip;
  if (bLeft)
    tip << QPointF(c.x() - w, c.y()) << QPointF(c.x() + w, c.y() - h) << QPointF(c.x() + w, c.y() + h);
  else
    tip << QPointF(c.x() + w, c.y()) << QPointF(c.x() - w, c.y() - h) << QPointF(c.x() - w, c.y() + h);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPolygon(tip);
}

// Centres the text in the box and leaves the pen in the text's colour, so a shape drawn afterwards
// needs its pen set again.
void Label(QPainter& painter, const QRectF& box, const QString& text, const QColor& colour, int size,
           bool bBold = false) {
  painter.setPen(colour);
  painter.setFont(LabelFont(size, bBold));
  painter.drawText(box, Qt::AlignCenter, text);
}

// The start button leaves the line below it to the register counters.
constexpr int START_BUTTON_WIDTH = START_BUTTON_AREA.right - START_BUTTON_AREA.left - 1;
constexpr int START_BUTTON_HEIGHT = START_BUTTON_AREA.bottom - START_BUTTON_AREA.top;
// The marks place their shapes by fixed offsets from the disc's edges, chosen for 24 pixels.
// Another diameter means adjusting those offsets too.
constexpr qreal START_DISC_DIAMETER = 24;

// The mark is called last, with the disc's rectangle rather than the button's, and with the pen
// still off. The shape marks therefore set only a brush and get no outline.
void StartButton(QPainter& painter, const QRectF& box, const QColor& colour, const std::function<void(QPainter&, const QRectF&)>& mark) {
  Button(painter, box);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal radius = START_DISC_DIAMETER / 2;
  const QRectF disc(box.center().x() - radius, box.center().y() - radius, START_DISC_DIAMETER, START_DISC_DIAMETER);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(disc);
  mark(painter, disc);
}

// In the 24 pixel disc the corners lie at x 10, 10 and 17. Their mean, about 12.3, is close to the
// disc's centre at 12, so the triangle looks centred although its box sits to the right.
void PlayMark(QPainter& painter, const QRectF& disc) {
  QPolygonF play;
  play << QPointF(disc.left() + 10, disc.top() + 7) << QPointF(disc.left() + 10, disc.bottom() - 7)
       << QPointF(disc.right() - 7, disc.center().y());
  painter.setBrush(Qt::white);
  painter.drawPolygon(play);
}

// Eight pixels off each side leave an 8 x 8 square in the middle of the 24 pixel disc.
void StopMark(QPainter& painter, const QRectF& disc) {
  painter.setBrush(Qt::white);
  painter.drawRect(disc.adjusted(8, 8, -8, -8));
}

void PauseMark(QPainter& painter, const QRectF& disc) {
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(disc.left() + 8, disc.top() + 7, 4, 12));
  painter.drawRect(QRectF(disc.right() - 12, disc.top() + 7, 4, 12));
}

void LetterMark(QPainter& painter, const QRectF& disc, const QString& text) {
  Label(painter, disc, text, Qt::white, 13, true);
}

// Behind the coordinate strips and the figure palette in play mode.
QColor StripBackground() { return ToQColor(STRIP).lighter(104); }

// Each letter is centred in a cell as wide as a square, in the upper 22 pixels of the strip.
// Flipped, the leftmost cell gets 'a' + 7 = 'h'.
void FilesStrip(QPainter& painter, const QRectF& box, bool bFlipped) {
  painter.fillRect(box, StripBackground());
  for (int file = 0; file < 8; ++file) {
    const QChar letter('a' + (bFlipped ? 7 - file : file));
    Label(painter, QRectF(50 * file, 0, 50, 22), letter, ToQColor(INK), 14);
  }
}

// Rows run downwards, so the top one shows 8 - 0 = 8, or 0 + 1 = 1 when the board is flipped.
void RanksStrip(QPainter& painter, const QRectF& box, bool bFlipped) {
  painter.fillRect(box, StripBackground());
  for (int rank = 0; rank < 8; ++rank) {
    const int shown = bFlipped ? rank + 1 : 8 - rank;
    Label(painter, QRectF(0, 50 * rank, 22, 50), QString::number(shown), ToQColor(INK), 14);
  }
}

// White figures stand in the upper row and black ones in the lower. The rows are 27 pixels apart
// but 28 high, so they overlap by one pixel and end at 27 + 28 = 55, the picture's height; six
// columns of 32 take 192 of its 193 pixels.
void Palette(QPainter& painter, const QRectF& box, bool bSetting) {
  painter.fillRect(box, bSetting ? QColor(232, 240, 250) : StripBackground());
  static constexpr uint8_t KINDS[] = {KING, QUEEN, ROOK, BISHOP, KNIGHT, PAWN};
  for (int column = 0; column < 6; ++column)
    for (int row = 0; row < 2; ++row)
      DrawFigure(painter, QRectF(32 * column, 27 * row, 32, 28), KINDS[column] | (row == 0 ? WHITE : BLACK));
}

// When setting, a translucent accent layer goes over the button face before the hand, so the face
// shows through and the symbol stays at full strength.
void Hand(QPainter& painter, const QRectF& box, bool bSetting) {
  Button(painter, box);
  if (bSetting) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(ACCENT.r, ACCENT.g, ACCENT.b, 60));
    painter.drawRoundedRect(box.adjusted(2, 2, -2, -2), 3, 3);
  }
  Label(painter, box, QString(QChar(0x261D)), bSetting ? ToQColor(ACCENT) : ToQColor(INK), 24);
}

// The white shutter and label are measured from the body, which is the button less 7 pixels on
// each side: 19 x 19 in the 33 pixel picture. Only the body's colour tells changed from saved.
void Disk(QPainter& painter, const QRectF& box, bool bChanged) {
  Button(painter, box);
  const QRectF body = box.adjusted(7, 7, -7, -7);
  painter.setPen(Qt::NoPen);
  painter.setBrush(bChanged ? ToQColor(WARNING_ORANGE) : QColor(96, 110, 124));
  painter.drawRoundedRect(body, 2, 2);
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(body.left() + 4, body.top() + 1, body.width() - 8, body.height() * 0.35));
  painter.drawRect(QRectF(body.left() + 5, body.bottom() - body.height() * 0.35, body.width() - 10, body.height() * 0.3));
}

// Only the button and an inner frame are drawn, with no number; the frame's colour shows whether
// the count can be adjusted.
void Threads(QPainter& painter, const QRectF& box, bool bAdjustable) {
  Button(painter, box);
  painter.setPen(QPen(bAdjustable ? ToQColor(ACCENT) : ToQColor(BUTTON_EDGE), 1.2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(box.adjusted(4, 5, -4, -5), 3, 3);
}

// A five-sided tag pointing right. In the 33 pixel picture it spans x 8 to 27, its shoulders are
// at 21 and the white hole is centred at 20, just behind them.
void TagButton(QPainter& painter, const QRectF& box) {
  Button(painter, box);
  painter.setRenderHint(QPainter::Antialiasing);
  QPolygonF tag;
  const QRectF b = box.adjusted(8, 10, -6, -10);
  tag << QPointF(b.left(), b.top()) << QPointF(b.right() - 6, b.top()) << QPointF(b.right(), b.center().y())
      << QPointF(b.right() - 6, b.bottom()) << QPointF(b.left(), b.bottom());
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToQColor(TAG_AMBER));
  painter.drawPolygon(tag);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(b.right() - 7, b.center().y()), 2, 2);
}

void Gear(QPainter& painter, const QRectF& box) {
  Button(painter, box);
  Label(painter, box, QString(QChar(0x2699)), ToQColor(INK), 18);
}

void StartScreen(QPainter& painter, const QRectF& box) {
  QLinearGradient sky(box.topLeft(), box.bottomLeft());
  sky.setColorAt(0, QColor(250, 250, 245));
  sky.setColorAt(1, QColor(226, 234, 200));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(sky);
  painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 12, 12);
  // A small board of four squares under a knight.
  const QRectF board(box.center().x() - 100, 120, 200, 200);
  // Squares 0 and 3, top left and bottom right, have equal column and row and come out light; the
  // other two are dark. One knight is then drawn over the whole 200 pixel board.
  for (int i = 0; i < 4; ++i)
    painter.fillRect(QRectF(board.left() + 100 * (i % 2), board.top() + 100 * (i / 2), 100, 100),
                     (i % 2 == i / 2) ? LightSquareColour() : DarkSquareColour());
  DrawFigure(painter, board, WHITE_KNIGHT);
  Label(painter, QRectF(box.left(), 340, box.width(), 50), "Corvanel", ToQColor(INK), 38, true);
  Label(painter, QRectF(box.left(), 390, box.width(), 30), "chess problem solver", QColor(110, 118, 126), 16);
}

// One row of the picture table: the number it is looked up by, its size in layout pixels and the
// function that paints it into a box of that size at (0, 0).
struct TPictureRecipe {
  int m_nNumber;
  int m_nWidth;
  int m_nHeight;
  TPainterFunction m_fnPaint;
};

// Leaves the picture fully transparent. Its number is still found, so BoardPicture returns a
// pixmap of the right size instead of the null one.
void Nothing(QPainter&, const QRectF&) {}

// Builds the table afresh on each call. A picture needs a row here to be found by BoardPicture; a
// number constant in the header alone is not enough.
std::vector<TPictureRecipe> Recipes() {
  using namespace Picture;
  auto startButton = [](QColor colour, std::function<void(QPainter&, const QRectF&)> mark) {
    // Colour and mark are captured by value because the painter runs only after this helper, and
    // Recipes itself, have returned. The letter and mark helpers below do the same.
    return [colour, mark](QPainter& p, const QRectF& b) { StartButton(p, b, colour, mark); };
  };
  auto letter = [](const QString& text) { return [text](QPainter& p, const QRectF& d) { LetterMark(p, d, text); }; };
  // A filled disc with a white sign, whose font is 70 percent of the height rounded down: 11
  // pixels in a 16 pixel mark, 9 in a 13 pixel one.
  auto mark = [](QColor colour, QString text) {
    return [colour, text](QPainter& p, const QRectF& b) {
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(colour);
      p.drawEllipse(b.adjusted(1, 1, -1, -1));
      Label(p, b, text, Qt::white, int(b.height() * 0.7), true);
    };
  };
  return {
      {FILES_STRIP, 397, 38, [](QPainter& p, const QRectF& b) { FilesStrip(p, b, false); }},
      {FILES_STRIP_FLIPPED, 397, 38, [](QPainter& p, const QRectF& b) { FilesStrip(p, b, true); }},
      {RANKS_STRIP, 28, 395, [](QPainter& p, const QRectF& b) { RanksStrip(p, b, false); }},
      {RANKS_STRIP_FLIPPED, 28, 395, [](QPainter& p, const QRectF& b) { RanksStrip(p, b, true); }},
      {350, 50, 50, Nothing},
      {351, 50, 50, Nothing},
      {PALETTE, 193, 55, [](QPainter& p, const QRectF& b) { Palette(p, b, false); }},
      {PALETTE_SETTING, 193, 55, [](QPainter& p, const QRectF& b) { Palette(p, b, true); }},
      {354, 29, 29, Button},
      {NEXT_PROBLEM, 29, 29, [](QPainter& p, const QRectF& b) { Button(p, b); Arrow(p, b, false, ToQColor(INK)); }},
      {TAKE_BACK, 29, 29, [](QPainter& p, const QRectF& b) { Button(p, b); Arrow(p, b, true, ToQColor(ACCENT)); }},
      {PREVIOUS_PROBLEM, 29, 29, [](QPainter& p, const QRectF& b) { Button(p, b); Arrow(p, b, true, ToQColor(INK)); }},
      {368, 29, 29, Button},
      {BRANCH, 13, 13, mark(QColor(150, 100, 200), "+")},
      {MAIN_VARIANT_START, 16, 16, mark(ToQColor(INACTIVE_GREY), "·")},
      {IS_MAIN_VARIANT, 16, 16, mark(ToQColor(GO_GREEN), "✓")},
      {NOT_MAIN_VARIANT, 16, 16, mark(ToQColor(WARNING_ORANGE), "!")},
      {360, 10, 10, Nothing},
      {HAND_PLAY, 34, 38, [](QPainter& p, const QRectF& b) { Hand(p, b, false); }},
      {HAND_SETTING, 34, 38, [](QPainter& p, const QRectF& b) { Hand(p, b, true); }},
      {OPTIONS, 26, 26, Gear},
      {371, 11, 11, Nothing},
      {FORWARD, 31, 31, [](QPainter& p, const QRectF& b) { Button(p, b); Arrow(p, b, false, ToQColor(ACCENT)); }},
      {NO_MOVE, START_BUTTON_WIDTH, START_BUTTON_HEIGHT, startButton(ToQColor(INACTIVE_GREY), letter("–"))},
      {TAG, 33, 33, TagButton},
      {SAVED, 33, 33, [](QPainter& p, const QRectF& b) { Disk(p, b, false); }},
      {START, START_BUTTON_WIDTH, START_BUTTON_HEIGHT, startButton(ToQColor(GO_GREEN), PlayMark)},
      {STOP, START_BUTTON_WIDTH, START_BUTTON_HEIGHT, startButton(ToQColor(STOP_RED), StopMark)},
      {PAUSE, START_BUTTON_WIDTH, START_BUTTON_HEIGHT, startButton(ToQColor(PAUSE_AMBER), PauseMark)},
      {SOLVED, START_BUTTON_WIDTH, START_BUTTON_HEIGHT, startButton(QColor(32, 120, 56), letter("✓"))},
      {KNOWN, START_BUTTON_WIDTH, START_BUTTON_HEIGHT, startButton(QColor(60, 140, 180), PlayMark)},
      {DEFENCE_UNKNOWN, START_BUTTON_WIDTH, START_BUTTON_HEIGHT, startButton(ToQColor(DEFENCE_DARK), letter("?"))},
      {DEFENCE_KNOWN, START_BUTTON_WIDTH, START_BUTTON_HEIGHT, startButton(ToQColor(DEFENCE_DARK), letter("!"))},
      {CHANGED, 34, 34, [](QPainter& p, const QRectF& b) { Disk(p, b, true); }},
      {THREADS_ADJUSTABLE, 28, 33, [](QPainter& p, const QRectF& b) { Threads(p, b, true); }},
      {THREADS_FIXED, 28, 33, [](QPainter& p, const QRectF& b) { Threads(p, b, false); }},
      {THREAD_PEEK, 10, 11, [](QPainter& p, const QRectF& b) { p.fillRect(b, ToQColor(ACCENT)); }},
      {STIPULATION_ARROWS, 22, 30,
       [](QPainter& p, const QRectF& b) {
         Arrow(p, QRectF(b.left(), b.top() + 1, b.width(), 14), false, ToQColor(INK));
         Arrow(p, QRectF(b.left(), b.top() + 15, b.width(), 14), true, ToQColor(INK));
       }},
      {STIPULATION_ARROWS_SETTING, 22, 30,
       [](QPainter& p, const QRectF& b) {
         Arrow(p, QRectF(b.left(), b.top() + 1, b.width(), 14), false, ToQColor(ACCENT));
         Arrow(p, QRectF(b.left(), b.top() + 15, b.width(), 14), true, ToQColor(ACCENT));
       }},
      {COMMENT, 18, 15, mark(ToQColor(TAG_AMBER), "…")},
      {START_SCREEN, 332, 480, StartScreen},
  };
}

// The picture at the current scale: its device pixels are the layout's times
// the scale, and the painter draws in the layout's pixels. The scale goes on
// the painter, not the pixmap, while it paints: a painter takes a pixmap's
// device pixel ratio only from 1 up.
QPixmap Draw(int width, int height, const TPainterFunction& paint) {
  // Device pixels are whole, so the size is rounded: a 50 pixel square at scale 1.25 is 62.5 and
  // becomes 63.
  QPixmap picture(qRound(width * g_dPictureScale), qRound(height * g_dPictureScale));
  // A new pixmap's contents are undefined. The clear fill also keeps the parts outside rounded
  // corners and discs see-through.
  picture.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is given its ratio and returned; a pixmap
    // should not be changed or handed on while a painter is active on it.
    QPainter painter(&picture);
    painter.scale(g_dPictureScale, g_dPictureScale);
    paint(painter, QRectF(0, 0, width, height));
  }
  // With the ratio set, the picture counts as its layout size again: 100 device pixels at scale 2
  // stand for 50 layout pixels.
  picture.setDevicePixelRatio(g_dPictureScale);
  return picture;
}

}  // namespace

QColor LightSquareColour() { return ToQColor(LIGHT_SQUARE); }
QColor DarkSquareColour() { return ToQColor(DARK_SQUARE); }

double BoardPictureScale() { return g_dPictureScale; }

// Needs a running GUI application, since it creates pixmaps and fonts. Everything is drawn again
// on each call, with no comparison to the old scale; a caller that wants to skip small changes
// compares with BoardPictureScale first. The result reports only the chess glyphs: the numbered
// pictures are drawn either way, the palette and start screen included.
bool LoadBoardBitmaps(double scale) {
  g_dPictureScale = scale;
  g_mapPictures.clear();
  for (const TPictureRecipe& recipe : Recipes())
    g_mapPictures[recipe.m_nNumber] = Draw(recipe.m_nWidth, recipe.m_nHeight, recipe.m_fnPaint);
  const bool bGlyphs = CanDrawChessGlyphs();
  static constexpr TFigureCode FIGURES[] = {WHITE_KING, WHITE_QUEEN, WHITE_ROOK, WHITE_BISHOP, WHITE_KNIGHT, WHITE_PAWN,
                                            BLACK_KING, BLACK_QUEEN, BLACK_ROOK, BLACK_BISHOP, BLACK_KNIGHT, BLACK_PAWN};
  // The square's colour is painted into the figure's picture, so each figure is drawn twice, once
  // per background.
  for (int colour = 0; colour < 2; ++colour) {
    const QColor square = colour == 0 ? DarkSquareColour() : LightSquareColour();
    auto& figures = g_mapFigures[colour];
    figures.clear();
    figures[EMPTY] = Draw(50, 50, [&](QPainter& p, const QRectF& b) { p.fillRect(b, square); });
    // Without the glyphs only the EMPTY entry is stored, and FigurePicture falls back to it for
    // every figure.
    if (!bGlyphs) continue;
    for (TFigureCode figure : FIGURES)
      figures[figure] = Draw(50, 50, [&](QPainter& p, const QRectF& b) {
        p.fillRect(b, square);
        DrawFigure(p, b, figure);
      });
  }
  return bGlyphs;
}

namespace {
// Made on first use: no picture exists before the application.
const QPixmap& NullPicture() {
  static const QPixmap null;
  return null;
}
}  // namespace

// The reference points into the map and holds until the next LoadBoardBitmaps; a caller that keeps
// the picture longer should copy the pixmap, which is cheap because its data is shared.
const QPixmap& BoardPicture(int number) {
  auto it = g_mapPictures.find(number);
  return it == g_mapPictures.end() ? NullPicture() : it->second;
}

const QPixmap& FigurePicture(TFigureCode figure, int squareColour) {
  // Only the lowest bit counts, which keeps the index within the two maps. The sum of file and
  // rank, counted from 0, can thus serve directly: a1 gives 0, dark, and h1 gives 7 & 1 = 1,
  // light.
  const auto& figures = g_mapFigures[squareColour & 1];
  auto it = figures.find(figure);
  if (it != figures.end()) return it->second;
  // A figure that was not drawn shows as its empty square. The null pixmap is left for the time
  // before the first load.
  it = figures.find(EMPTY);
  return it == figures.end() ? NullPicture() : it->second;
}
