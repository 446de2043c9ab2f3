#pragma once
// Bitboards: a set of squares as the 64 bits of a word (bit n is square n,
// a1 = bit 0, h8 = bit 63), and the tables the attack, line and pin queries of
// the position record answer from: king, knight and pawn attacks by square,
// the rays of the eight directions, the squares between two squares and the
// whole line through them, and the attacks of a bishop or rook on a given
// occupancy by magic multiplication, portable to any processor (the BMI2 bit
// extraction was measured no faster here). Everything but the slider tables is
// computed at compile time; the slider tables are built once, before the first
// position exists.

#include <array>
#include <bit>
#include <cstdint>

#include "board/squares/geometry.h"
#include "board/types.h"

using TBitboard = uint64_t;

constexpr TBitboard SquareBit(int square) { return TBitboard(1) << square; }
constexpr bool HasSquare(TBitboard squares, int square) { return (squares >> square) & 1; }
inline int LowestSquare(TBitboard squares) { return std::countr_zero(squares); }
inline int HighestSquare(TBitboard squares) { return 63 - std::countl_zero(squares); }
inline int CountSquares(TBitboard squares) { return std::popcount(squares); }
constexpr TBitboard RankSquares(int rank) { return TBitboard(0xFF) << (8 * rank); }
constexpr TBitboard FileSquares(int file) { return TBitboard(0x0101010101010101) << file; }
// Takes the lowest square out of a non-empty set and returns it.
inline int PopLowestSquare(TBitboard& squares) {
  const int square = LowestSquare(squares);
  squares &= squares - 1;
  return square;
}

namespace bitboard_tables_detail {

// The squares reached from the square by the (file, rank) steps, one step each.
template <size_t N>
constexpr TBitboard StepTargets(int square, const int8_t (&steps)[N][2]) {
  TBitboard targets = 0;
  for (const auto& step : steps) {
    const int file = FileOf(square) + step[0], rank = RankOf(square) + step[1];
    if (IsOnBoard(file, rank)) targets |= SquareBit(MakeSquare(file, rank));
  }
  return targets;
}

constexpr int8_t kWhitePawnCaptures[2][2] = {{-1, +1}, {+1, +1}};
constexpr int8_t kBlackPawnCaptures[2][2] = {{-1, -1}, {+1, -1}};

// The squares from the square (excluded) to the edge in one direction.
constexpr TBitboard RayFrom(int square, int fileStep, int rankStep) {
  TBitboard ray = 0;
  if (fileStep == 0 && rankStep == 0) return ray;
  for (int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep; IsOnBoard(file, rank);
       file += fileStep, rank += rankStep)
    ray |= SquareBit(MakeSquare(file, rank));
  return ray;
}

struct TLineTables {
  TBitboard m_abbBetween[64][64];
  TBitboard m_abbLine[64][64];
};

constexpr TLineTables BuildLineTables() {
  TLineTables tables{};
  for (int a = 0; a < 64; ++a)
    for (int b = 0; b < 64; ++b) {
      if (a == b || !ShareLine(a, b)) continue;
      const int fileStep = Sign(FileOf(b) - FileOf(a)), rankStep = Sign(RankOf(b) - RankOf(a));
      tables.m_abbBetween[a][b] = RayFrom(a, fileStep, rankStep) & RayFrom(b, -fileStep, -rankStep);
      tables.m_abbLine[a][b] = RayFrom(a, fileStep, rankStep) | RayFrom(a, -fileStep, -rankStep) | SquareBit(a);
    }
  return tables;
}

}  // namespace bitboard_tables_detail

// Attacks of the leapers by square; pawn captures by the pawn's colour index
// (0 White, 1 Black): the squares a pawn of that colour on the square attacks.
inline constexpr std::array<TBitboard, 64> g_abbKingAttacks = [] {
  std::array<TBitboard, 64> attacks{};
  for (int square = 0; square < 64; ++square)
    attacks[square] = bitboard_tables_detail::StepTargets(square, g_abKingSteps);
  return attacks;
}();
inline constexpr std::array<TBitboard, 64> g_abbKnightAttacks = [] {
  std::array<TBitboard, 64> attacks{};
  for (int square = 0; square < 64; ++square)
    attacks[square] = bitboard_tables_detail::StepTargets(square, g_abKnightJumps);
  return attacks;
}();
inline constexpr std::array<std::array<TBitboard, 64>, 2> g_abbPawnAttacks = [] {
  std::array<std::array<TBitboard, 64>, 2> attacks{};
  for (int square = 0; square < 64; ++square) {
    attacks[0][square] = bitboard_tables_detail::StepTargets(square, bitboard_tables_detail::kWhitePawnCaptures);
    attacks[1][square] = bitboard_tables_detail::StepTargets(square, bitboard_tables_detail::kBlackPawnCaptures);
  }
  return attacks;
}();

// The colour index of the pawn tables.
constexpr int ColourIndex(uint8_t colour) { return colour == WHITE ? 0 : 1; }

