#pragma once
// The root preparation's sub-searches of the first moves, shared with its
// helpers. One after another they kept the other cores idle at the start of
// a problem of many first moves, each of whose sub-searches is short (one
// #5 spent 21 ms of a 45 ms run on 32 threads in them). Once a helper waits
// for work, the moves not searched yet are published as one helped node:
// the helpers and the root's thread take them one at a time, each searches
// its move on its own copy of the root over the shared register, as the
// root's thread would alone, and the records come back by the move's place
// in the list. The root's thread then scores them in list order, so that
// the order of the first moves is the one a single thread finds.

#include <cstdint>
#include <span>

#include "chess/patterns/candidate_analysis.h"

class TChessboard;

// One first move's sub-search; the record's child position is the
// searching thread's, so the scorer makes the move again on the root.
struct TFirstMoveSubSearch {
  explicit TFirstMoveSubSearch(const TMove& move) : m_Rec(move) {}

  TCandidateMoveAnalysis m_Rec;
  int16_t m_nResult = 0;
  bool m_bSearched = false;  // false: a stop gave the move up unsearched
};

// Starts the preparation's helpers on call, for first moves worth sharing.
void CallFirstMoveHelpers(const TChessboard& root);

// The root's thread of a preparation with helpers, at the root, without
// special heuristics and outside the nested searches, while some helper
// waits for a node.
bool IsFirstMoveSharingWanted(const TChessboard& root);

// Sub-searches every move of searches with the helpers that join, each
// with bRetry as the preparation's own sub-search has it. A stop may leave
// moves unsearched; a helper's failure is thrown again here.
void SubSearchFirstMovesShared(TChessboard& root, std::span<TFirstMoveSubSearch> searches, bool bRetry);
