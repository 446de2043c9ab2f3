#pragma once
// The root dispatchers of the forced-mate passes: from the thread's
// forced-mate level and the problem's quicker-mate depth they choose the
// instance of the forced-mate root search and run it on the position, whose
// search data names the first move (m_nCurrentRootMove).

#include <cstdint>

class TChessboard;

constexpr uint8_t MAX_FORCED_MATE_LEVEL = 9;
constexpr int16_t FORCED_MATE_UNBOUNDED_DEPTH = 0x7fff;

// The depth argument of the root search: 9 for levels 0 to 6 and 11 for
// levels 7 to 9 when no quicker mate is asked (a negative depth), else
// 0x7fff; 0 for a level above 9, which has no root search.
int16_t ForcedMateRootDepth(uint8_t level, int16_t quickerMateDepth);

// True when the root search proved mate after the first move; false also
// for a level above 9, which searches nothing.
template <int VerifyHeuristics, int bLogMoves>
bool DispatchFindForcedMateRoot(TChessboard& position);
