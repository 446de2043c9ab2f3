#pragma once
// Square geometry on the 64 squares: lines and steps; the constant tables of
// figure values, distances, king steps and knight jumps; the line tests
// between squares; and the square-pair line table of the mate-in-one tests.
// Edges are found by file and rank arithmetic. What stands on the squares
// between (paths and rays) the position record answers from its bitboards.

#include <algorithm>
#include <array>
#include <cstdint>

#include "board/types.h"

constexpr int Sign(int value) { return (value > 0) - (value < 0); }

// Distances. Two files (or two ranks) are as far apart as their numbers
// differ; two squares, given as squares or as file and rank, are as far apart
// as a king walks between them on an empty board: the larger of their file and
// rank distances.
constexpr int LineDistance(int lineA, int lineB) { return lineA > lineB ? lineA - lineB : lineB - lineA; }
constexpr int FileDistance(int a, int b) { return LineDistance(FileOf(a), FileOf(b)); }
constexpr int RankDistance(int a, int b) { return LineDistance(RankOf(a), RankOf(b)); }
constexpr int SquareDistance(int fileA, int rankA, int fileB, int rankB) {
  return std::max(LineDistance(fileA, fileB), LineDistance(rankA, rankB));
}
constexpr int SquareDistance(int a, int b) { return SquareDistance(FileOf(a), RankOf(a), FileOf(b), RankOf(b)); }
// The file distance and the rank distance added: the steps of a rook-like
// walk, by which the analysis measures an approach along both lines.
constexpr int ManhattanDistance(int a, int b) { return FileDistance(a, b) + RankDistance(a, b); }

// The set's square nearest to the given one by king distance, the earlier on
// a tie. The set must not be empty.
template <int Capacity>
TSquare NearestSquareInSet(const TSquareArraySet<Capacity>& set, int square) {
  TSquare nearest = set.m_aSquares[0];
  for (int i = 1; i < set.m_nCount; ++i)
    if (SquareDistance(set.m_aSquares[i], square) < SquareDistance(nearest, square)) nearest = set.m_aSquares[i];
  return nearest;
}

constexpr bool ShareDiagonal(int a, int b) { return FileDistance(a, b) == RankDistance(a, b); }
constexpr bool ShareRankOrFile(int a, int b) { return FileOf(a) == FileOf(b) || RankOf(a) == RankOf(b); }
// True when the squares share a rank, a file or a diagonal (also for a == b).
constexpr bool ShareLine(int a, int b) {
  return FileOf(a) == FileOf(b) || RankOf(a) == RankOf(b) || ShareDiagonal(a, b);
}
// A king's step apart, or the same square. Tested line by line, so that the
// hot attack tests give up at the first line that is too far.
constexpr bool AreAdjacentOrEqual(int fileA, int rankA, int fileB, int rankB) {
  return LineDistance(fileA, fileB) <= 1 && LineDistance(rankA, rankB) <= 1;
}
constexpr bool AreAdjacentOrEqual(int a, int b) { return AreAdjacentOrEqual(FileOf(a), RankOf(a), FileOf(b), RankOf(b)); }
// A knight jumps two lines one way and one line the other.
constexpr bool IsKnightJump(int a, int b) { return FileDistance(a, b) * RankDistance(a, b) == 2; }

// The square a king of the colour starts from, and castles from: e1 or e8.
constexpr int KingHome(uint8_t colour) { return colour == WHITE ? 4 : 60; }

// The a- and h-files and the first and eighth ranks bound the board: a king
// there has fewer flights, in a corner fewest.
constexpr bool IsEdgeLine(int line) { return line == 0 || line == 7; }
constexpr bool IsEdgeSquare(int square) { return IsEdgeLine(FileOf(square)) || IsEdgeLine(RankOf(square)); }
constexpr bool IsCornerSquare(int square) { return IsEdgeLine(FileOf(square)) && IsEdgeLine(RankOf(square)); }

// The square step from one square towards another on a shared line.
constexpr int StepTowards(int from, int to) {
  return Sign(FileOf(to) - FileOf(from)) + 8 * Sign(RankOf(to) - RankOf(from));
}

// True when a move from the square in the direction (file delta, rank delta)
// stays on the line through the square and the anchor: the two offsets are
// parallel.
constexpr bool IsAlongLine(int anchor, int square, int fileDelta, int rankDelta) {
  return fileDelta * (RankOf(square) - RankOf(anchor)) == rankDelta * (FileOf(square) - FileOf(anchor));
}

// Constant tables shared by the board code: figure values, distances, king and
// knight steps, corners and the long diagonals.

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
// The value of the figure a code names, by its kind; 0 for an empty square.
constexpr uint8_t FigureValue(TFigureCode code) { return g_abFigureValue[KindOf(code)]; }

