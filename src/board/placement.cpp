/*
 * Turns FEN placements into 8x8 grids of figure codes, moves or compares the grids, and writes
 * them back as text. DecodePlacementRank is called once per row, each call handing the next its
 * start index. The four shift functions decode, shift and encode, while the comparison decodes
 * both placements once and shifts copies of the grid. The plausibility test works on the
 * characters alone.
 */
#include "board/placement.h"

#include <algorithm>
#include <array>

#include "app/string_utils.h"
#include "board/chessboard.h"
#include "board/figure_letters.h"

namespace {

// Rows from the eighth rank down, squares from the a-file.
using TGrid = std::array<std::array<TFigureCode, 8>, 8>;

// Text that runs out early leaves the remaining rows empty: the index stays at the end and each
// further call still fills its row with EMPTY.
TGrid DecodeGrid(std::string_view placement) {
  TGrid grid;
  size_t index = 0;
  for (auto& row : grid) index = DecodePlacementRank(placement, index, row.data());
  return grid;
}

std::string EncodeGrid(const TGrid& grid) {
  std::string placement;
  for (const auto& row : grid) {
    // The text is empty only before the first row, since even a row without figures writes an '8'.
    if (!placement.empty()) placement += '/';
    int run = 0;
    for (TFigureCode code : row) {
      if (code == EMPTY) {
        ++run;
        continue;
      }
      if (run) placement += static_cast<char>('0' + run);
      run = 0;
      placement += g_abFigureToLetter[code];
    }
    if (run) placement += static_cast<char>('0' + run);
  }
  return placement;
}

int CountFigures(const std::array<TFigureCode, 8>& squares) {
  return static_cast<int>(std::count_if(squares.begin(), squares.end(), [](TFigureCode c) { return c != EMPTY; }));
}

// Moves every row (a whole-board move up or down) or every square within its
// row (right or left) by one step; returns the figures that fall off.
int ShiftGrid(TGrid& grid, int rowStep, int fileStep) {
  int dropped = 0;
  if (rowStep) {
    const int lost = rowStep < 0 ? 0 : 7;
    dropped += CountFigures(grid[lost]);
    // Moving up, row 0 (the eighth rank) falls off: the rotation carries it to index 7, where the
    // fill below must clear it or its figures would reappear on the first rank.
    if (rowStep < 0) std::rotate(grid.begin(), grid.begin() + 1, grid.end());
    else std::rotate(grid.rbegin(), grid.rbegin() + 1, grid.rend());
    grid[rowStep < 0 ? 7 : 0].fill(EMPTY);
  }
  if (fileStep) {
    for (auto& row : grid) {
      const int lost = fileStep > 0 ? 7 : 0;
      dropped += row[lost] != EMPTY;
      if (fileStep > 0) std::rotate(row.rbegin(), row.rbegin() + 1, row.rend());
      else std::rotate(row.begin(), row.begin() + 1, row.end());
      row[fileStep > 0 ? 0 : 7] = EMPTY;
    }
  }
  return dropped;
}

std::string ShiftPlacement(std::string_view placement, int rowStep, int fileStep, int& nDropped) {
  TGrid grid = DecodeGrid(placement);
  nDropped = ShiftGrid(grid, rowStep, fileStep);
  return EncodeGrid(grid);
}

// The twelve figure codes as indices 0-11; -1 for anything else.
int FigureIndex(TFigureCode code) {
  int kind = 0;
  switch (KindOf(code)) {
    case KING: kind = 0; break;
    case PAWN: kind = 1; break;
    case BISHOP: kind = 2; break;
    case ROOK: kind = 3; break;
    case QUEEN: kind = 4; break;
    case KNIGHT: kind = 5; break;
    default: return -1;
  }
  return 2 * kind + ((code & COLOUR_MASK) == BLACK);
}

// Squares that differ, less one for every figure that only stands elsewhere.
int CountDifferences(const TGrid& own, const TGrid& given) {
  int differences = 0;
  int missing[12] = {};
  int extra[12] = {};
  for (int row = 0; row < 8; ++row) {
    for (int file = 0; file < 8; ++file) {
      TFigureCode mine = own[row][file];
      TFigureCode theirs = given[row][file];
      if (mine == theirs) continue;
      ++differences;
      // A white knight on g1 here and on f3 there makes two differing squares, one missing and one
      // extra, so the pairing below lowers the count from 2 to 1. A square with different figures
      // on the two sides counts once and enters neither table.
      if (theirs == EMPTY && FigureIndex(mine) >= 0) ++missing[FigureIndex(mine)];
      if (mine == EMPTY && FigureIndex(theirs) >= 0) ++extra[FigureIndex(theirs)];
    }
  }
  for (int i = 0; i < 12; ++i) differences -= std::min(missing[i], extra[i]);
  return differences;
}

}  // namespace

