/*
 * Checks how the search data of a board is cloned for a worker, reset, saved and restored, taken
 * off the progress display, and read ply by ply as the current line. The tests take the record
 * from a TOwnedChessboard, which frees it with the board. They first write values that differ from
 * the start values, so that a field that was not copied or not reset shows up.
 */
#include "board/record/search_data.h"

#include <gtest/gtest.h>

#include "board/record/owned_chessboard.h"
#include "search/current_line.h"

// The parent's root pointer is aimed at a third board, so the test can tell a clone that takes the
// worker board from one that copies the parent's pointer. The counters, indices and stack entries,
// by contrast, must come over unchanged.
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
  // Each ply slot points back to its search data. A slot that kept the parent's pointer would let
  // the worker write into the parent's record.
  for (int slot = 0; slot < PLY_STACK_SIZE; ++slot) ASSERT_EQ(clone->m_pPlyStack[slot].m_pSearchData, clone);
  EXPECT_EQ(clone->m_pOwnerChessboard, &worker);
  EXPECT_EQ(clone->m_pRootChessboard, &worker);
  EXPECT_EQ(clone->m_shWorkerId, 7);
  EXPECT_EQ(clone->m_nFFMLevel, 5);
  EXPECT_EQ(clone->m_aCurMoveIndex[12], 3);
  EXPECT_EQ(clone->m_pPlyStack[20].m_nMoves, 19);
  // The caller owns the clone. It goes while the worker board it points to is still alive.
  delete clone;
}

TEST(SearchData, ResetGivesTheStartValuesAndKeepsOwnersOnlyWhenAsked) {
  TOwnedChessboard root;
  TSearchData& data = *root->m_pSearchData;
  data.m_shWorkerId = 4;
  data.m_nFFMLevel = 7;
  data.m_chVerifyHeuristics = VERIFY_HEURISTICS_YES;
  data.m_aMoveCount[3] = 9;
  data.m_aCurMoveIndex2[3] = 1;
  data.m_bWonStop = 1;
  data.m_bLastLevelWorker = 1;

  data.ResetSearchState(true);
  EXPECT_EQ(data.m_pOwnerChessboard, root.get());
  EXPECT_EQ(data.m_shWorkerId, 0);
  // The start values are not all zero: one root worker, level 2, logging on, and 255 in the second
  // move index, because 0 would name the first move of a list.
  EXPECT_EQ(data.m_nRootWorkers, 1);
  EXPECT_EQ(data.m_nFFMLevel, 2);
  EXPECT_EQ(data.m_chVerifyHeuristics, VERIFY_HEURISTICS_PARTIALLY);
  EXPECT_EQ(data.m_aMoveCount[3], 0);
  EXPECT_EQ(data.m_aCurMoveIndex2[3], 255);
  EXPECT_EQ(data.m_bWonStop, 0);
  EXPECT_EQ(data.m_bLastLevelWorker, 0);
  EXPECT_EQ(data.m_bLogMoves, 1);
  EXPECT_EQ(data.m_QueenRookPattern.m_aQueenSquares[3], NO_SQUARE);

  // Without the owners both board pointers become null, though the board still holds the record.
  data.ResetSearchState(false);
  EXPECT_EQ(data.m_pOwnerChessboard, nullptr);
  EXPECT_EQ(data.m_pRootChessboard, nullptr);
}

TEST(SearchData, SavedStateRestoresWithoutItsMoveLists) {
  TOwnedChessboard root;
  TSearchData& data = *root->m_pSearchData;
  // The list lives on this test's stack. A saved state that kept its address could outlive it, so
  // the copy must hold null in that slot.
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
  // The display shows the root's record, not this one, so a request to replace this one must
  // change nothing.
  ReplaceDisplayedSearchData(&other, nullptr);
  EXPECT_EQ(g_pDisplayedSearchData, root->m_pSearchData);
  // Freeing the board destroys the record on display, which has to clear the global pointer, or
  // the panel would read freed memory.
  root = nullptr;
  EXPECT_EQ(g_pDisplayedSearchData, nullptr);
}

// The progress panel walks a thread's line ply by ply: each entry is the
// node with that many plies left, and the walk ends at the first ply with no
// move list above it, where the root-list mark tells whether the line
// reached the root.
TEST(SearchData, CurrentLineEntriesEndBelowTheFirstMissingListAndReportTheRootMark) {
  TOwnedChessboard root;
  TSearchData& data = *root->m_pSearchData;
  // Plies 0 to 2 get lists below, and ply 3 stays null, which makes ply 2 the top of the line. The
  // numbers differ by ply so that a read from the wrong slot shows: ply 2 holds index 2, second
  // index 3 and count 10 + 2 = 12.
  data.ClearPlyLists();
  TMove lists[3][1] = {};
  for (int ply = 0; ply < 3; ++ply) {
    data.m_apMoveList[ply] = lists[ply];
    data.m_aMoveCount[ply] = uint8_t(10 + ply);
    data.m_aCurMoveIndex[ply] = uint8_t(ply);
    data.m_aCurMoveIndex2[ply] = uint8_t(ply + 1);
  }
  // A list at the last ply gives the entry just below it a follower, although that entry has no
  // list itself.
  data.m_apMoveList[MAX_STIPULATION_PLIES] = lists[0];

  struct {
    int m_nPly;
    bool m_bMark;
    bool m_bExpected;
    const char* m_szWhy;
  } const cases[] = {
      {0, false, false, "a list follows at ply 1"},
      {1, true, false, "a list follows at ply 2, whatever the mark"},
      {2, false, false, "the top entry without the root mark"},
      {2, true, true, "the top entry with the root mark"},
      {MAX_STIPULATION_PLIES - 1, false, false, "the last ply follows"},
      {MAX_STIPULATION_PLIES, false, false, "the last ply never looks past the tables"},
      {MAX_STIPULATION_PLIES, true, true, "the last ply with the mark"},
  };
  TMove mark[1] = {};
  for (const auto& entry : cases) {
    // The mark is a slot in the same pointer table as the lists. It is set anew for each case, so
    // none inherits it from the one before.
    data.m_apMoveList[ROOT_LIST_MARK] = entry.m_bMark ? mark : nullptr;
    TCurrentLinePly read;
    EXPECT_EQ(GetCurrentLineEntry(data, entry.m_nPly, read), entry.m_bExpected) << entry.m_szWhy;
  }

  TCurrentLinePly read;
  GetCurrentLineEntry(data, 2, read);
  EXPECT_EQ(read.m_nMoveIndex, 2);
  EXPECT_EQ(read.m_nMoveIndex2, 3);
  EXPECT_EQ(read.m_nMoveCount, 12);
  EXPECT_EQ(read.m_pMoveList, lists[2]);
  GetCurrentLineEntry(data, 5, read);  // no move searched: the byte 255 widens to 255, not -1
  EXPECT_EQ(read.m_nMoveIndex, 255);
  EXPECT_EQ(read.m_pMoveList, nullptr);
  // The mark of the last case is still set here. A ply as large as the stack size must end the
  // walk and give no list.
  EXPECT_TRUE(GetCurrentLineEntry(data, PLY_STACK_SIZE, read));
  EXPECT_EQ(read.m_pMoveList, nullptr);

  data.ClearPlyLists();  // the mark goes with the lists
  EXPECT_EQ(data.m_apMoveList[ROOT_LIST_MARK], nullptr);
}
