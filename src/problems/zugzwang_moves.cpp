/*
 * Plays a white move on the child slot of the ply stack and files the position reached, with its
 * record, under the move's key; a pass files the given position itself.
 */
#include "problems/problem.h"
#include "search/search_data.h"

void TProblem::AddZugzwangMove(const TChessboard& position, const TMove& move, const TZugzwangRecord& record) {
  TChessboard& child = position.m_pSearchData->m_pPlyStack[position.m_nMoves];
  child = position;
  child.m_pParent = const_cast<TChessboard*>(&position);
  const TChessboard* reached = &position;
  if (!move.IsPass()) {
    TMove played = move;
    // A move that cannot be made reaches no position worth keeping.
    if (child.MakeWhiteMove(played) != MM_MADE) return;
    reached = &child;
  }
  if (!m_pZugzwangMap) m_pZugzwangMap = std::make_unique<TZugzwangMap>();
  // A second call with the same key overwrites the earlier entry.
  TZugzwangEntry& entry = (*m_pZugzwangMap)[TZugzwangKey::Of(move)];
  entry.m_Position = *reached;
  entry.m_Record = record;
}
