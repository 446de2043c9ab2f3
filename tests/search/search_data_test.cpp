#include "board/search_data.h"

#include <gtest/gtest.h>

#include "board/owned_chessboard.h"
#include "search/current_line.h"

TEST(SearchData, CloneBelongsToTheWorkerBoardWhateverTheParentHad) {
  TOwnedChessboard root;
  TSearchData& parent = *root->m_pSearchData;
  TChessboard elsewhere;
  parent.m_pRootChessboard = &elsewhere;
  parent.m_shWorkerId = 7;
  parent.m_nFFMLevel = 5;
  parent.m_aCurMoveIndex[12] = 3;
  parent.m_pPlyStack[20].m_nMoves = 19;

  TChessboard worker;
  TSearchData* clone = TSearchData::Clone(parent, &worker);
  for (int slot = 0; slot < PLY_STACK_SIZE; ++slot) ASSERT_EQ(clone->m_pPlyStack[slot].m_pSearchData, clone);
  EXPECT_EQ(clone->m_pOwnerChessboard, &worker);
  EXPECT_EQ(clone->m_pRootChessboard, &worker);
  EXPECT_EQ(clone->m_shWorkerId, 7);
  EXPECT_EQ(clone->m_nFFMLevel, 5);
  EXPECT_EQ(clone->m_aCurMoveIndex[12], 3);
  EXPECT_EQ(clone->m_pPlyStack[20].m_nMoves, 19);
  delete clone;
}

TEST(SearchData, ResetGivesTheStartValuesAndKeepsOwnersOnlyWhenAsked) {
  TOwnedChessboard root;
  TSearchData& data = *root->m_pSearchData;
  data.m_shWorkerId = 4;
  data.m_nFFMLevel = 7;
  data.m_chVerifyHeuristics = 1;
  data.m_aMoveCount[3] = 9;
  data.m_aCurMoveIndex2[3] = 1;
  data.m_bWonStop = 1;
  data.m_bLastLevelWorker = 1;

  data.ResetSearchState(true);
  EXPECT_EQ(data.m_pOwnerChessboard, root.get());
  EXPECT_EQ(data.m_shWorkerId, 0);
  EXPECT_EQ(data.m_nRootWorkers, 1);
  EXPECT_EQ(data.m_nFFMLevel, 2);
  EXPECT_EQ(data.m_chVerifyHeuristics, -1);
  EXPECT_EQ(data.m_aMoveCount[3], 0);
  EXPECT_EQ(data.m_aCurMoveIndex2[3], 255);
  EXPECT_EQ(data.m_bWonStop, 0);
  EXPECT_EQ(data.m_bLastLevelWorker, 0);
  EXPECT_EQ(data.m_bLogMoves, 1);
  EXPECT_EQ(data.m_QueenRookPattern.m_aQueenSquares[3], NO_SQUARE);

  data.ResetSearchState(false);
  EXPECT_EQ(data.m_pOwnerChessboard, nullptr);
  EXPECT_EQ(data.m_pRootChessboard, nullptr);
}

TEST(SearchData, SavedStateRestoresWithoutItsMoveLists) {
  TOwnedChessboard root;
  TSearchData& data = *root->m_pSearchData;
  TMove list[1] = {{12, 28, 0, 0}};
  data.m_apMoveList[5] = list;
  data.m_nRelaxationStep = 3;
  TSearchState saved = data.CopyConstructState();
  EXPECT_EQ(saved.m_apMoveList[5], nullptr);
  data.m_nRelaxationStep = 6;
  data.AssignState(saved);
  EXPECT_EQ(data.m_nRelaxationStep, 3);
}

TEST(SearchData, DestroyedRecordLeavesTheProgressPanel) {
  TOwnedChessboard root;
  g_pDisplayedSearchData = root->m_pSearchData;
  TSearchData other(root.get());
  ReplaceDisplayedSearchData(&other, nullptr);
  EXPECT_EQ(g_pDisplayedSearchData, root->m_pSearchData);
  root = nullptr;
  EXPECT_EQ(g_pDisplayedSearchData, nullptr);
}
