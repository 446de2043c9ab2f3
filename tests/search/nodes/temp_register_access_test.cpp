/*
 * Checks when a position may write search results to its problem's temporary register and what a
 * later lookup finds there. Each test builds a position from a FEN, attaches it to the fixture's
 * problem and then stores and looks up through the position. Refused stores are proved by the
 * register's count, refused lookups by REGISTER_UNKNOWN. The gate depends on the position itself,
 * its search data and the problem's solving state, so the tests change one of these at a time.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "problems/problem.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

// GoogleTest builds a new fixture for each test, so the counts expected below include only that
// test's own stores.
class TempRegisterAccess : public ::testing::Test {
 protected:
  TempRegisterAccess() {
    m_Problem.m_tempRegister.Resize(0x40, false);
    m_Problem.m_tempRegister.m_nMaxElements = 1000;
  }
  // A position of a search of rootPlies plies, with its problem.
  void Attach(TOwnedChessboard& position) { position->m_pProblem = &m_Problem; }
  // The positions are locals of the test bodies, so they are gone before this member they point to
  // is destroyed.
  TProblem m_Problem;
};

}  // namespace

TEST_F(TempRegisterAccess, StoredResultsAreFoundUnderTheGate) {
  TOwnedChessboard root = FENPosition("7k/8/8/8/8/8/8/K5N1 w - -", 11);
  Attach(root);
  EXPECT_EQ(root->LookupInTempRegister(11, 11), REGISTER_UNKNOWN);
  root->StoreInTempRegister(11, true);
  EXPECT_EQ(root->LookupInTempRegister(11, 11), REGISTER_MATE);
  root->StoreDoubtfulNoMateInTempRegister(9);
  EXPECT_EQ(m_Problem.m_tempRegister.GetDoubtfulCount(), 1u);
}

// Each cause of refusal is set alone and undone before the next one, so a refusal can be traced to
// a single condition.
TEST_F(TempRegisterAccess, StoreGate) {
  TOwnedChessboard shallow = FENPosition("7k/8/8/8/8/8/8/K5N1 w - -", 9);
  Attach(shallow);
  EXPECT_TRUE(shallow->MayStoreInTempRegister()) << "searches of every length store";
  {
    const TScopedSetting gate(g_bTempRegisterAboveNinePliesOnly, 1);
    EXPECT_FALSE(shallow->MayStoreInTempRegister()) << "by the older rule searches of 9 plies store nothing";
  }
  TOwnedChessboard root = FENPosition("7k/8/8/8/8/8/8/K5N1 w - -", 11);
  Attach(root);
  EXPECT_TRUE(root->MayStoreInTempRegister());
  root->m_nMoves = 1;
  EXPECT_FALSE(root->MayStoreInTempRegister()) << "fewer than 3 plies left";
  // Back to 11 plies left, so that only the scheduler stop can refuse the store.
  root->m_nMoves = 11;
  root->m_pSearchData->m_nSchedulerStops = 1;
  EXPECT_FALSE(root->MayStoreInTempRegister());
  root->m_pSearchData->m_nSchedulerStops = 0;
  // A stop or redirect refuses the store for every thread and for the
  // thread's own worker, not for another worker.
  const int16_t self = root->m_pSearchData->m_shWorkerId;
  struct TStateRow {
    uint8_t state;
    int16_t owner;
    bool bMay;
  };
  // self + 7 merely gives an id other than the worker's own. The cast is required because the sum
  // is an int, which braces would not narrow to int16_t.
  const TStateRow states[] = {
      {SOLVING_STOP, self, false},
      {SOLVING_STOP, int16_t(self + 7), true},
      {SOLVING_REDIRECT, SOLVING_OWNER_ALL, false},
      {SOLVING_REDIRECT, self, false},
      {SOLVING_REDIRECT, int16_t(self + 7), true},
      {SOLVING_PAUSE, SOLVING_OWNER_ALL, true},
  };
  for (const TStateRow& row : states) {
    {
      // The inner block releases the spin lock before the gate is asked below.
      std::lock_guard lock(m_Problem.m_spinSolvingState);
      m_Problem.StoreSolvingStateLocked(row.state, row.owner);
    }
    EXPECT_EQ(root->MayStoreInTempRegister(), row.bMay) << int(row.state) << " for " << row.owner;
  }
  {
    std::lock_guard lock(m_Problem.m_spinSolvingState);
    m_Problem.StoreSolvingStateLocked(SOLVING_RUN, SOLVING_OWNER_ALL);
  }
  m_Problem.StopAllSolving();
  EXPECT_FALSE(root->MayStoreInTempRegister());
  // The store applies the gate itself: nothing was stored earlier in this test, so a count of 0
  // shows that this call wrote nothing.
  root->StoreInTempRegister(11, true);
  EXPECT_EQ(m_Problem.m_tempRegister.GetCount(), 0u);
}

// King and rook stand on their home squares in both positions, so the board alone does not tell
// whether White may castle. Only the position whose FEN grants the right uses the register.
TEST_F(TempRegisterAccess, AmbiguousSquaresAreNeitherReadNorWritten) {
  TOwnedChessboard withheld = FENPosition("4k3/8/8/8/8/8/8/4K2R w - -", 11);  // castling withheld by the FEN
  Attach(withheld);
  EXPECT_FALSE(withheld->MayStoreInTempRegister());
  withheld->StoreInTempRegister(11, true);
  EXPECT_EQ(m_Problem.m_tempRegister.GetCount(), 0u);
  TOwnedChessboard granted = FENPosition("4k3/8/8/8/8/8/8/4K2R w K -", 11);
  Attach(granted);
  granted->StoreInTempRegister(11, true);
  EXPECT_EQ(granted->LookupInTempRegister(11, 11), REGISTER_MATE);
  EXPECT_EQ(withheld->LookupInTempRegister(11, 11), REGISTER_UNKNOWN) << "the same squares";
}

TEST_F(TempRegisterAccess, PassPositionsKeyWithTheMarker) {
  TOwnedChessboard root = FENPosition("7k/8/8/8/8/8/8/K5N1 w - -", 11);
  Attach(root);
  root->StoreInTempRegister(11, true);
  root->m_OneColorPlayMode = 1;
  // The mate stored for the bare board must not answer for the pass position. Both results then
  // exist side by side, and switching the mode back finds the mate again.
  EXPECT_EQ(root->LookupInTempRegister(11, 11), REGISTER_UNKNOWN);
  root->StoreInTempRegister(11, false);
  EXPECT_EQ(root->LookupInTempRegister(11, 11), REGISTER_NO_MATE);
  EXPECT_EQ(root->m_Board[1], EMPTY) << "the marker is taken off";
  root->m_OneColorPlayMode = 0;
  EXPECT_EQ(root->LookupInTempRegister(11, 11), REGISTER_MATE);
}

// Every even square taken: the marker of pass bits 2 finds no square, and
// its key would be the bare board's. Such a position is neither read nor
// written.
TEST_F(TempRegisterAccess, PassPositionWithoutAMarkerSquareIsNeitherReadNorWritten) {
  // With a1 as 0, files a, c, e and g hold the even squares (c1 is 2, a2 is 8), and the 32 men
  // fill them all.
  TOwnedChessboard root =
      FENPosition("n1b1k1r1/p1p1p1p1/p1p1p1p1/q1r1b1n1/Q1R1B1N1/P1P1P1P1/P1P1P1P1/N1B1K1R1 w - -", 11);
  Attach(root);
  root->StoreInTempRegister(11, true);
  ASSERT_EQ(m_Problem.m_tempRegister.GetCount(), 1u);
  root->m_OneColorPlayMode = 2;
  ASSERT_EQ(FindBlackPassMarkerSquare(root->m_Board, 2), NO_SQUARE);
  EXPECT_EQ(root->LookupInTempRegister(11, 11), REGISTER_UNKNOWN) << "the bare board's mate is not this position's";
  EXPECT_FALSE(root->IsMateInTemporaryRegister());
  EXPECT_FALSE(root->MayStoreInTempRegister());
  root->StoreInTempRegister(9, false);
  root->StoreDoubtfulNoMateInTempRegister(9);
  EXPECT_EQ(m_Problem.m_tempRegister.GetCount(), 1u);
}
