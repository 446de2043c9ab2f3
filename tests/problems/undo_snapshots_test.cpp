/*
 * Checks how undo snapshots are taken, pushed and compared with the problem they came from. A
 * change counts as text-only when description or tags differ and all else agrees, so the tests
 * alter one part of a snapshot at a time. The history and the current board are globals, which the
 * fixture resets around each test.
 */
#include "problems/undo_snapshots.h"

#include <gtest/gtest.h>

#include "board/chessboard.h"
#include "engine/run_state.h"
#include "problems/problem.h"

namespace {

class UndoSnapshots : public testing::Test {
 protected:
  void SetUp() override {
    problem.m_wsDescription = "Study";
    problem.m_pStartChessboard->SetSquare(4, WHITE_KING);
    problem.m_pStartChessboard->SetSquare(60, BLACK_KING);
    problem.m_mapVariants["Main variant"].m_wsName = "Main variant";
    g_dqUndoHistory.clear();
    g_pCurrentChessboard = problem.m_pStartChessboard;
  }
  void TearDown() override {
    g_dqUndoHistory.clear();
    // Cleared here because the board it points to belongs to the fixture's problem, which is
    // destroyed next.
    g_pCurrentChessboard = nullptr;
  }

  TProblem problem;
};

TEST_F(UndoSnapshots, EmptyHistoryIsNoTextOnlyChange) {
  EXPECT_FALSE(IsUndoTopTextOnlyChange());
  EXPECT_FALSE(IsRedoTopTextOnlyChange());
}

// The snapshot stores 5 for the problem's 6, and the comparison must not take that for a changed
// stipulation.
TEST_F(UndoSnapshots, SelfmateStipulationIsRecordedOdd) {
  problem.m_nPlies = 6;  // as 2n for a selfmate in 3
  std::unique_ptr<TUndoSnapshot> snapshot = TakeUndoSnapshot(*problem.m_pStartChessboard);
  EXPECT_EQ(snapshot->m_nPlies, 5);
  snapshot->m_wsDescription = "Before";
  EXPECT_TRUE(IsTextOnlyChange(*snapshot, problem));
}

TEST_F(UndoSnapshots, OnlyDescriptionOrTagChangesAreTextOnly) {
  PushUndoSnapshotWithText(*problem.m_pStartChessboard, "Before");
  EXPECT_TRUE(IsUndoTopTextOnlyChange());
  EXPECT_EQ(g_dqUndoHistory.back()->m_wsDescription, "Before");

  // With nothing different there is no text change either.
  PushUndoSnapshotWithText(*problem.m_pStartChessboard, "Study");  // identical to the problem
  EXPECT_FALSE(IsUndoTopTextOnlyChange());

  std::map<std::string, TVariant> variants;
  PushUndoSnapshotWithVariants(*problem.m_pStartChessboard, variants);
  g_dqUndoHistory.back()->m_setTags.insert("castling");
  EXPECT_FALSE(IsUndoTopTextOnlyChange());  // the variants differ too

  std::unique_ptr<TUndoSnapshot> moved = TakeUndoSnapshot(*problem.m_pStartChessboard);
  moved->m_wsDescription = "Before";
  // Square 4 holds the white king from SetUp, so the board differs as well as the description.
  moved->m_Board[4] = EMPTY;
  EXPECT_FALSE(IsTextOnlyChange(*moved, problem));

  // The problem type is no text: a change of it is undone only at rest.
  std::unique_ptr<TUndoSnapshot> retyped = TakeUndoSnapshot(*problem.m_pStartChessboard);
  EXPECT_TRUE(IsSnapshotOf(*retyped, problem));
  retyped->m_nType = PROBLEM_SELFMATE;
  EXPECT_FALSE(IsSnapshotOf(*retyped, problem));
  retyped->m_wsDescription = "Before";
  EXPECT_FALSE(IsTextOnlyChange(*retyped, problem));
}

}  // namespace
