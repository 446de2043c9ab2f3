#pragma once
// The longest mates of a register: the scan for the largest stored value
// and the indexes holding it (cached in "MaxMateIndexesCache/<type>.idx"),
// the window tool's stepping through them, and the longest mates over the
// types a generator's type reaches by a promotion or a capture.

#include <cstdint>
#include <set>
#include <vector>

#include "board/chessboard.h"
#include "registers/global/global_register.h"

enum class TStepDirection : uint8_t { Forward, Backward };

// Places the next (previous) listed position of the register on the board
// and returns its mate in moves: 0 at the end of the list or for a value
// that cannot be read; Backward -1 on the first entry. With required squares
// a position without black pawns on all of them is skipped and counted.
template <TStepDirection Direction>
int16_t StepMaxMateIndexList(TGlobalRegister& reg, TChessboard& position, const std::vector<TSquare>* required,
                             uint32_t& skipped);
// Empties the stepping list (another type, or the tool closed).
void ResetMaxMateIndexList();
// Where the stepping stands: the number of listed indexes (0 before the
// list is filled), and whether the cursor is on the first entry or behind
// the last.
struct TMaxMateListPlace {
  size_t m_nEntries;
  bool m_bAtFirst;
  bool m_bPastLast;
};
TMaxMateListPlace MaxMateIndexListPlace();

// The longest mate of the type built on a board with the template's other
// fields: kings f7 and h7, the letters' figures from a2 on.
int16_t LongestMateOfType(const std::string& letters, const TChessboard& templatePosition);
// The longest mate over the types a standard type reaches by a promotion or
// a capture.
int16_t LongestMateOfRelatedTypes(const TGlobalRegister& reg, const TChessboard& templatePosition);
// The same for a custom type: every subset of its mobile black pawns and
// fixed figures taken off.
int16_t LongestMateOfReducedCustomTypes(const TGlobalRegister& reg, const TChessboard& position,
                                        const std::set<int8_t>& fixedSquares);

// The next ascending k-subset of 0..n-1 in lexicographic order; false after
// the last one.
bool NextCombination(unsigned n, unsigned k, unsigned* subset);
