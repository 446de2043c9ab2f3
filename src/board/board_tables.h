#pragma once
// Constant tables shared by the board code: figure values, distances, king and
// knight steps, corners and the long diagonals.

#include <array>
#include <cstdint>

#include "board/figures.h"

// Value of a figure by its kind (code & 0x1f); 0 for any other index.
inline constexpr std::array<uint8_t, 32> g_abFigureValue = [] {
  std::array<uint8_t, 32> values{};
  values[KING] = 10;
  values[PAWN] = 1;
  values[BISHOP] = 3;
  values[ROOK] = 5;
  values[QUEEN] = 9;
  values[KNIGHT] = 3;
  return values;
}();

// Distance of a file or rank to the nearer board edge, and to the centre.
inline constexpr uint8_t g_abEdgeDistance[8] = {0, 1, 2, 3, 3, 2, 1, 0};
inline constexpr uint8_t g_abCentreDistance[8] = {3, 2, 1, 0, 0, 1, 2, 3};

// The king ring: (file step, rank step) from south-west, clockwise around the king.
inline constexpr int8_t g_abKingSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, +1}, {0, +1},
                                               {+1, +1}, {+1, 0}, {+1, -1}, {0, -1}};

// The order in which king steps are generated and the king's flight squares
// tried: down, down-left, down-right, up, up-left, up-right, left, right.
inline constexpr int8_t g_abKingStepOrder[8][2] = {{0, -1}, {-1, -1}, {+1, -1}, {0, +1},
                                                   {-1, +1}, {+1, +1}, {-1, 0}, {+1, 0}};

// The knight jumps as (file step, rank step).
inline constexpr int8_t g_abKnightJumps[8][2] = {{-2, -1}, {-2, +1}, {-1, -2}, {-1, +2},
                                                 {+1, -2}, {+1, +2}, {+2, -1}, {+2, +1}};

// The corners a1, a8, h8, h1.
inline constexpr uint8_t g_abCornerSquares[4] = {0, 56, 63, 7};

// By rank: the bit mask of the files on the two long diagonals.
inline constexpr uint8_t g_abMainDiagonalMask[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};

// Knight jumps by square, looked up instead of computed. Squares with the same
// set of jumps form a class; each class lists its square offsets in rising
// order, the row padded with its last valid offset so that a test may look at
// all eight entries without leaving the board.
constexpr int KNIGHT_CLASS_COUNT = 25;

namespace knight_tables_detail {

// Bands of a file or rank: the edge line, the line next to it, the four middle
// lines, and the two lines of the other side.
constexpr int Band(int line) { return line <= 1 ? line : line >= 6 ? line - 3 : 2; }

// Class by (rank band, file band); class 0 is the centre c3-f6.
inline constexpr uint8_t kClassByBands[5][5] = {
    {19, 20, 8, 23, 24},  // rank 1: a1, b1, c1-f1, g1, h1
    {17, 18, 4, 21, 22},  // rank 2
    {5, 3, 0, 2, 7},      // ranks 3-6
    {11, 12, 1, 15, 16},  // rank 7
    {9, 10, 6, 13, 14},   // rank 8
};

inline constexpr int8_t kOffsets[8] = {-17, -15, -10, -6, +6, +10, +15, +17};

constexpr bool IsKnightJumpFrom(int square, int offset) {
  int target = square + offset;
  if (target < 0 || target > 63) return false;
  int fileDistance = FileOf(target) - FileOf(square);
  int rankDistance = RankOf(target) - RankOf(square);
  return fileDistance >= -2 && fileDistance <= 2 && rankDistance >= -2 && rankDistance <= 2;
}

}  // namespace knight_tables_detail

inline constexpr std::array<uint8_t, 64> g_abKnightSquareClass = [] {
  using namespace knight_tables_detail;
  std::array<uint8_t, 64> classes{};
  for (int square = 0; square < 64; ++square)
    classes[square] = kClassByBands[Band(RankOf(square))][Band(FileOf(square))];
  return classes;
}();

inline constexpr std::array<uint8_t, KNIGHT_CLASS_COUNT> g_abKnightJumpCount = [] {
  using namespace knight_tables_detail;
  std::array<uint8_t, KNIGHT_CLASS_COUNT> counts{};
  for (int square = 0; square < 64; ++square) {
    uint8_t count = 0;
    for (int8_t offset : kOffsets) count += IsKnightJumpFrom(square, offset);
    counts[g_abKnightSquareClass[square]] = count;
  }
  return counts;
}();

inline constexpr std::array<std::array<int8_t, 8>, KNIGHT_CLASS_COUNT> g_anKnightJumpOffsets = [] {
  using namespace knight_tables_detail;
  std::array<std::array<int8_t, 8>, KNIGHT_CLASS_COUNT> offsets{};
  for (int square = 0; square < 64; ++square) {
    auto& row = offsets[g_abKnightSquareClass[square]];
    int used = 0;
    for (int8_t offset : kOffsets)
      if (IsKnightJumpFrom(square, offset)) row[used++] = offset;
    for (int entry = used; entry < 8; ++entry) row[entry] = row[used - 1];
  }
  return offsets;
}();
