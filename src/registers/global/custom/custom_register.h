#pragma once
// Custom registers over fixed squares: for positions with more than five
// figures whose most figures are locked in place, a register of the mobile
// men (white king and queens, black king, the unlocked black pawns along
// their files) with the fixed figures in place. Its type names the mobile
// letters, the black pawns with their origin squares and the fixed groups,
// e.g. "KQkp(e6)+Rd4f4+Pd3+pd5".

#include <cstdint>
#include <set>
#include <vector>

#include "board/chessboard.h"
#include "registers/global/global_register.h"

// The custom key (bit 63 set), 0 with more than seven mobile men.
TPositionTypeCode BuildCustomPositionTypeCode(const TChessboard& position, const TSquareList64& fixed,
                                              const TSquareList64& keyedPawns);
// The custom type of the board; without origins the black pawns are bare "p".
std::string GetCustomPositionType(const TChessboard& position, const std::set<int8_t>& fixed, bool bWithOrigins);
// The fixed squares of a square list.
std::set<int8_t> FixedSquareSet(const TSquareList64& fixed);

uint64_t GetCustomPositionCount(const TGlobalRegister& reg);
bool GetPositionOfCustomIndex(const TGlobalRegister& reg, uint64_t index, TChessboard& position);
