/*
 * Two functions call each other down the game tree: one looks for a white move that leaves Black
 * mated, the other for a black reply that escapes. Each child is written into the ply stack slot
 * numbered by its parent's plies left, so siblings overwrite one another while deeper positions
 * use lower slots.
 */
#include "search/reference_solver_support.h"

#include "board/record/search_data.h"
#include "support/positions.h"

namespace {

TChessboard& ChildSlot(TChessboard& parent) {
  TChessboard& child = parent.m_pSearchData->m_pPlyStack[parent.m_nMoves];
  child = parent;
  child.m_pParent = &parent;
  return child;
}

int LegalReplies(TChessboard& position, TMove* moves) {
  int count = LegalMoves(position, false, moves);
  // A pass is written as a king move onto its own square; in check it is left out, since it would
  // not answer the check.
  if (position.m_OneColorPlayMode != 0 && position.m_BlackKingChecker == CHECKER_NONE) {
    const TSquare king = TSquare(position.m_BlackKing.Square());
    moves[count++] = TMove{king, king, 0, 0};
  }
  return count;
}

}  // namespace

bool ReferenceWhiteMates(TChessboard& position) {
  if (position.m_nMoves == 0) return false;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, true, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = ChildSlot(position);
    if (child.MakeWhiteMoveForVariant(moves[i]) == MM_MADE && ReferenceBlackIsMated(child)) return true;
  }
  return false;
}

bool ReferenceBlackIsMated(TChessboard& position) {
  TMove moves[MAX_SIDE_MOVES + 1];
  const int count = LegalReplies(position, moves);
  // Tested before the plies left: a mate in one searched with 1 ply arrives here with 0 and still
  // counts.
  if (count == 0) return position.m_BlackKingChecker != CHECKER_NONE;
  if (position.m_nMoves == 0) return false;
  for (int i = 0; i < count; ++i) {
    TChessboard& child = ChildSlot(position);
    if (child.MakeBlackMoveForVariant(moves[i], false) && !ReferenceWhiteMates(child)) return false;
  }
  return true;
}

std::vector<std::string> ReferenceKeys(TChessboard& position) {
  std::vector<std::string> keys;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(position, true, moves);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = ChildSlot(position);
    if (child.MakeWhiteMoveForVariant(moves[i]) == MM_MADE && ReferenceBlackIsMated(child))
      keys.push_back(MoveText(moves[i]));
  }
  return keys;
}
