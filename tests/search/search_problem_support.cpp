/*
 * Sets up a problem from a FEN for one-threaded searches and supplies the steps tests need around
 * it: trying each first move against the black node, playing a line into the ply stack, and
 * handing out a shared root list. The board points to the problem, so both live in one object that
 * cannot be copied.
 */
#include "search/search_problem_support.h"

#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/threads/level_spawner.h"
#include "support/legal_moves.h"
#include "support/positions.h"

TSearchProblem::TSearchProblem(const std::string& fen, uint16_t plies, uint8_t passKind)
    : m_Root(FENPosition(fen, plies)) {
  m_Root->m_pProblem = &m_Problem;
  m_Root->m_nPass = passKind;
  m_Problem.m_nPlies = m_Root->m_nMoves;
  m_Problem.m_tempRegister.Resize(0x4000, false);
  m_Problem.m_aAnalysedAtDepth = std::make_unique<uint64_t[]>(ANALYSED_DEPTHS);
}

std::vector<std::string> KeysByBlackNodes(TChessboard& root) {
  std::vector<std::string> keys;
  TMove moves[MAX_SIDE_MOVES];
  const int count = LegalMoves(root, true, moves);
  for (int i = 0; i < count; ++i) {
    // Each move is tried on a copy in the next ply, so a refused or searched move leaves the root
    // as it was. The search runs only if the move could be made.
    TChessboard& child = root.CopyToNextPly();
    if (child.MakeWhiteMove(moves[i]) == MM_MADE && child.FindMateBlackNode<NODE_KIND_SOLVING, 0>() == 1)
      keys.push_back(MoveText(moves[i]));
  }
  return keys;
}

TChessboard& PlayLine(TChessboard& position, std::initializer_list<const char*> moves) {
  TChessboard* current = &position;
  // An odd number of plies left means White moves: with 5 left White plays first, then Black with
  // 4.
  const bool bWhiteFirst = position.m_nMoves % 2 == 1;
  bool bWhite = bWhiteFirst;
  for (const char* move : moves) {
    TChessboard& next = CopyToChildSlot(*current);
    TMove played = MakeMove(move);
    // EXPECT is used because the fatal ASSERT macros need a function that returns void.
    EXPECT_EQ(bWhite ? next.MakeWhiteMove(played) : next.MakeBlackMove(played, false), MM_MADE) << move;
    current = &next;
    bWhite = !bWhite;
  }
  return *current;
}

uint8_t HandOutLegalMovesAsSharedList(TChessboard& node, TSharedMoveList& shared, uint8_t listMode) {
  shared.m_nCount = uint8_t(LegalMoves(node, true, shared.m_aMoves));
  TSearchData& data = *node.m_pSearchData;
  data.m_nRootListMode = listMode;
  // The search data keeps pointers into the shared list, so the list must outlive the search of
  // this node.
  data.m_pRootCandidates = shared.m_aMoves;
  data.m_nRootCandidates = shared.m_nCount;
  data.m_pSharedMoveList = &shared;
  return shared.m_nCount;
}
