#pragma once
// The root preparation's own tests shared with its helpers (the threads the
// pass threads will be, run_helpers.h). One after another they kept the
// other cores idle at the start of a problem on many cores: the first
// moves' sub-searches, each short but many (one #5 spent 21 ms of a 45 ms
// run on 32 threads in them), and the officers' escape test of the
// heuristics selection, with White's shortcut search after each officer
// move. Once a helper waits for work (the escape test: once the helpers
// are called), the moves left are published as one helped node: the
// helpers and the preparation's thread take them one at a time, and each
// tests its move on its own copy of the position over the shared register,
// as the preparation's thread would alone.
//
// The first moves' records come back by the move's place in the list, and
// the preparation scores them in list order, so that the order of the first
// moves is the one a single thread finds. The escape test ends at the first
// officer move that escapes, as the threads of a spread test do
// (spread_tests.cpp, which serves a run without helpers).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "chess/patterns/candidate_analysis.h"

class TChessboard;

// Starts the preparation's helpers on call, for the first moves to share.
void CallFirstMoveHelpers(const TChessboard& root);

// The preparation's own thread of a run with helpers, outside the nested
// searches, while some helper waits for a node.
bool IsPreparationShareWanted(const TChessboard& position);

// One first move's sub-search; the record's child position is the
// searching thread's, so the scorer makes the move again on the root.
struct TFirstMoveSubSearch {
  explicit TFirstMoveSubSearch(const TMove& move) : m_Rec(move) {}

  TCandidateMoveAnalysis m_Rec;
  int16_t m_nResult = 0;
  bool m_bSearched = false;  // false: a stop gave the move up unsearched
};

// Sub-searches every move of searches with the helpers that join, each
// with bRetry as the preparation's own sub-search has it. A stop may leave
// moves unsearched; a helper's failure is thrown again here.
void SubSearchFirstMovesShared(TChessboard& root, std::span<TFirstMoveSubSearch> searches, bool bRetry);

// White to move: whether White's seven-ply shortcut search
// (TChessboard::FindMateWithShortcutBelow7Plies) mates, its white moves
// left shared once a helper waits, with its verdict and its record in the
// register as one thread finds them. Nothing without helpers or with fewer
// than seven plies left. The escape test searches so after each officer
// move: the move that escapes is its longest test, every white move failing.
std::optional<bool> FindShortcutMateShared(TChessboard& position);

// Whether one of Black's officer moves escapes White's short mate search
// (TChessboard::IsBlackMoveEscapingShortMate), the moves tested with the
// helpers that join, and each move's shortcut search shared with them in
// turn. The helpers are called for it, since the test often comes before
// any node called them: threads of its own would keep each move's search,
// the escaping one the longest, on one thread. Nothing when no helpers
// come.
std::optional<bool> TestOfficerEscapesShared(TChessboard& position, const std::vector<TMove>& moves);
