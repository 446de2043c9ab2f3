/*
 * Checks when the black-queen check heuristic is kept (1) or dropped (0). It is dropped when Black
 * has no queen or a trial search mates, and kept when the trial is not made or is stopped. Every
 * root points at the fixture's one problem, so a test can compare that problem's register before
 * and after a trial. The last test gives the trial search a register of its own and looks at what
 * was stored there.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "registers/temporary/aggregated_temporary_register.h"
#include "support/positions.h"

// The black-queen check trial of the special-heuristics selection.

namespace {

// Ra8 mates at once and is the first white move the trial tries; the black
// queen on h1 is shut in by its own pawns.
constexpr const char* MATE_AT_ONCE = "7k/RK3Bpp/8/8/8/8/6pp/7q w - -";

class QueenCheckTrial : public ::testing::Test {
 protected:
  QueenCheckTrial() {
    m_Problem.m_tempRegister.Resize(0x400, false);
    m_Problem.m_tempRegister.m_nMaxElements = 1000;
  }
  // The position holds a pointer to the fixture's problem, so later changes to m_Problem also
  // reach roots already built.
  TOwnedChessboard Root(const char* fen, uint16_t plies) {
    TOwnedChessboard position = FENPosition(fen, plies);
    position->m_pProblem = &m_Problem;
    return position;
  }
  TProblem m_Problem;
};

}  // namespace

TEST_F(QueenCheckTrial, AnswersWithoutATrial) {
  EXPECT_EQ(Root("7k/RK3Bpp/8/8/8/8/6pp/8 w - -", 17)->IsBlackQueenCheckHeuristicNeeded(), 0) << "no black queen";
  // The trial would mate (see below); with 15 plies none is made.
  EXPECT_EQ(Root(MATE_AT_ONCE, 15)->IsBlackQueenCheckHeuristicNeeded(), 1);
  // The bishop on f7 covers g8, so taking the pawns off g7 and h7 opens just those two squares to
  // the king. The 17 plies are the same as in the roots that do get a trial.
  EXPECT_EQ(Root("7k/RK3B2/8/8/8/8/6pp/7q w - -", 17)->IsBlackQueenCheckHeuristicNeeded(), 1)
      << "two flight squares of the black king";
  TOwnedChessboard levels = Root(MATE_AT_ONCE, 17);
  m_Problem.m_nMultithreadingLevels = 2;
  EXPECT_EQ(levels->IsBlackQueenCheckHeuristicNeeded(), 1) << "no trial while levels run with several workers";
}

TEST_F(QueenCheckTrial, MateInTheTrialDropsTheHeuristicAndLeavesTheProblemRegisterAlone) {
  // This entry is the witness: if the trial wrote to, cleared or resized the problem's register,
  // the counts, the sizes or the lookup below would show it.
  TOwnedChessboard stored = Root("4k3/8/8/8/8/8/8/4K2R w K -", 11);
  stored->StoreInTempRegister(11, true);
  ASSERT_EQ(m_Problem.m_tempRegister.GetCount(), 1u);
  const uint32_t capacity = m_Problem.m_tempRegister.m_nCapacity, maximum = m_Problem.m_tempRegister.m_nMaxElements;

  TOwnedChessboard root = Root(MATE_AT_ONCE, 17);
  const TSpecialHeuristics word = root->m_SpecialHeuristics;
  root->m_pSearchData->m_bKeepKingStrict = 0;
  EXPECT_EQ(root->IsBlackQueenCheckHeuristicNeeded(), 0);

  EXPECT_EQ(m_Problem.m_tempRegister.GetCount(), 1u);
  EXPECT_EQ(m_Problem.m_tempRegister.GetDoubtfulCount(), 0u);
  EXPECT_EQ(m_Problem.m_tempRegister.m_nCapacity, capacity);
  EXPECT_EQ(m_Problem.m_tempRegister.m_nMaxElements, maximum);
  EXPECT_EQ(stored->LookupInTempRegister(11, 11), REGISTER_MATE);
  const TSearchData& data = *root->m_pSearchData;
  // The search data outlives the trial, so a register or owner left behind in it would reach later
  // searches from this root.
  EXPECT_EQ(data.m_pTrialRegister, nullptr);
  EXPECT_EQ(data.m_pOwnerChessboard, root.get());
  EXPECT_EQ(data.m_bKeepKingStrict, 0);
  EXPECT_EQ(root->m_SpecialHeuristics, word) << "the root keeps its word; the trial works on a copy";
}

TEST_F(QueenCheckTrial, ProblemRegisterReadsTheSameWhileTrialsRun) {
  TOwnedChessboard stored = Root("4k3/8/8/8/8/8/8/4K2R w K -", 11);
  stored->StoreInTempRegister(11, true);
  // The thread reads its own copy of the position, so the register is what both threads share.
  TChessboard reader = PlainCopyOf(*stored);
  std::atomic<bool> bDone{false};
  std::atomic<int> wrong{0};
  std::thread thread([&] {
    while (!bDone)
      if (m_Problem.m_tempRegister.Lookup(11, reader.m_Board, reader.m_SpecialHeuristics, reader.m_HeurParams) !=
          REGISTER_MATE)
        ++wrong;
  });
  TOwnedChessboard root = Root(MATE_AT_ONCE, 17);
  // EXPECT rather than ASSERT matters here: an early return would skip the join, and destroying a
  // joinable thread terminates the program.
  for (int i = 0; i < 200; ++i) EXPECT_EQ(root->IsBlackQueenCheckHeuristicNeeded(), 0);
  bDone = true;
  thread.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(m_Problem.m_tempRegister.GetCount(), 1u);
}

// The same root answers 0 when its trial may run, so a stopped trial must not pass for a mate.
TEST_F(QueenCheckTrial, StoppedTrialKeepsTheHeuristic) {
  TOwnedChessboard root = Root(MATE_AT_ONCE, 17);
  m_Problem.StopAllSolving();
  EXPECT_EQ(root->IsBlackQueenCheckHeuristicNeeded(), 1);
}

// The trial search on its own: stalemate is no mate, and positions whose
// squares do not tell their rights (an open en-passant capture, castling the
// placement does not show) are neither looked up nor stored.
TEST_F(QueenCheckTrial, SearchReadsAndStoresOnlyPositionsItsSquaresIdentify) {
  TOwnedChessboard stalemate = Root("k7/2Q5/1K6/8/8/8/8/8 b - -", 2);
  EXPECT_FALSE(stalemate->SearchMateWithBlackQueenCheckLimit());

  // The cases come in pairs with identical squares: the first two differ only in the en-passant
  // right on d6, the last two only in White's castling right.
  struct {
    const char* m_szFen;
    bool m_bStored;
  } const cases[] = {
      {"4k3/8/8/3pP3/8/8/8/4K3 w - -", true},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", false},
      {"4k3/8/8/8/8/8/8/4K2R w K -", true},
      {"4k3/8/8/8/8/8/8/4K2R w - -", false},
  };
  for (const auto& entry : cases) {
    TAggregatedTemporaryChessboardRegister trial;
    trial.Resize(0x400, false);
    trial.m_nMaxElements = 1000;
    TOwnedChessboard position = Root(entry.m_szFen, 11);
    position->m_nMoves = 3;
    position->m_pSearchData->m_pTrialRegister = &trial;
    position->SearchMateWithBlackQueenCheckLimit();
    position->m_pSearchData->m_pTrialRegister = nullptr;
    // Firm and doubtful entries are added up because either kind proves that something was stored.
    EXPECT_EQ(trial.GetCount() + trial.GetDoubtfulCount() > 0, entry.m_bStored) << entry.m_szFen;
    EXPECT_EQ(m_Problem.m_tempRegister.GetCount() + m_Problem.m_tempRegister.GetDoubtfulCount(), 0u) << entry.m_szFen;
  }
}
