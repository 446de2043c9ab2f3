/*
 * Precomputes, for each pair of figure square and target square, the squares on the figure's lines
 * from which the target shares a line. Everything is worked out at compile time in two passes:
 * ListsLength measures the lists, then BuildSquarePairLineTable writes them one after another and
 * records where each starts. Both passes use BuildList and leave out the same pairs, so the
 * measured size fits exactly.
 */
#include "board/square_pair_lines.h"

#include "board/geometry.h"

namespace {

constexpr int8_t kDirections[8][2] = {{-1, -1}, {-1, 0}, {-1, +1}, {0, -1}, {0, +1}, {+1, -1}, {+1, 0}, {+1, +1}};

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
    // When the pair shares a line, both directions along it are left out, since there each square
    // would qualify.
    if (shareLine && alongPairLine) continue;
    bool firstOfDirection = true;
    for (int file = FileOf(figure) + fileStep, rank = RankOf(figure) + rankStep; IsOnBoard(file, rank);
         file += fileStep, rank += rankStep) {
      int square = MakeSquare(file, rank);
      if (!ShareLine(square, target)) continue;
      // The first square found in a direction carries the flag, so a reader can tell the
      // directions apart without separators. Three squares in one direction take four bytes with
      // the count, the flag on the first. Occupied squares play no part.
      if (out) out[1 + count] = static_cast<uint8_t>(square + (firstOfDirection ? SQUARE_LIST_NEW_DIRECTION : 0));
      firstOfDirection = false;
      ++count;
    }
  }
  if (out) out[0] = static_cast<uint8_t>(count);
  return 1 + count;
}

constexpr int ListsLength() {
  int length = 0;
  for (int target = 0; target < 64; ++target)
    for (int figure = 0; figure < 64; ++figure)
      if (!AreAdjacentOrEqual(figure, target)) length += BuildList(figure, target, nullptr);
  return length;
}

constexpr int LISTS_LENGTH = ListsLength();
// The offset shares its 16-bit entry with the flags, so it has to stay within the mask; a longer
// table stops the build here.
static_assert(LISTS_LENGTH <= SQUARE_PAIR_OFFSET_MASK);

struct TSquarePairLineTable {
  std::array<uint16_t, 64 * 64> m_awEntries;
  std::array<uint8_t, LISTS_LENGTH> m_abLists;
};

constexpr TSquarePairLineTable BuildSquarePairLineTable() {
  TSquarePairLineTable table{};
  int offset = 0;
  for (int target = 0; target < 64; ++target) {
    for (int figure = 0; figure < 64; ++figure) {
      uint16_t& entry = table.m_awEntries[target * 64 + figure];
      if (AreAdjacentOrEqual(figure, target)) {
        // Such a pair has no list, and its entry holds no offset: test for this value before
        // reading one.
        entry = SQUARE_PAIR_ADJACENT;
        continue;
      }
      entry = static_cast<uint16_t>(offset | (ShareLine(figure, target) ? SQUARE_PAIR_SHARE_LINE : 0));
      // The returned length moves the offset on: lists of 8 and 10 bytes start at 0 and 8, the
      // next at 18.
      offset += BuildList(figure, target, &table.m_abLists[offset]);
    }
  }
  return table;
}

constexpr TSquarePairLineTable kSquarePairLines = BuildSquarePairLineTable();

}  // namespace

// Constant initialization makes these usable from other files' static initializers. The entries
// are a copy, while the list pointer refers into kSquarePairLines itself.
constinit const std::array<uint16_t, 64 * 64> g_awSquarePairLines = kSquarePairLines.m_awEntries;
constinit const uint8_t* const g_pabSquarePairLineLists = kSquarePairLines.m_abLists.data();
constinit const int g_nSquarePairLineListsLength = LISTS_LENGTH;