// Distance of a file or rank to the nearer board edge, and to the centre.
inline constexpr uint8_t g_abEdgeDistance[8] = {0, 1, 2, 3, 3, 2, 1, 0};
inline constexpr uint8_t g_abCentreDistance[8] = {3, 2, 1, 0, 0, 1, 2, 3};
// The king steps from a square to the nearest edge: 0 on the edge, 3 in the centre.
constexpr int EdgeDistance(int square) {
  return std::min(g_abEdgeDistance[FileOf(square)], g_abEdgeDistance[RankOf(square)]);
}
// The king steps from a square to the central block d4-e5: 0 there, 3 in a corner.
constexpr int SquareCentreDistance(int square) {
  return std::max(g_abCentreDistance[FileOf(square)], g_abCentreDistance[RankOf(square)]);
}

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

// The diagonal steps (up-right, up-left, down-right, down-left) and the
// orthogonal steps (up, down, right, left) as (file step, rank step). Bishop
// and rook moves are generated in this order, so move lists show it.
inline constexpr int8_t g_abDiagonalSteps[4][2] = {{+1, +1}, {-1, +1}, {+1, -1}, {-1, -1}};
inline constexpr int8_t g_abOrthogonalSteps[4][2] = {{0, +1}, {0, -1}, {+1, 0}, {-1, 0}};

// The eight queen directions in rising (file step, rank step) order; queen
// checks are generated and the square-pair lists below are built in it.
inline constexpr int8_t g_abQueenDirections[8][2] = {{-1, -1}, {-1, 0}, {-1, +1}, {0, -1},
                                                     {0, +1},  {+1, -1}, {+1, 0}, {+1, +1}};

// The order in which the attack scans look along the lines from a square:
// the diagonals up-right, down-right, up-left, down-left, then down, up,
// left, right. Attackers, checkers and interposers are listed in it and the
// first one found is the one reported, so the order is part of their results.
// (Black's attackers are scanned along the diagonals of g_abDiagonalSteps.)
inline constexpr int8_t g_abAttackScanDiagonals[4][2] = {{+1, +1}, {+1, -1}, {-1, +1}, {-1, -1}};
inline constexpr int8_t g_abAttackScanLines[4][2] = {{0, -1}, {0, +1}, {-1, 0}, {+1, 0}};

// The corners a1, a8, h8, h1.
inline constexpr uint8_t g_abCornerSquares[4] = {0, 56, 63, 7};

// By rank: the bit mask of the files on the two long diagonals.
inline constexpr uint8_t g_abMainDiagonalMask[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
// The square lies on a1-h8 or h1-a8.
constexpr bool IsSquareOnLongDiagonal(int square) {
  return (g_abMainDiagonalMask[RankOf(square)] >> FileOf(square)) & 1;
}

// A file or rank on the board edge maps to the nearest inner line: 1, 1, 2,
// 3, 4, 5, 6, 6.
constexpr int ClampToInnerBoardLine(int line) { return line < 1 ? 1 : line > 6 ? 6 : line; }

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

// The plain line test of the engine.

// True when square a lies strictly between squares b and c on one rank, file
// or diagonal; false when b and c share no line, and when a equals b or c.
bool IsSquareBetween(int a, int b, int c);

// Clears the set and enters the squares next to both squares, which stand two
// king steps apart (one square diagonally, two or three otherwise, clipped to
// the board); returns their number.
uint8_t GetCommonNeighbourSquares(int a, int b, TSquareSet& set);

// True when x lies strictly between x1 and x2 and y strictly between y1 and
// y2, in either order.
constexpr bool IsPointStrictlyInsideBox(int x, int y, int x1, int y1, int x2, int y2) {
  return (x1 < x2 ? x1 < x && x < x2 : x2 < x && x < x1) && (y1 < y2 ? y1 < y && y < y2 : y2 < y && y < y1);
}

// The squares next to the king that the bishop-pass reduction asks a knight
// to guard: for a knight within three files and ranks (and five steps) of the
// king, the king's neighbours it covers, in a fixed order; for the two
// checking offsets the two neighbours on the knight's side of the king.
// Squares off the board are left out; count 0 for a knight farther away.
struct TKnightSquaresNextToKing {
  uint8_t m_nCount;
  TSquare m_aSquares[2];
};
TKnightSquaresNextToKing ListKnightAttacksNextToKing(int knight, int king);

// Orders the set by distance from the square: by king distance, then by the
// sum of the file and rank distances, the set's own order kept among equals.
void SortSquareSetByDistanceFromSquare(TSquareSet& squares, int square);

// The key-diagonal test of SH_KEYDIAGONAL.

// True when square lies on one diagonal with both squares of the pair (a
// square equal to one of the pair counts as on its diagonals). Lines never
// wrap across the board edge.
bool IsMoveInDiagonalLineWithSquare(int square, uint8_t first, uint8_t second);
// A problem's key diagonal is stored as two squares, the first in the high
// byte; a value whose bytes name no squares marks no diagonal.
constexpr bool IsValidKeyDiagonal(int16_t diagonal) {
  const uint16_t bits = static_cast<uint16_t>(diagonal);
  return (bits >> 8) <= 63 && (bits & 0xC0) == 0;
}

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
