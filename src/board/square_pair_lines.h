#pragma once
// The square-pair line table of the mate-in-one tests.
//
// For a figure square A and a target square B the entry at B * 64 + A is
// SQUARE_PAIR_ADJACENT when A and B are the same square or neighbours.
// Otherwise it is the offset of the pair's list in the shared buffer, plus
// SQUARE_PAIR_SHARE_LINE when A and B share a rank, file or diagonal. A list is
// a count byte and that many squares: walking from A along each of the eight
// queen directions in the order (file step, rank step) = (-1,-1), (-1,0),
// (-1,+1), (0,-1), (0,+1), (+1,-1), (+1,0), (+1,+1), to the edge and ignoring
// figures, every square that shares a line with B, nearest first; the first
// square listed in each direction has SQUARE_LIST_NEW_DIRECTION added. When A
// and B share a line, the direction towards B and its opposite are left out.
//
// The table is computed at compile time, so it exists before any code runs;
// the buffer holds exactly the bytes the lists use.

#include <array>
#include <cstdint>

constexpr uint16_t SQUARE_PAIR_ADJACENT = 0xFFFF;
constexpr uint16_t SQUARE_PAIR_SHARE_LINE = 0x8000;
constexpr uint16_t SQUARE_PAIR_OFFSET_MASK = 0x7FFF;
constexpr uint8_t SQUARE_LIST_NEW_DIRECTION = 64;

// Entries indexed by target square * 64 + figure square, and the list buffer.
extern const std::array<uint16_t, 64 * 64> g_awSquarePairLines;
extern const uint8_t* const g_pabSquarePairLineLists;
extern const int g_nSquarePairLineListsLength;

inline uint16_t SquarePairLineEntry(int figureSquare, int targetSquare) {
  return g_awSquarePairLines[targetSquare * 64 + figureSquare];
}
// The list of a pair whose entry is not SQUARE_PAIR_ADJACENT: count byte first.
inline const uint8_t* SquarePairLineList(uint16_t entry) {
  return &g_pabSquarePairLineLists[entry & SQUARE_PAIR_OFFSET_MASK];
}
