#pragma once
// The fixed geometry of the main window's board view and the small texts its
// painters share: rectangles and their hit test, where a square is drawn,
// the colours of the layout, the move texts of the progress panel's move
// list, and the compact counts and sizes of the registers. No window
// library: the painters of the window and the tests use the same rules.

#include <cstdint>
#include <optional>
#include <string>

#include "board/moves/move.h"

// A rectangle in client pixels. The hit test counts the right edge outside
// and the bottom edge inside, as the window's tools were laid out.
struct TRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const TRect&) const = default;
};

TRect SetRectLTRB(int32_t left, int32_t top, int32_t right, int32_t bottom);
// right = max(x, x + width - 1), bottom likewise: the last pixel inside.
TRect SetRectXYWH(int32_t x, int32_t y, int32_t width, int32_t height);
bool RectContainsPoint(const TRect& rect, int32_t x, int32_t y);
// One pixel inwards on each axis that is wider than one pixel.
TRect ShrinkRectByOne(TRect rect);
bool RectsDiffer(const TRect& a, const TRect& b);

// The board: 50-pixel squares from (0, 30) to (400, 430), rank 1 at the
// bottom unless the view is flipped.
constexpr int BOARD_SQUARE_SIZE = 50;
constexpr int BOARD_TOP = 30;
constexpr int BOARD_BOTTOM = 430;
constexpr int BOARD_RIGHT = 400;

// A file or rank as the view shows it: mirrored when flipped.
inline int ViewCoordinate(int coordinate, bool bFlipped) { return bFlipped ? 7 - coordinate : coordinate; }
// The top-left corner of a square (a1 = 0) in client pixels.
struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TPoint&) const = default;
};
TPoint SquareOrigin(int square, bool bFlipped);
// The square under a point of the board; none off the board.
std::optional<int> SquareAtPoint(int32_t x, int32_t y, bool bFlipped);

// A colour of the layout as red, green and blue bytes; the window turns it
// into its own colour type.
struct TRgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  bool operator==(const TRgb&) const = default;
};

// The colours the board view and its pictures paint with. The board view's
// came from 0x00BBGGRR values of the window's design: TAB_PANEL was
// 0x00EBE3C3. STRIP holds the same three bytes in the other order.
namespace LayoutColour {
// The squares: a1 is dark.
constexpr TRgb LIGHT_SQUARE{238, 238, 210};
constexpr TRgb DARK_SQUARE{118, 150, 86};
// The figures' shape and outline.
constexpr TRgb FIGURE_INK{20, 20, 20};
// Labels, arrows and the glyphs of the buttons, the description's plain text.
constexpr TRgb INK{52, 58, 64};
// The title, the solving clock, the peeked thread and the status text.
constexpr TRgb DARK_TEXT{30, 34, 38};
// The coordinate strips and the figure palette in play mode, lightened by 4%.
constexpr TRgb STRIP{0xEB, 0xE3, 0xC3};
// The tool buttons.
constexpr TRgb BUTTON_FACE{246, 246, 244};
constexpr TRgb BUTTON_EDGE{170, 176, 182};
// The take-back and forward arrows, the setting mode's hand and stipulation
// arrows, the threads that can be set and the peeked thread.
constexpr TRgb ACCENT{53, 132, 228};
// The start button and the main-variant marks.
constexpr TRgb GO_GREEN{46, 160, 67};
constexpr TRgb STOP_RED{214, 57, 48};
constexpr TRgb PAUSE_AMBER{226, 160, 36};
constexpr TRgb DEFENCE_DARK{60, 64, 70};
constexpr TRgb INACTIVE_GREY{150, 156, 162};
// A changed problem and a line off the main variant.
constexpr TRgb WARNING_ORANGE{226, 112, 36};
// The tag button and the comment mark.
constexpr TRgb TAG_AMBER{228, 170, 40};
// The frames of the title and status bands, the move list and the enlarged
// progress panel.
constexpr TRgb BAND_FRAME{0xC8, 0xCD, 0xD2};
// The start screen behind its picture.
constexpr TRgb START_SCREEN_BACKGROUND{178, 194, 72};
// The tabs of the right panel and the panel behind them.
constexpr TRgb TAB_PANEL{0xC3, 0xE3, 0xEB};
constexpr TRgb TAB_SELECTED_FRAME{62, 176, 247};
constexpr TRgb TAB_SELECTED_TEXT{247, 176, 62};
constexpr TRgb TAB_FRAME{160, 174, 184};
constexpr TRgb TAB_TEXT{184, 174, 160};
// Counters, the percentage, the move searched, a title under predefined
// settings.
constexpr TRgb TEXT_GREEN{0, 128, 0};
// Move numbers, moves done and the register text of the progress panel.
constexpr TRgb TEXT_GREY{0x80, 0x80, 0x80};
// The setting mode's board frame and its hint in the move list.
constexpr TRgb SETTING_BLUE{50, 117, 168};
// Behind the pass text and the move of the line under the pointer.
constexpr TRgb HOVER_YELLOW{0xFF, 0xFF, 0x00};
}  // namespace LayoutColour

// What a board code is drawn as: one of the twelve figures or the empty
// square. A black pawn with the 0x20 flag is a black pawn; any other code
// outside the twelve, a flagged white figure among them, is empty.
TFigureCode DrawnFigure(TFigureCode code);

// The move list of one ply in the progress panel: at most this many moves,
// in columns of 20 rows of 15 pixels, 50 pixels apart.
constexpr int MOVE_LIST_MAX_MOVES = 248;
constexpr int MOVE_LIST_ROWS = 20;
// "e2-e4 " or "e7-e8Q": squares by file letter and rank, a promotion letter
// or a blank. None for a move the list skips (off-board or equal squares,
// a promotion kind no figure has).
std::optional<std::string> MoveListText(const TMove& move);
// The cell of drawn row r of a list at origin (x, y).
TRect MoveListCell(int row, int32_t x, int32_t y);

// "%dMB" of whole megabytes, "%0.1fGB" from 1000 MB.
std::string FormatMemorySize(uint64_t bytes);
// The compact count of a register's positions: "949", "1.0k", "10k",
// "1.0M", "10M", "0.9G"; empty for none.
std::string FormatRegisterCount(uint32_t count);

// The main window's board view: 640 x 510 logical pixels, and taller by the
// enlarged progress panel by the plies at the root (up to 60, 128, more).
constexpr int BOARD_VIEW_WIDTH = 640;
constexpr int BOARD_VIEW_HEIGHT = 510;
int EnlargedPanelExtraHeight(uint16_t pliesAtRoot);
// The start/stop button below the board's left corner, 29 pixels high from
// y 463, and under it the line of the register counters, clear of the
// button's frame.
constexpr TRect START_BUTTON_AREA{0, 462, 52, 491};
constexpr TRect REGISTER_COUNTER_AREA{1, 492, 100, 507};
// The progress panel's rectangle, enlarged or not.
TRect ProgressPanelRect(bool bEnlarged, uint16_t pliesAtRoot);
