#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "search/current_line.h"
#include "search/probes/deepening/deepening_probes.h"
#include "search/solve_support.h"
#include "support/positions.h"

namespace {

// What a try saw of the probe state.
struct TTrySeen {
  uint16_t m_nHorizon;
  int16_t m_shMoves;
  int16_t m_shExtraMoves;
  uint8_t m_nNesting;
};

// A try that records the probe state and answers mate at one horizon.
struct TRecordingTry {
  std::vector<TTrySeen>* m_pSeen;
  uint16_t m_nMateAt = 0;
  int8_t operator()(TChessboard& position) const {
    const TSearchData& data = *position.m_pSearchData;
    m_pSeen->push_back({position.m_nMoves, data.m_shProbeMoves, data.m_shProbeExtraMoves, data.m_nProbeNesting});
    return position.m_nMoves == m_nMateAt ? 1 : 0;
  }
};

std::vector<uint16_t> Horizons(const std::vector<TTrySeen>& seen) {
  std::vector<uint16_t> horizons;
  for (const TTrySeen& entry : seen) horizons.push_back(entry.m_nHorizon);
  return horizons;
}

// A quiet position without a queen (the queen-pin test stays out).
class DeepeningProbe : public ::testing::Test {
 protected:
  DeepeningProbe() : m_Problem("7k/8/6K1/8/8/8/8/1R6 w - - 0 1", 25) {}
  TChessboard& Position(uint16_t plies) {
    TChessboard& root = m_Problem.Root();
    root.m_nMoves = plies;
    return root;
  }
  TSearchData& Data() { return *m_Problem.Root().m_pSearchData; }
  TSearchProblem m_Problem;
  std::vector<TTrySeen> m_Seen;
};

TEST_F(DeepeningProbe, OutermostProbeGrantsExtraMovesThreeTriesBeforeItsDeepest) {
  TChessboard& position = Position(25);
  EXPECT_FALSE(position.RunDeepeningTries(7, TRecordingTry{&m_Seen}));
  ASSERT_EQ(Horizons(m_Seen), (std::vector<uint16_t>{1, 3, 5, 7}));
  const int16_t expected[] = {12, 11, 10, 9};
  for (size_t i = 0; i < m_Seen.size(); ++i) {
    EXPECT_EQ(m_Seen[i].m_shExtraMoves, expected[i]) << "horizon " << m_Seen[i].m_nHorizon;
    EXPECT_EQ(m_Seen[i].m_shMoves, expected[i]);
    EXPECT_EQ(m_Seen[i].m_nNesting, 1);
  }
}

TEST_F(DeepeningProbe, ExtraMovesGrantedOnlyFarFromTheHorizonAndWithoutPrecalculatedData) {
  TChessboard& position = Position(19);  // at the granting try (13) only 6 plies lie below
  EXPECT_FALSE(position.RunDeepeningTries(19, TRecordingTry{&m_Seen}));
  for (const TTrySeen& entry : m_Seen) EXPECT_EQ(entry.m_shExtraMoves, 0) << entry.m_nHorizon;

  m_Seen.clear();
  TChessboard& deep = Position(41);
  deep.m_wFlags |= F_GLOBAL_REGISTER_PROBE;
  EXPECT_FALSE(deep.RunDeepeningTries(19, TRecordingTry{&m_Seen}));
  for (const TTrySeen& entry : m_Seen) EXPECT_EQ(entry.m_shExtraMoves, 0) << entry.m_nHorizon;

  m_Seen.clear();
  deep.m_wFlags &= ~F_GLOBAL_REGISTER_PROBE;
  Data().m_bProbeExtraNeedsLoneOfficer = 1;  // one white rook against no officer: granted
  Data().m_bProbeExtraMovesUsed = 1;
  EXPECT_FALSE(deep.RunDeepeningTries(19, TRecordingTry{&m_Seen}));
  ASSERT_EQ(m_Seen.size(), 10u);
  EXPECT_EQ(m_Seen[5].m_shExtraMoves, 0);   // horizon 11
  EXPECT_EQ(m_Seen[6].m_nHorizon, 13);
  EXPECT_EQ(m_Seen[6].m_shExtraMoves, 14);  // (41 - 13) / 2
  EXPECT_EQ(Data().m_bProbeExtraMovesUsed, 0);
}

TEST_F(DeepeningProbe, TriesEveryOddHorizonUpToTheBoundAndLeavesEverythingAsFound) {
  TChessboard& position = Position(7);
  position.m_pProblem->m_nAnalysedPositions = 1234;
  Data().m_ashPlyValue[7] = 5;
  TChessboard before;
  before = position;
  EXPECT_FALSE(position.RunDeepeningTries(std::min<uint16_t>(9, 7), TRecordingTry{&m_Seen}));
  EXPECT_EQ(Horizons(m_Seen), (std::vector<uint16_t>{1, 3, 5, 7}));
  EXPECT_TRUE(AreSameRecords(before, position));
  EXPECT_EQ(Data().m_nProbeNesting, 0);
  EXPECT_EQ(Data().m_shProbeMoves, 0);
  EXPECT_EQ(Data().m_shProbeExtraMoves, 0);
  EXPECT_EQ(position.m_pProblem->m_nAnalysedPositions, 1234u);
  EXPECT_EQ(Data().m_ashPlyValue[3], 5);  // each try starts from the ply value of the probe's position
}

TEST_F(DeepeningProbe, StopsAtTheFirstMateAndHandlesTheSmallestCounts) {
  EXPECT_TRUE(Position(7).RunDeepeningTries(7, TRecordingTry{&m_Seen, 3}));
  EXPECT_EQ(Horizons(m_Seen), (std::vector<uint16_t>{1, 3}));
  EXPECT_EQ(Position(7).m_nMoves, 7);

  m_Seen.clear();
  EXPECT_TRUE(Position(1).RunDeepeningTries(1, TRecordingTry{&m_Seen, 1}));
  EXPECT_EQ(Horizons(m_Seen), (std::vector<uint16_t>{1}));

  m_Seen.clear();
  EXPECT_FALSE(Position(0).RunDeepeningTries(0, TRecordingTry{&m_Seen}));
  EXPECT_TRUE(m_Seen.empty());
  EXPECT_EQ(Data().m_nProbeNesting, 0);
}

TEST_F(DeepeningProbe, NestedProbeAddsItsSlackAndGivesTheOuterStateBack) {
  TChessboard& position = Position(25);
  std::vector<TTrySeen> inner;
  auto outerTry = [&](TChessboard& board) -> int8_t {
    m_Seen.push_back({board.m_nMoves, Data().m_shProbeMoves, Data().m_shProbeExtraMoves, Data().m_nProbeNesting});
    if (board.m_nMoves == 3) {  // a node of this try probes again, from a position 2 plies lower
      board.m_nMoves = 1;
      TChessboard& child = board.m_pSearchData->m_pPlyStack[1];
      child = board;
      child.m_nMoves = 9;
      EXPECT_FALSE(child.RunDeepeningTries(5, TRecordingTry{&inner}));
      EXPECT_EQ(Data().m_nProbeNesting, 1);
      EXPECT_EQ(Data().m_shProbeMoves, 11);
      EXPECT_EQ(Data().m_shProbeExtraMoves, 11);
    }
    return 0;
  };
  EXPECT_FALSE(position.RunDeepeningTries(7, outerTry));
  ASSERT_EQ(Horizons(inner), (std::vector<uint16_t>{1, 3, 5}));
  // The outer try at 3 saves 11 moves; the inner tries save (9 - i) / 2 more.
  EXPECT_EQ(inner[0].m_shMoves, 11 + 4);
  EXPECT_EQ(inner[0].m_shExtraMoves, 11 + 4);
  EXPECT_EQ(inner[2].m_shMoves, 11 + 2);
  EXPECT_EQ(inner[2].m_nNesting, 2);
  EXPECT_EQ(Data().m_nProbeNesting, 0);
}

TEST_F(DeepeningProbe, AnExceptionOfATryRestoresTheProbeState) {
  TChessboard& position = Position(25);
  Data().m_nProbeNesting = 2;  // inside probes of the caller
  Data().m_shProbeMoves = 3;
  Data().m_shProbeExtraMoves = 3;
  auto failingTry = [](TChessboard& board) -> int8_t {
    if (board.m_nMoves == 5) throw std::runtime_error("stop");
    return 0;
  };
  EXPECT_THROW(position.RunDeepeningTries(7, failingTry), std::runtime_error);
  EXPECT_EQ(Data().m_nProbeNesting, 2);
  EXPECT_EQ(Data().m_shProbeMoves, 3);
  EXPECT_EQ(Data().m_shProbeExtraMoves, 3);
  EXPECT_EQ(position.m_nMoves, 25);
}

TEST(DeepeningProbeQueenPin, QuickTestRunsOnceFromAThirdOfTheDepth) {
  // The queen pins the rook beside the king; the quick test's threat search
  // lets White pass in the ply slot of the plies left, which the tries watch.
  TSearchProblem problem("7k/6r1/7K/8/8/8/8/Q7 w - - 0 1", 21, 1);
  TChessboard& position = problem.Root();
  TChessboard& passSlot = position.m_pSearchData->m_pPlyStack[21];
  std::vector<uint16_t> afterQuickTest;
  auto watchingTry = [&](TChessboard& board) -> int8_t {
    if (passSlot.m_LastMove.IsPass()) afterQuickTest.push_back(board.m_nMoves);
    passSlot.m_LastMove = TMove{0, 8, 0, 0};
    return 0;
  };
  passSlot.m_LastMove = TMove{0, 8, 0, 0};
  EXPECT_FALSE(position.RunDeepeningTries(11, watchingTry));
  EXPECT_EQ(afterQuickTest, (std::vector<uint16_t>{7}));

  afterQuickTest.clear();
  position.m_nPass = 2;  // never in the final pass
  EXPECT_FALSE(position.RunDeepeningTries(11, watchingTry));
  EXPECT_TRUE(afterQuickTest.empty());
}

TEST_F(DeepeningProbe, ASingleTryStartsAtTheHorizon) {
  EXPECT_FALSE(Position(13).RunDeepeningTries(9, TRecordingTry{&m_Seen}, 9));
  EXPECT_EQ(Horizons(m_Seen), (std::vector<uint16_t>{9}));
  EXPECT_EQ(m_Seen[0].m_shExtraMoves, 0);
}

TEST(DeepeningProbeQueenPin, NeverRunsInCheck) {
  // The rook checks the white king: the quick test's threat search never lets White pass.
  TSearchProblem problem("7k/6r1/8/8/8/8/8/Q5K1 w - - 0 1", 21, 1);
  TChessboard& position = problem.Root();
  ASSERT_NE(position.m_WhiteKingChecker, CHECKER_NONE);
  TChessboard& passSlot = position.m_pSearchData->m_pPlyStack[21];
  passSlot.m_LastMove = TMove{0, 8, 0, 0};
  bool bPassed = false;
  EXPECT_FALSE(position.RunDeepeningTries(11, [&](TChessboard&) -> int8_t {
    bPassed = bPassed || passSlot.m_LastMove.IsPass();
    return 0;
  }));
  EXPECT_FALSE(bPassed);
}

TEST(DeepeningProbeQueenPin, AnExceptionOfTheQuickTestRestoresTheProbeState) {
  // The quick test runs as if outside the probe; the display of its final
  // search's line throws from inside it.
  TSearchProblem problem("7k/6r1/8/5K2/8/8/8/Q7 w - - 0 1", 25, 1);
  TChessboard& position = problem.Root();
  const TSearchData& data = *position.m_pSearchData;
  const TCurrentLineHook previous = CurrentLineHook.exchange(
      [](TChessboard*, const char*, const TChessboard*) { throw std::runtime_error("display"); });
  EXPECT_THROW(position.RunDeepeningTries(11, [](TChessboard&) -> int8_t { return 0; }), std::runtime_error);
  EXPECT_EQ(data.m_nProbeNesting, 0);
  EXPECT_EQ(data.m_shProbeMoves, 0);
  EXPECT_EQ(data.m_shProbeExtraMoves, 0);
  EXPECT_EQ(position.m_nMoves, 25);
  // Inside an outer probe the nesting count and the outer state come back too.
  TSearchData& inside = *position.m_pSearchData;
  inside.m_nProbeNesting = 1;
  inside.m_shProbeMoves = 4;
  inside.m_shProbeExtraMoves = 2;
  EXPECT_THROW(position.RunDeepeningTries(11, [](TChessboard&) -> int8_t { return 0; }), std::runtime_error);
  CurrentLineHook.store(previous);
  EXPECT_EQ(inside.m_nProbeNesting, 1);
  EXPECT_EQ(inside.m_shProbeMoves, 4);
  EXPECT_EQ(inside.m_shProbeExtraMoves, 2);
  EXPECT_EQ(position.m_nMoves, 25);
}

// The members over real positions: the loop finds the shortest mate, the
// single try only a mate within its one horizon, and the position, the probe
// state and the problem's counters are as before.
TEST(DeepeningProbeMembers, FindTheMateWithinTheirHorizonsAndLeaveEverythingAsFound) {
  struct TCase {
    const char* m_sName;
    const char* m_szFEN;
    uint16_t m_nPlies;
    bool (TChessboard::*m_Member)();
    bool m_bMate;
  };
  constexpr const char* MATE_IN_TWO = "7k/8/5K2/8/8/8/8/1R6 w - - 0 1";
  const TCase cases[] = {
      {"every ply left", MATE_IN_TWO, 15, &TChessboard::FindMateByIterativeDeepeningUpToPliesLeft, true},
      {"every ply left, too few", MATE_IN_TWO, 1, &TChessboard::FindMateByIterativeDeepeningUpToPliesLeft, false},
      {"single try at 5 of 5", MATE_IN_TWO, 5, &TChessboard::FindMateBySingleTryUpTo9Plies, true},
      {"single try at 3 of 3", MATE_IN_TWO, 3, &TChessboard::FindMateBySingleTryUpTo9Plies, true},
      {"single try at 9 of 13", MATE_IN_TWO, 13, &TChessboard::FindMateBySingleTryUpTo9Plies, true},
      {"single try at 1 of 1", MATE_IN_TWO, 1, &TChessboard::FindMateBySingleTryUpTo9Plies, false},
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.m_szFEN, c.m_nPlies, 1);
    TChessboard& position = problem.Root();
    const TSearchData& data = *position.m_pSearchData;
    position.m_pProblem->m_nAnalysedPositions = 1234;
    position.m_pProblem->m_nAnalysedPositionsRun = 99;
    TChessboard before;
    before = position;
    EXPECT_EQ((position.*c.m_Member)(), c.m_bMate) << c.m_sName;
    EXPECT_TRUE(AreSameRecords(before, position)) << c.m_sName;
    EXPECT_EQ(data.m_nProbeNesting, 0);
    EXPECT_EQ(data.m_shProbeMoves, 0);
    EXPECT_EQ(data.m_shProbeExtraMoves, 0);
    EXPECT_EQ(position.m_pProblem->m_nAnalysedPositions, 1234u) << c.m_sName;
    EXPECT_EQ(position.m_pProblem->m_nAnalysedPositionsRun, 99u) << c.m_sName;
  }
}

