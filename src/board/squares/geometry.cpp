// Square geometry that is not written inline: the small square sets, the line
// tests between squares, and the square-pair line table of the mate-in-one
// tests, which is computed at compile time.

#include "board/squares/geometry.h"

#include <algorithm>

#include "board/types.h"

// Sets of squares.

bool TSquareSet::Equals(const TSquareSet& other) const {
  if (m_nCount != other.m_nCount) return false;
  for (int i = 0; i < m_nCount; ++i)
    if (!other.Contains(m_aSquares[i])) return false;
  return true;
}

void TSquareSet::Merge(const TSquareSet& other) {
  for (int i = 0; i < other.m_nCount; ++i) AddUnique(other.m_aSquares[i]);
}

void SortSquareSetByDistanceFromSquare(TSquareSet& squares, int square) {
  // Nearest by king distance first, then by the sum of the file and rank
  // distances; equals keep the set's order.
  auto key = [square](TSquare member) {
    const int files = FileDistance(member, square), ranks = RankDistance(member, square);
    return 16 * std::max(files, ranks) + files + ranks;
  };
  std::stable_sort(squares.m_aSquares, squares.m_aSquares + squares.m_nCount,
                   [&](TSquare a, TSquare b) { return key(a) < key(b); });
}

// The plain line test.

namespace {

bool IsStrictlyBetween(int value, int bound1, int bound2) {
  return (bound1 < value && value < bound2) || (bound2 < value && value < bound1);
}

}  // namespace

bool IsSquareBetween(int a, int b, int c) {
  if (RankOf(b) == RankOf(c)) return RankOf(a) == RankOf(b) && IsStrictlyBetween(FileOf(a), FileOf(b), FileOf(c));
  if (FileOf(b) == FileOf(c)) return FileOf(a) == FileOf(b) && IsStrictlyBetween(RankOf(a), RankOf(b), RankOf(c));
  return ShareDiagonal(b, c) && ShareDiagonal(a, b) && ShareDiagonal(a, c) &&
         IsStrictlyBetween(FileOf(a), FileOf(b), FileOf(c));
}

// The key-diagonal test.

namespace {

// Same a1-h8 diagonal (file and rank differ by the same amount, 0 included).
bool OnRisingDiagonal(int a, int b) { return FileOf(a) - FileOf(b) == RankOf(a) - RankOf(b); }
// Same a8-h1 diagonal.
bool OnFallingDiagonal(int a, int b) { return FileOf(a) - FileOf(b) == RankOf(b) - RankOf(a); }

}  // namespace

bool IsMoveInDiagonalLineWithSquare(int square, uint8_t first, uint8_t second) {
  return (OnRisingDiagonal(square, first) && OnRisingDiagonal(square, second)) ||
         (OnFallingDiagonal(square, first) && OnFallingDiagonal(square, second));
}

// The square-pair line table.

namespace {

// Writes the list of the pair (figure, target) to out when given; returns its
// length in bytes, count byte included.
constexpr int BuildList(int figure, int target, uint8_t* out) {
  bool shareLine = ShareLine(figure, target);
  int towardsFile = Sign(FileOf(target) - FileOf(figure));
  int towardsRank = Sign(RankOf(target) - RankOf(figure));
  int count = 0;
  for (const auto& direction : g_abQueenDirections) {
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

constexpr int ListsLength() {
  int length = 0;
  for (int target = 0; target < 64; ++target)
    for (int figure = 0; figure < 64; ++figure)
      if (!AreAdjacentOrEqual(figure, target)) length += BuildList(figure, target, nullptr);
  return length;
}

constexpr int LISTS_LENGTH = ListsLength();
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
        entry = SQUARE_PAIR_ADJACENT;
        continue;
      }
      entry = static_cast<uint16_t>(offset | (ShareLine(figure, target) ? SQUARE_PAIR_SHARE_LINE : 0));
      offset += BuildList(figure, target, &table.m_abLists[offset]);
    }
  }
  return table;
}

constexpr TSquarePairLineTable kSquarePairLines = BuildSquarePairLineTable();

}  // namespace

constinit const std::array<uint16_t, 64 * 64> g_awSquarePairLines = kSquarePairLines.m_awEntries;
constinit const uint8_t* const g_pabSquarePairLineLists = kSquarePairLines.m_abLists.data();
constinit const int g_nSquarePairLineListsLength = LISTS_LENGTH;

// The squares next to a king that a knight covers.

namespace {

// A neighbour of the king: file = king file + m_nFileSign * (sign of the
// knight's file offset) + m_nFile, the rank likewise.
struct TKingNeighbour {
  int8_t m_nFileSign, m_nFile, m_nRankSign, m_nRank;
};

struct TKnightOffsetSquares {
  uint8_t m_nCount;
  TKingNeighbour m_aSquares[2];
};

// By the knight's file and rank distance from the king (0 to 3 each).
constexpr TKnightOffsetSquares KNIGHT_OFFSETS[4][4] = {
    {{0, {}}, {2, {{0, -1, -1, 0}, {0, 1, -1, 0}}}, {2, {{0, -1, 0, 0}, {0, 1, 0, 0}}},
     {2, {{0, -1, 1, 0}, {0, 1, 1, 0}}}},
    {{2, {{-1, 0, 0, -1}, {-1, 0, 0, 1}}}, {2, {{0, 0, -1, 0}, {-1, 0, 0, 0}}}, {2, {{1, 0, 0, -1}, {1, 0, 0, 1}}},
     {1, {{0, 0, 1, 0}}}},
    {{2, {{0, 0, 0, -1}, {0, 0, 0, 1}}}, {2, {{1, 0, 0, -1}, {1, 0, 0, 1}}}, {2, {{0, 0, 1, 0}, {1, 0, 0, 0}}},
     {1, {{1, 0, 1, 0}}}},
    {{2, {{1, 0, 0, -1}, {1, 0, 0, 1}}}, {1, {{1, 0, 0, 0}}}, {1, {{1, 0, 1, 0}}}, {0, {}}},
};

}  // namespace

TKnightSquaresNextToKing ListKnightAttacksNextToKing(int knight, int king) {
  TKnightSquaresNextToKing result{};
  const int fileDelta = FileOf(knight) - FileOf(king), rankDelta = RankOf(knight) - RankOf(king);
  const int fileDistance = LineDistance(fileDelta, 0), rankDistance = LineDistance(rankDelta, 0);
  if (fileDistance > 3 || rankDistance > 3 || fileDistance + rankDistance > 5) return result;
  const TKnightOffsetSquares& entry = KNIGHT_OFFSETS[fileDistance][rankDistance];
  for (int i = 0; i < entry.m_nCount; ++i) {
    const TKingNeighbour& step = entry.m_aSquares[i];
    const int file = FileOf(king) + step.m_nFileSign * Sign(fileDelta) + step.m_nFile;
    const int rank = RankOf(king) + step.m_nRankSign * Sign(rankDelta) + step.m_nRank;
    if (IsOnBoard(file, rank)) result.m_aSquares[result.m_nCount++] = TSquare(MakeSquare(file, rank));
  }
  return result;
}

uint8_t GetCommonNeighbourSquares(int a, int b, TSquareSet& set) {
  set.Clear();
  for (int square = 0; square < 64; ++square)
    if (SquareDistance(square, a) == 1 && SquareDistance(square, b) == 1) set.AddUnique(TSquare(square));
  return set.m_nCount;
}
