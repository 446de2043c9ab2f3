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

#include "board/figures.h"
#include "board/geometry.h"

constexpr uint16_t SQUARE_PAIR_ADJACENT = 0xFFFF;
constexpr uint16_t SQUARE_PAIR_SHARE_LINE = 0x8000;
constexpr uint16_t SQUARE_PAIR_OFFSET_MASK = 0x7FFF;
constexpr uint8_t SQUARE_LIST_NEW_DIRECTION = 64;

namespace square_pair_detail {

inline constexpr int8_t kDirections[8][2] = {{-1, -1}, {-1, 0}, {-1, +1}, {0, -1},
                                             {0, +1},  {+1, -1}, {+1, 0}, {+1, +1}};

// Writes the list of the pair (figure, target) to out when given; returns its
// length in bytes, count byte included.
constexpr int BuildList(int figure, int target, uint8_t* out) {
  bool shareLine = ShareLine(figure, target);
  int towardsFile = Sign(FileOf(target) - FileOf(figure));
  int towardsRank = Sign(RankOf(target) - RankOf(figure));
  int count = 0;
  for (const auto& direction : kDirections) {
    int fileStep = direction[0], rankStep = direction[1];
    bool alongPairLine = (fileStep == towardsFile && rankStep == towardsRank) ||
                         (fileStep == -towardsFile && rankStep == -towardsRank);
    if (shareLine && alongPairLine) continue;
    bool firstOfDirection = true;
    for (int file = FileOf(figure) + fileStep, rank = RankOf(figure) + rankStep; IsOnBoard(file, rank);
         file += fileStep, rank += rankStep) {
      int square = MakeSquare(file, rank);
      if (!ShareLine(square, target)) continue;
      if (out) out[1 + count] = static_cast<uint8_t>(square + (firstOfDirection ? SQUARE_LIST_NEW_DIRECTION : 0));
      firstOfDirection = false;
      ++count;
    }
  }
  if (out) out[0] = static_cast<uint8_t>(count);
  return 1 + count;
}

constexpr int BufferLength() {
  int length = 0;
  for (int target = 0; target < 64; ++target)
    for (int figure = 0; figure < 64; ++figure)
      if (!AreAdjacentOrEqual(figure, target)) length += BuildList(figure, target, nullptr);
  return length;
}

}  // namespace square_pair_detail

constexpr int SQUARE_PAIR_LIST_BUFFER_LENGTH = square_pair_detail::BufferLength();
static_assert(SQUARE_PAIR_LIST_BUFFER_LENGTH <= SQUARE_PAIR_OFFSET_MASK);

struct TSquarePairLineTable {
  std::array<uint16_t, 64 * 64> m_awEntries;
  std::array<uint8_t, SQUARE_PAIR_LIST_BUFFER_LENGTH> m_abLists;

  uint16_t Entry(int figureSquare, int targetSquare) const { return m_awEntries[targetSquare * 64 + figureSquare]; }
  // The list of a pair whose entry is not SQUARE_PAIR_ADJACENT: count byte first.
  const uint8_t* List(uint16_t entry) const { return &m_abLists[entry & SQUARE_PAIR_OFFSET_MASK]; }
};

constexpr TSquarePairLineTable BuildSquarePairLineTable() {
  using namespace square_pair_detail;
  TSquarePairLineTable table{};
  int offset = 0;
  for (int target = 0; target < 64; ++target) {
    for (int figure = 0; figure < 64; ++figure) {
      uint16_t& entry = table.m_awEntries[target * 64 + figure];
      if (AreAdjacentOrEqual(figure, target)) {
        entry = SQUARE_PAIR_ADJACENT;
        continue;
      }
      entry = static_cast<uint16_t>(offset | (ShareLine(figure, target) ? SQUARE_PAIR_SHARE_LINE : 0));
      offset += BuildList(figure, target, &table.m_abLists[offset]);
    }
  }
  return table;
}

inline constexpr TSquarePairLineTable g_SquarePairLines = BuildSquarePairLineTable();