// A position of its own without a problem (a display or a test) is probed as
// in a problem with the default settings.
TEST(DeepeningProbeWithoutProblem, AnswersAsInAProblemWithDefaultSettings) {
  struct TCase {
    const char* m_szFEN;
    uint16_t m_nPlies;
    bool m_bMate;
  };
  const TCase cases[] = {
      {"7k/8/6K1/8/8/8/8/1R6 w - - 0 1", 7, true},     // mate in one
      {"7k/8/5K2/8/8/8/8/1R6 w - - 0 1", 7, true},     // mate in two
      {"7k/8/8/8/8/8/8/K1R5 w - - 0 1", 5, false},     // too far for three moves
      {"8/8/8/8/8/5k2/8/K7 w - - 0 1", 7, false},      // kings alone
  };
  for (const TCase& c : cases) {
    TSearchProblem problem(c.m_szFEN, c.m_nPlies);
    TOwnedChessboard alone = FENPosition(c.m_szFEN, c.m_nPlies);
    ASSERT_EQ(alone->m_pProblem, nullptr);
    EXPECT_EQ(problem.Root().FindMateByIterativeDeepeningUpTo(c.m_nPlies), c.m_bMate) << c.m_szFEN;
    EXPECT_EQ(alone->FindMateByIterativeDeepeningUpTo(c.m_nPlies), c.m_bMate) << c.m_szFEN;
    EXPECT_EQ(alone->m_pSearchData->m_nProbeNesting, 0);
  }
}

}  // namespace