// The ray from a square (excluded) to the edge, by (file step + 1, rank step + 1, square).
inline constexpr auto g_abbRays = [] {
  std::array<std::array<std::array<TBitboard, 64>, 3>, 3> rays{};
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep)
      for (int square = 0; square < 64; ++square)
        rays[fileStep + 1][rankStep + 1][square] = bitboard_tables_detail::RayFrom(square, fileStep, rankStep);
  return rays;
}();

inline constexpr bitboard_tables_detail::TLineTables g_LineTables = bitboard_tables_detail::BuildLineTables();

// The lines of a bishop and of a rook on the square over an empty board: a
// small table that tells, without the slider tables, whether a slider could
// reach a square at all.
inline constexpr auto g_abbEmptyBoardLines = [] {
  std::array<std::array<TBitboard, 64>, 2> lines{};
  for (int square = 0; square < 64; ++square)
    for (int fileStep = -1; fileStep <= 1; ++fileStep)
      for (int rankStep = -1; rankStep <= 1; ++rankStep)
        lines[fileStep && rankStep ? 0 : 1][square] |= bitboard_tables_detail::RayFrom(square, fileStep, rankStep);
  return lines;
}();
inline TBitboard BishopLines(int square) { return g_abbEmptyBoardLines[0][square]; }
inline TBitboard RookLines(int square) { return g_abbEmptyBoardLines[1][square]; }

inline TBitboard RayMask(int square, int fileStep, int rankStep) {
  return g_abbRays[fileStep + 1][rankStep + 1][square];
}
// The squares strictly between two squares of one rank, file or diagonal;
// empty for squares on no common line and for a square with itself.
inline TBitboard Between(int a, int b) { return g_LineTables.m_abbBetween[a][b]; }
// The whole rank, file or diagonal through two different squares, edge to
// edge; empty for squares on no common line and for a square with itself.
inline TBitboard LineThrough(int a, int b) { return g_LineTables.m_abbLine[a][b]; }

// The first occupied square on the ray from the square (excluded) in the
// direction (file step, rank step); NO_SQUARE when the ray reaches the edge
// empty. A ray towards higher squares meets its lowest occupied square first.
inline TSquare FirstOccupiedOnRay(TBitboard occupied, int square, int fileStep, int rankStep) {
  const TBitboard blockers = RayMask(square, fileStep, rankStep) & occupied;
  if (!blockers) return NO_SQUARE;
  return static_cast<TSquare>(fileStep + 8 * rankStep > 0 ? LowestSquare(blockers) : HighestSquare(blockers));
}

// Slider attacks: every square a bishop or rook on the square reaches on the
// occupancy, up to and including the first occupied square of each ray.

struct TSliderMagic {
  TBitboard m_Mask;        // the squares whose occupancy matters: the rays without their edge squares
  TBitboard m_Multiplier;  // maps every occupancy of the mask to an index of its own
  const TBitboard* m_pAttacks;
  uint8_t m_Shift;  // 64 minus the bits of the mask

  unsigned Index(TBitboard occupied) const {
    return static_cast<unsigned>(((occupied & m_Mask) * m_Multiplier) >> m_Shift);
  }
};

extern TSliderMagic g_aBishopMagics[64];
extern TSliderMagic g_aRookMagics[64];

// Builds the slider tables; the first call does it, later calls return at once.
// The position record's constructor calls it, so the tables exist before any
// position can be asked.
void InitBitboardTables();

inline TBitboard BishopAttacks(int square, TBitboard occupied) {
  const TSliderMagic& magic = g_aBishopMagics[square];
  return magic.m_pAttacks[magic.Index(occupied)];
}
inline TBitboard RookAttacks(int square, TBitboard occupied) {
  const TSliderMagic& magic = g_aRookMagics[square];
  return magic.m_pAttacks[magic.Index(occupied)];
}
inline TBitboard QueenAttacks(int square, TBitboard occupied) {
  return BishopAttacks(square, occupied) | RookAttacks(square, occupied);
}

// The squares a figure of the code attacks from the square over the
// occupancy: a king its neighbours, a pawn the squares diagonally in front
// for its colour.
inline TBitboard FigureAttacks(TFigureCode code, int square, TBitboard occupied) {
  switch (KindOf(code)) {
    case KING: return g_abbKingAttacks[square];
    case PAWN: return g_abbPawnAttacks[ColourIndex(code & COLOUR_MASK)][square];
    case KNIGHT: return g_abbKnightAttacks[square];
    case BISHOP: return BishopAttacks(square, occupied);
    case ROOK: return RookAttacks(square, occupied);
    case QUEEN: return QueenAttacks(square, occupied);
    default: return 0;
  }
}

// The box of squares within king distance radius of the square (the square
// itself included), clipped to the board.
inline TBitboard SquaresWithinKingDistance(int square, int radius) {
  TBitboard files = 0, ranks = 0;
  for (int step = -radius; step <= radius; ++step) {
    if (IsOnBoard(FileOf(square) + step, 0)) files |= FileSquares(FileOf(square) + step);
    if (IsOnBoard(0, RankOf(square) + step)) ranks |= RankSquares(RankOf(square) + step);
  }
  return files & ranks;
}
