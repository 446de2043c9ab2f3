#pragma once
// Small records that a problem keeps for a run: the overrides one call of the
// solving driver lends it, the positions kept for the temporary register, the
// SH_ZUGZWANG move map and the statistics of positions analysed per node.

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <map>

#include "board/chessboard.h"

using TSquares64 = std::array<TFigureCode, 64>;

inline TSquares64 SquaresOf(const TChessboard& position) {
  TSquares64 squares;
  std::copy(std::begin(position.m_Board), std::end(position.m_Board), squares.begin());
  return squares;
}

// Settings that one call of the solving driver imposes on the problem (the
// two phases of a brute-force run).
struct TRunOverrides {
  // [0] 0: the register keeps its content at the start of the run;
  // [1] as a signed byte above 0: safe mode.
  uint8_t m_aDriverBytes[2] = {0, 0};
  int8_t m_nMultithreadingLevels = -1;  // negative: none
  int8_t m_nSchedulerLevels = -1;       // negative: none
  int64_t m_nThreads = 0;               // INT64_MAX: half the logical processors; 0 or less: none
  int8_t m_nDriverByte = 0;             // above 0: no special heuristics for the root
  int16_t m_shDriverValue = 0;          // quicker-mate depth in moves; 0 none, negative unset
};

// A position given by its squares and plies left, ordered by the squares
// compared bytewise and then by the plies.
struct TSquaresAndPlies {
  TSquares64 m_Squares;
  uint16_t m_nPlies;
  auto operator<=>(const TSquaresAndPlies&) const = default;
};

// Key of the SH_ZUGZWANG move map: from, to and promotion kind, compared in
// that order. from == to stands for the null move.
struct TZugzwangKey {
  TSquare m_From;
  TSquare m_To;
  uint8_t m_Promotion;
  auto operator<=>(const TZugzwangKey&) const = default;
  static TZugzwangKey Of(const TMove& move) { return {move.m_From, move.m_To, move.PromotedKind()}; }
};

// The record the root move preparation hands over with a move of the map.
using TZugzwangRecord = std::array<uint8_t, 24>;

// The position reached by a move of the map and the record the root move
// preparation hands over with it. The position is a plain record copy: it
// shares the search data of the position it was made from and owns nothing.
struct TZugzwangEntry {
  TChessboard m_Position;
  TZugzwangRecord m_Record{};

  TZugzwangEntry() = default;
  TZugzwangEntry(const TZugzwangEntry& other) : m_Record(other.m_Record) { m_Position = other.m_Position; }
  TZugzwangEntry& operator=(const TZugzwangEntry& other) = default;
};

using TZugzwangMap = std::map<TZugzwangKey, TZugzwangEntry>;

// Positions analysed per node: key level << 32 | index, then the position.
using TAnalysedCounts = std::map<TSquaresAndPlies, uint64_t>;
