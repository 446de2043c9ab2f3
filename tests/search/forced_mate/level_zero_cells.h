#pragma once
// The 72 level-0 cells of the forced-mate search, from the cell table: each
// with its arguments and a call of its instance, for tests that run a row
// through every level-0 cell or through the cells a predicate picks.

#include <string>

#include "board/chessboard.h"
#include "search/forced_mate/forced_mate.h"
#include "search/instances/ffm_cells.h"

struct TLevelZeroCell {
  TForcedMateCell m_Cell;
  int8_t (*m_Search)(TChessboard& node, uint16_t whiteMoves);
};

#define LEVEL_ZERO_CELL_ROW(L, V, G, P, C, D)                                                          \
  TLevelZeroCell{{L, V, G, P, C, D}, [](TChessboard& node, uint16_t whiteMoves) {                     \
                   return node.FindForcedMate<L, V, G, P, C, D>(whiteMoves);                          \
                 }},
inline const TLevelZeroCell LEVEL_ZERO_CELLS[] = {FFM_CELLS_OF_LEVEL(LEVEL_ZERO_CELL_ROW, 0)};
#undef LEVEL_ZERO_CELL_ROW

// "<0,-1,0,1,0,9>", for the messages of a failed row.
inline std::string CellName(const TForcedMateCell& cell) {
  return "<" + std::to_string(cell.m_nLevel) + "," + std::to_string(cell.m_nVerify) + "," +
         std::to_string(cell.m_bLog) + "," + std::to_string(cell.m_bProbe) + "," + std::to_string(cell.m_bCap) + "," +
         std::to_string(cell.m_nDepth) + ">";
}
