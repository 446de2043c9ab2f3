/*
 * Tries White's legal first moves and keeps those after which no black reply escapes. The loops
 * over first moves and replies run in the calling thread; only the white nodes after a reply start
 * workers, so m_nRootWorkers is set before the loop.
 */
#include "search/threads/level_keys_support.h"

#include "board/record/search_data.h"
#include "support/positions.h"

namespace {

// Whether every legal white move of the node, searched by a level, mates.
bool LevelMates(TChessboard& node) {
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(node, true, moves);
  if (count == 0) return false;
  return node.RunFindMateMultithreadingLevel<NODE_KIND_SOLVING, 0>(uint8_t(count), moves, true, false) == 1;
}

bool IsKey(TChessboard& afterKey) {
  TMove replies[MAX_SIDE_MOVES];
  const int count = LegalMoves(afterKey, false, replies);
  // Without a legal reply it is mate only if the black king is in check; stalemate is no key.
  if (count == 0) return afterKey.m_BlackKingChecker != CHECKER_NONE;
  for (int i = 0; i < count; ++i) {
    TChessboard& node = afterKey.CopyToNextPly();
    const uint8_t made = node.MakeBlackMove(replies[i], true);
    if (made == MM_DEFENDS) return false;
    // A reply that gives neither MM_DEFENDS nor MM_MADE is passed over and refutes nothing.
    if (made == MM_MADE && !LevelMates(node)) return false;
  }
  return true;
}

}  // namespace

std::set<std::string> KeysWithLevelsAfterFirstReplies(TSearchProblem& problem, uint8_t workers) {
  TChessboard& root = problem.Root();
  root.m_pSearchData->m_nRootWorkers = workers;
  std::set<std::string> keys;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(root, true, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = root.CopyToNextPly();
    if (child.MakeWhiteMove(moves[i]) == MM_MADE && IsKey(child)) keys.insert(MoveText(moves[i]));
  }
  return keys;
}