size_t DecodePlacementRank(std::string_view placement, size_t index, TFigureCode* codes) {
  std::fill(codes, codes + 8, EMPTY);
  int filled = 0;
  for (; index < placement.size() && placement[index] != '/'; ++index) {
    // Surplus characters are read and skipped so that the index still reaches the '/' and the next
    // rank starts in the right place.
    if (filled >= 8) continue;
    const char c = placement[index];
    // The squares are already EMPTY, so a digit only advances the position, at most to 8. The cast
    // in the other branch keeps characters above 127 from becoming negative indices.
    if (IsAsciiDigit(c)) filled = std::min(8, filled + (c - '0'));
    else codes[filled++] = g_abLetterToFigure[static_cast<uint8_t>(c)];
  }
  return index < placement.size() ? index + 1 : index;
}

std::string ShiftPlacementUp(std::string_view placement, int& nDropped) {
  return ShiftPlacement(placement, -1, 0, nDropped);
}
std::string ShiftPlacementDown(std::string_view placement, int& nDropped) {
  return ShiftPlacement(placement, +1, 0, nDropped);
}
std::string ShiftPlacementRight(std::string_view placement, int& nDropped) {
  return ShiftPlacement(placement, 0, +1, nDropped);
}
std::string ShiftPlacementLeft(std::string_view placement, int& nDropped) {
  return ShiftPlacement(placement, 0, -1, nDropped);
}

uint8_t TChessboard::CountPlacementDifferences(std::string_view placement, bool bAllowShifts) const {
  const TGrid own = DecodeGrid(GetFEN(true));
  const TGrid given = DecodeGrid(placement);
  int best = CountDifferences(own, given);
  if (bAllowShifts) {
    TGrid mirrored = given;
    for (auto& row : mirrored) std::reverse(row.begin(), row.end());
    best = std::min(best, 1 + CountDifferences(own, mirrored));
    // (rows, files, times): up, down, right, left, two right, two left.
    constexpr int moves[][3] = {{-1, 0, 1}, {+1, 0, 1}, {0, +1, 1}, {0, -1, 1}, {0, +1, 2}, {0, -1, 2}};
    // Each move starts afresh from the given placement and pays only for figures pushed off, so a
    // position merely displaced by one file, with nothing lost, scores 0.
    for (const auto& move : moves) {
      TGrid moved = given;
      int dropped = 0;
      for (int time = 0; time < move[2]; ++time) dropped += ShiftGrid(moved, move[0], move[1]);
      best = std::min(best, CountDifferences(own, moved) + dropped);
    }
  }
  return static_cast<uint8_t>(std::min(best, 255));
}

bool IsFenPlacementPlausible(std::string_view text) {
  int slashes = 0;
  int whiteKings = 0;
  int blackKings = 0;
  int squares = 0;
  // Only totals are compared, not the squares of each rank. A blank ends the loop, so a whole FEN
  // line can be passed.
  for (char c : text) {
    if (c == '/') {
      ++slashes;
    } else if (c >= '1' && c <= '9') {
      squares += c - '0';
    } else if (IsAsciiLetter(c)) {
      ++squares;
      whiteKings += c == 'K';
      blackKings += c == 'k';
    } else {
      break;
    }
  }
  return slashes == 7 && whiteKings == 1 && blackKings == 1 && squares == 64;
}
