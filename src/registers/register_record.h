#pragma once
// TRegisterRecord: one position of a temporary register with its two ply
// counts, 68 bytes without gaps. The .tmpReg files store the same fields with
// the two counts in front of the squares.
//
// The sorted buckets order boards by eight unsigned 64-bit words, word k being
// squares 8k .. 8k + 7 with square 8k as its least significant byte, word 0
// deciding first. This is not the byte order of memcmp: square 7 outweighs
// square 0.

#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>

#include "board/figures.h"

struct TRegisterRecord {
  TFigureCode m_Board[64];
  uint16_t MovesMate;    // ply count stored with the mate flag; 0 = none
  uint16_t MovesNoMate;  // largest ply count stored without mate; 0 = none

  // Both counts as one value, MovesMate in the low half.
  uint32_t GetValue() const { return MovesMate | (uint32_t(MovesNoMate) << 16); }
  void SetValue(uint32_t value) {
    MovesMate = uint16_t(value);
    MovesNoMate = uint16_t(value >> 16);
  }
};
static_assert(sizeof(TRegisterRecord) == 68);

constexpr uint32_t MakeRegisterValue(uint16_t movesMate, uint16_t movesNoMate) {
  return movesMate | (uint32_t(movesNoMate) << 16);
}

// Word k of a board in the register order.
inline uint64_t BoardWord(const TFigureCode* board, int k) {
  uint64_t word;
  std::memcpy(&word, board + 8 * k, 8);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

inline std::strong_ordering CompareBoards(const TFigureCode* a, const TFigureCode* b) {
  for (int k = 0; k < 8; ++k) {
    uint64_t wa = BoardWord(a, k), wb = BoardWord(b, k);
    if (wa != wb) return wa <=> wb;
  }
  return std::strong_ordering::equal;
}

inline bool BoardsEqual(const TFigureCode* a, const TFigureCode* b) { return std::memcmp(a, b, 64) == 0; }

// Sum of square[i] * (i + 1)^2; the largest possible sum fits 32 bits.
inline uint32_t RegisterHashOf(const TFigureCode* board) {
  uint32_t hash = 0;
  for (uint32_t i = 0; i < 64; ++i) hash += board[i] * (i + 1) * (i + 1);
  return hash;
}
