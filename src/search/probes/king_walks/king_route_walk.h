#pragma once
// The depth-first king walk both kings' route searches share: from a square
// to a square next to the target, nearest candidate first (by the distance
// key; equal keys keep the order the caller collected them in). The caller
// collects the candidate steps of a square: safe for its king, not yet on the
// walk, and no shortcut from an earlier square of the walk (a detour). What
// the walk learns of a square stays in the caller's result table across the
// recursion: negative not computed, 0 a dead end, else the steps from it.

#include <algorithm>

#include "board/chessboard.h"
#include "board/squares/geometry.h"
#include "search/nodes/node_control.h"

constexpr int8_t KING_WALK_NONE = -1;

// The walk so far is pPath[0 .. depth - 1]; on success the path holds the
// walk and the target after it, and the steps are returned. bMayEnterTarget:
// the target square itself may be the last step. KING_WALK_NONE when there is
// no walk, or when the problem stops the search.
template <bool bMayEnterTarget, typename CollectSteps>
int8_t WalkKingDepthFirst(TChessboard& position, int depth, TSquare* pPath, int from, int target, int8_t* pResults,
                          const CollectSteps& collect) {
  // A position asked outside a solve has no problem to stop it.
  if (position.m_pProblem && IsStopMeantForThread(position)) return KING_WALK_NONE;
  TSquareSet candidates;
  collect(from, depth, candidates);
  SortSquareSetByDistanceFromSquare(candidates, target);
  for (int i = 0; i < candidates.m_nCount; ++i) {
    const TSquare step = candidates.m_aSquares[i];
    pPath[depth] = step;
    const int distance = SquareDistance(step, target);
    if (distance == 1 || (bMayEnterTarget && distance == 0)) {
      pPath[depth + 1] = TSquare(target);
      return 1;
    }
    if (pResults[step] > 0) return int8_t(pResults[step] + 1);
    if (pResults[step] == 0) continue;
    const int8_t found = WalkKingDepthFirst<bMayEnterTarget>(position, depth + 1, pPath, step, target, pResults, collect);
    if (found > 0) {
      pResults[step] = found;
      return int8_t(found + 1);
    }
    pResults[step] = 0;
  }
  return KING_WALK_NONE;
}
