/*
 * Turns squares, list rows and counts into the pixel rectangles and short texts that the board
 * view paints, and turns a pixel back into a square. Drawing and hit testing mirror files and
 * ranks through the same ViewCoordinate, so a flipped board stays consistent in both directions.
 * Each result depends on the arguments and fixed constants alone.
 */
#include "view/board_geometry.h"

#include <algorithm>
#include <cstdio>

#include "board/types.h"

TRect SetRectLTRB(int32_t left, int32_t top, int32_t right, int32_t bottom) { return {left, top, right, bottom}; }

TRect SetRectXYWH(int32_t x, int32_t y, int32_t width, int32_t height) {
  // The max keeps a width or height of zero or less from putting the far edge before the near one:
  // x 10 with width 50 ends at 59, with width 0 at 10.
  return {x, y, std::max(x, x + width - 1), std::max(y, y + height - 1)};
}

bool RectContainsPoint(const TRect& rect, int32_t x, int32_t y) {
  return rect.left <= x && x < rect.right && rect.top <= y && y <= rect.bottom;
}

TRect ShrinkRectByOne(TRect rect) {
  // A difference of 2 shrinks to 0, such as 10..12 to 11..11. A difference of 1 is left alone,
  // since its edges would cross.
  if (rect.right - rect.left > 1) {
    ++rect.left;
    --rect.right;
  }
  if (rect.bottom - rect.top > 1) {
    ++rect.top;
    --rect.bottom;
  }
  return rect;
}

bool RectsDiffer(const TRect& a, const TRect& b) { return !(a == b); }

TPoint SquareOrigin(int square, bool bFlipped) {
  const int file = ViewCoordinate(FileOf(square), bFlipped);
  const int rank = ViewCoordinate(RankOf(square), bFlipped);
  // Pixel y grows downwards while ranks grow upwards, hence the subtraction: unflipped, a1 starts
  // at (0, 380) and h8 at (350, 30).
  return {BOARD_SQUARE_SIZE * file, BOARD_BOTTOM - BOARD_SQUARE_SIZE - BOARD_SQUARE_SIZE * rank};
}

std::optional<int> SquareAtPoint(int32_t x, int32_t y, bool bFlipped) {
  // The left, right and bottom borders belong to the board, the top one at y 30 does not.
  if (x < 0 || x > BOARD_RIGHT || y <= BOARD_TOP || y > BOARD_BOTTOM) return std::nullopt;
  // x 400 is still accepted and would give 400 / 50 = 8, so it is held to the last file.
  const int file = std::min(x / BOARD_SQUARE_SIZE, 7);
  const int rank = std::min((BOARD_BOTTOM - y) / BOARD_SQUARE_SIZE, 7);
  // Mirroring is its own inverse, so the same call that placed the square finds it again.
  return MakeSquare(ViewCoordinate(file, bFlipped), ViewCoordinate(rank, bFlipped));
}

TFigureCode DrawnFigure(TFigureCode code) {
  // This test has to precede the switch, whose default would turn the flagged pawn into EMPTY.
  if (code == (BLACK_PAWN | 0x20)) return BLACK_PAWN;
  switch (code) {
    case WHITE_KING: case WHITE_QUEEN: case WHITE_ROOK: case WHITE_BISHOP: case WHITE_KNIGHT: case WHITE_PAWN:
    case BLACK_KING: case BLACK_QUEEN: case BLACK_ROOK: case BLACK_BISHOP: case BLACK_KNIGHT: case BLACK_PAWN:
      return code;
    default:
      return EMPTY;
  }
}

std::optional<std::string> MoveListText(const TMove& move) {
  // Squares are checked before FileOf and RankOf use them, so the text holds only the letters a to
  // h and the digits 1 to 8.
  if (move.m_From >= 64 || move.m_To >= 64 || move.m_From == move.m_To) return std::nullopt;
  char promotion;
  switch (move.m_Promotion & KIND_MASK) {
    // A blank in place of the promotion letter keeps each text six characters long.
    case 0: case PAWN: promotion = ' '; break;
    case KING: promotion = 'K'; break;
    case BISHOP: promotion = 'B'; break;
    case ROOK: promotion = 'R'; break;
    case QUEEN: promotion = 'Q'; break;
    case KNIGHT: promotion = 'N'; break;
    default: return std::nullopt;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%c%d-%c%d%c", 'a' + FileOf(move.m_From), RankOf(move.m_From) + 1,
                'a' + FileOf(move.m_To), RankOf(move.m_To) + 1, promotion);
  return std::string(text);
}

// Fills a column downwards before starting the next: row 23 from origin (0, 0) is column 1, row 3,
// giving {50, 45, 99, 59}.
TRect MoveListCell(int row, int32_t x, int32_t y) {
  const int32_t left = x + 50 * (row / MOVE_LIST_ROWS);
  const int32_t top = y + 15 * (row % MOVE_LIST_ROWS);
  return {left, top, left + 49, top + 14};
}

std::string FormatMemorySize(uint64_t bytes) {
  // The shift drops any part of a megabyte, so sizes below 1 MB read "0MB".
  const uint32_t megabytes = uint32_t(bytes >> 20);
  char text[32];
  if (megabytes < 1000)
    std::snprintf(text, sizeof text, "%uMB", megabytes);
  else
    std::snprintf(text, sizeof text, "%0.1fGB", megabytes / 1024.0);
  return text;
}

// Each unit takes over at 950 of the one below, and one decimal is shown until the value reaches
// 10. So 950 gives 1000 / 1024.0, shown as "1.0k", 10240 gives "10k", 972799 gives "949k" and
// 972800 gives "1.0M". The added 50 and 50000 lift the first values of a unit to 1.0 instead of
// 0.9; the last branch adds nothing and starts at "0.9G".
std::string FormatRegisterCount(uint32_t count) {
  char text[32];
  if (count == 0) return {};
  if (count < 950)
    std::snprintf(text, sizeof text, "%u", count);
  else if (count < 10240)
    std::snprintf(text, sizeof text, "%0.1fk", (count + 50) / 1024.0);
  else if (count < 972800)
    std::snprintf(text, sizeof text, "%uk", count / 1024);
  else if (count < 10485760)
    std::snprintf(text, sizeof text, "%0.1fM", (count + 50000) / 1048576.0);
  else if (count < 996147200)
    std::snprintf(text, sizeof text, "%uM", count >> 20);
  else
    std::snprintf(text, sizeof text, "%0.1fG", count / 1073741824.0);
  return text;
}

// The limits are inclusive: 60 plies still take 82 pixels, 61 take 152 and 129 take 402.
int EnlargedPanelExtraHeight(uint16_t pliesAtRoot) {
  if (pliesAtRoot <= 60) return 82;
  if (pliesAtRoot <= 128) return 152;
  return 402;
}

// Only the bottom edge moves: it is 502 for the small panel and 584, 654 or 904 for the enlarged
// one.
TRect ProgressPanelRect(bool bEnlarged, uint16_t pliesAtRoot) {
  return {55, 470, 610, 502 + (bEnlarged ? EnlargedPanelExtraHeight(pliesAtRoot) : 0)};
}
