#pragma once
// The lengths of the key moves a run proved. The search of a run proves that
// a key mates within the stipulated moves, not in how few: a key that mates
// sooner is a short solution, which the result names with its length. Each
// length is decided for the key alone by the solving driver's exact final
// pass without special heuristics, one move short first, then from the
// shortest up, over the temporary register, which holds what the run proved.

#include <cstdint>
#include <vector>

#include "board/moves/move.h"

class TChessboard;

// Per key, in moves: its length where it mates in fewer moves than the
// root's plies ask, 0 where it needs them all. Empty when a length stays
// open: the user stopped the run meanwhile, or the run was told to leave out
// the final pass (its answers are then no proof, and neither would a length
// be). The root is the problem's start
// position with White to move; the problem's run state, keys and progress are
// as before afterwards.
std::vector<uint16_t> FindShortKeyLengths(const TChessboard& root, const std::vector<TMove>& keys);
