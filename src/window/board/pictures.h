#pragma once
// The pictures of the main window, all drawn by the program at start-up:
// the figures on both square colours (the chess glyphs of DejaVu Sans), the
// coordinate strips, the buttons of the tool bar and of the start button,
// the figure palette and the start-up picture. Each is kept under its
// number, in the size the layout expects. The layout's colours reach the
// painters through ToQColor.

#include <QColor>
#include <QPixmap>
#include <map>

#include "board/types.h"
#include "view/board_geometry.h"

// Picture numbers the painters use.
namespace Picture {
constexpr int FILES_STRIP = 346, FILES_STRIP_FLIPPED = 347;
constexpr int RANKS_STRIP = 348, RANKS_STRIP_FLIPPED = 349;
constexpr int PALETTE = 352, PALETTE_SETTING = 353;
constexpr int NEXT_PROBLEM = 364, PREVIOUS_PROBLEM = 367;
constexpr int TAKE_BACK = 365, FORWARD = 372;
constexpr int HAND_PLAY = 361, HAND_SETTING = 362;
constexpr int TAG = 376, OPTIONS = 370;
constexpr int THREADS_ADJUSTABLE = 393, THREADS_FIXED = 394;
constexpr int SAVED = 377, CHANGED = 389;
constexpr int START = 379, STOP = 380, PAUSE = 381, SOLVED = 383, KNOWN = 384, DEFENCE_UNKNOWN = 385,
              DEFENCE_KNOWN = 387, NO_MOVE = 374;
constexpr int COMMENT = 398, BRANCH = 356;
constexpr int MAIN_VARIANT_START = 357, IS_MAIN_VARIANT = 358, NOT_MAIN_VARIANT = 359;
constexpr int THREAD_PEEK = 395;
constexpr int STIPULATION_ARROWS = 396, STIPULATION_ARROWS_SETTING = 397;
constexpr int START_SCREEN = 399;
}  // namespace Picture

// A colour of the layout as the painters take it.
constexpr QColor ToQColor(TRgb rgb) { return QColor(rgb.r, rgb.g, rgb.b); }

// The two square colours: a1 is dark.
QColor LightSquareColour();
QColor DarkSquareColour();

// Draws every picture for a screen where one layout pixel covers `scale`
// device pixels (the zoom times the screen's device pixel ratio); the
// pictures keep their layout sizes. False when a chess glyph cannot be drawn
// (the figures are then missing and their squares drawn empty).
bool LoadBoardBitmaps(double scale = 1.0);
// The scale the pictures were last drawn for; a change smaller than the
// tolerance keeps them.
double BoardPictureScale();
constexpr double PICTURE_SCALE_TOLERANCE = 1e-3;
// The picture of a number; a null pixmap for one not drawn.
const QPixmap& BoardPicture(int number);
// The 50 x 50 square with the figure (EMPTY for none) on the square's colour
// (0 dark, 1 light).
const QPixmap& FigurePicture(TFigureCode figure, int squareColour);
