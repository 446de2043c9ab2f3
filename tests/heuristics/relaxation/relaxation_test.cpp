/*
 * Drives TryRelaxSpecialHeuristics call by call on positions whose heuristic word and search data
 * are set by hand, and checks the return code, the bits left and the counters. A call changes the
 * word and the search data in place, so later calls in a test build on earlier ones. The fixture
 * supplies a manual clock and a context whose run starts at a known tick, which makes elapsed
 * times exact, and sends the logs to a test folder. The test of the blocked figures' list needs
 * neither and runs without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program_log.h"
#include "app/settings.h"
#include "board/record/search_data.h"
#include "heuristics/relaxation/relaxation_context.h"
#include "platform/clock.h"
#include "support/positions.h"
#include "support/test_folder.h"

// The relaxation of the special heuristics, one step at a time.

namespace {

namespace fs = std::filesystem;

// A file that does not exist gives an empty string, since the failed stream inserts nothing.
// TimeRule relies on this where it expects no log entry.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// GoogleTest builds a new fixture object for each test, so clock and context start afresh. The
// context holds a pointer to m_Clock, which is declared before it and therefore outlives it.
class Relaxation : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Folder = MakeTestFolder("corvanel_relaxation");
    g_wsProgramLogPath = m_Folder / "program.log";
    g_wsRelaxationLogPath = m_Folder / "TryRelaxSpecialHeuristics.log";
    m_Context.m_pClock = &m_Clock;
    m_Context.m_nRunStartTick = RUN_START_MS;
  }
  // The log switch and both paths are globals that outlast the fixture. They are reset before the
  // folder goes, so that a later test does not inherit a path into it; GoogleTest calls this even
  // after a failed assertion in the test body.
  void TearDown() override {
    g_bTryRelaxSpecialHeuristicsLog = 0;
    g_wsProgramLogPath.clear();
    g_wsRelaxationLogPath = "TryRelaxSpecialHeuristics.log";
    fs::remove_all(m_Folder);
  }

  // Two white rooks against the king: the time rule may apply. The forced
  // mate stands at its level's limit, so the next step is the time rule's.
  TOwnedChessboard ForcedMateAtLimit(uint8_t level) {
    TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/RR2K3 w - -", 13);
    // SH_KEYLINE is there so that dropping the forced-mate bit does not empty the word, which
    // would end the relaxation instead of counting as one step.
    position->m_SpecialHeuristics = SH_FINDFORCEDMATE | SH_KEYLINE;
    TSearchData& data = *position->m_pSearchData;
    data.m_bRelaxHeuristics = 1;
    // The limit is the start level plus m_nFFMRelaxCount. With both levels equal and a count of 0
    // it is already reached.
    data.m_nFFMLevel = data.m_nFFMStartLevel = level;
    data.m_nFFMRelaxCount = 0;
    return position;
  }

  static constexpr uint64_t RUN_START_MS = 50000;
  fs::path m_Folder;
  TManualClock m_Clock{RUN_START_MS};
  TRelaxationContext m_Context;
};

}  // namespace

TEST_F(Relaxation, SwitchedOffClearsTheWordAndStillLogs) {
  g_bTryRelaxSpecialHeuristicsLog = 1;
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/RR2K3 w - -", 13);
  position->m_SpecialHeuristics = SH_KEEPKINGONTHEEDGE | SH_DONTLOSEANYFIGURES;
  position->m_HeurParams = 77;
  position->m_pSearchData->m_bRelaxHeuristics = 0;
  EXPECT_EQ(position->TryRelaxSpecialHeuristics(m_Context), NOTHING_TO_RELAX);
  EXPECT_EQ(position->m_SpecialHeuristics, 0u);
  EXPECT_EQ(position->m_HeurParams, 0u);
  const std::string log = ReadText(g_wsRelaxationLogPath);
  EXPECT_NE(log.find(" BEFORE th=0 "), std::string::npos) << log;
  EXPECT_NE(log.find(" AFTER  th=0 "), std::string::npos) << log;
}

TEST_F(Relaxation, UnnamedBitsGoTogetherInOneStep) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/RR2K3 w - -", 13);
  // This bit has no step of its own. The call clears it and reports NOTHING_TO_RELAX because the
  // word is then empty, yet the step counter still rises to 1.
  position->m_SpecialHeuristics = SH_KEYLINE;
  position->m_pSearchData->m_bRelaxHeuristics = 1;
  EXPECT_EQ(position->TryRelaxSpecialHeuristics(m_Context), NOTHING_TO_RELAX);
  EXPECT_EQ(position->m_SpecialHeuristics, 0u);
  EXPECT_EQ(position->m_pSearchData->m_nRelaxationStep, 1);
}

TEST_F(Relaxation, BlackToMoveRelaxesItsParent) {
  TOwnedChessboard parent = FENPosition("4k3/8/8/8/8/8/8/RR2K3 w - -", 13);
  parent->m_SpecialHeuristics = SH_SWEEPINGWHITEROOK | SH_KEYLINE;
  parent->m_pSearchData->m_bRelaxHeuristics = 1;
  TChessboard& child = parent->CopyToNextPly();
  TMove move = MakeMove("a1a2");
  ASSERT_EQ(child.MakeWhiteMove(move), MM_MADE);
  // The child gets a word unlike its parent's, so that the takeover shows: the parent loses
  // SH_SWEEPINGWHITEROOK, and the SH_KEYLINE left there replaces the child's own bit.
  child.m_SpecialHeuristics = SH_DONTLOSEANYFIGURES;
  EXPECT_EQ(child.TryRelaxSpecialHeuristics(m_Context), RELAXED_ONE_STEP);
  EXPECT_EQ(parent->m_SpecialHeuristics, SH_KEYLINE);
  EXPECT_EQ(child.m_SpecialHeuristics, SH_KEYLINE) << "the parent's word taken over";
  EXPECT_EQ(child.m_LastMove.m_To, SquareOf("a2")) << "the position restored";

  child.m_pParent = nullptr;
  EXPECT_EQ(child.TryRelaxSpecialHeuristics(m_Context), NOTHING_TO_RELAX) << "no parent";
}

TEST_F(Relaxation, TimeRule) {
  struct TCase {
    uint64_t m_nCalcTime;
    uint8_t m_nLevel;
    int8_t m_nResult;
    uint8_t m_nLevelAfter;
    const char* m_szLogged;
  };
  // The limit is 1000 ms and must not be reached: 999 raises the level from 2 to 4, while 1000 is
  // refused. Refusals are logged up to 1200 ms and pass silently from 1201 on. At level 6 even 100
  // ms brings neither a rise nor a log entry.
  const TCase cases[] = {
      {999, 2, RELAXED_IN_TIME, 4, "(additional relaxation accepted)"},  // 3 is passed over
      {800, 4, RELAXED_IN_TIME, 6, "(additional relaxation accepted)"},  // so is 5
      {1000, 2, RELAXED_ONE_STEP, 2, "(additional relaxation refused)"},
      {1200, 2, RELAXED_ONE_STEP, 2, "(additional relaxation refused)"},
      {1201, 2, RELAXED_ONE_STEP, 2, nullptr},
      {100, 6, RELAXED_ONE_STEP, 6, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_nCalcTime);
    fs::remove(g_wsProgramLogPath);
    TOwnedChessboard position = ForcedMateAtLimit(c.m_nLevel);
    // Without this the stamp of the row before would count as the first request of the step: the
    // second row would read 999 ms from the first instead of its own 800.
    m_Context.m_aStepTicks.fill(0);
    m_Clock.SetMs(RUN_START_MS + c.m_nCalcTime);
    EXPECT_EQ(position->TryRelaxSpecialHeuristics(m_Context), c.m_nResult);
    EXPECT_EQ(position->m_pSearchData->m_nFFMLevel, c.m_nLevelAfter);
    // Refused: the forced-mate run ends instead.
    EXPECT_EQ((position->m_SpecialHeuristics & SH_FINDFORCEDMATE) != 0, c.m_nResult == RELAXED_IN_TIME);
    EXPECT_EQ(m_Context.m_aStepTicks[0], RUN_START_MS + c.m_nCalcTime) << "the step dated";
    const std::string log = ReadText(g_wsProgramLogPath);
    if (c.m_szLogged) {
      EXPECT_NE(log.find("Time dependent relaxation near the limit: calcTime=" + std::to_string(c.m_nCalcTime) +
                         " msec.; limit=1000 msec. " + c.m_szLogged),
                std::string::npos)
          << log;
    } else {
      EXPECT_EQ(log, "");
    }
  }
}

TEST_F(Relaxation, TimeRuleReadsTheFirstRequestOfTheStep) {
  // An earlier thread dated step 1 at 900 ms: a later request still counts 900.
  TOwnedChessboard position = ForcedMateAtLimit(2);
  m_Context.m_aStepTicks[0] = RUN_START_MS + 900;
  m_Clock.SetMs(RUN_START_MS + 5000);
  EXPECT_EQ(position->TryRelaxSpecialHeuristics(m_Context), RELAXED_IN_TIME);
  // A stamp of an earlier run is empty.
  TOwnedChessboard again = ForcedMateAtLimit(2);
  // The stamp 49999 lies one tick before the run start, so the step is dated anew at 55000. The
  // 5000 ms elapsed are past the limit, and the time rule does not apply.
  m_Context.m_aStepTicks[0] = RUN_START_MS - 1;
  EXPECT_EQ(again->TryRelaxSpecialHeuristics(m_Context), RELAXED_ONE_STEP);
  EXPECT_EQ(m_Context.m_aStepTicks[0], RUN_START_MS + 5000);
}

TEST_F(Relaxation, ForcedMateLevelRisesUpToItsCount) {
  TOwnedChessboard position = ForcedMateAtLimit(3);
  // Start level 3 and a count of 2 allow levels up to 5, one per call. Unlike the time rule, which
  // passes over 3 and 5, this path may stop at an odd level.
  position->m_pSearchData->m_nFFMRelaxCount = 2;
  EXPECT_EQ(position->TryRelaxSpecialHeuristics(m_Context), RELAXED_ONE_STEP);
  EXPECT_EQ(position->m_pSearchData->m_nFFMLevel, 4) << "without a lone queen and its pawn 4 stays";
  EXPECT_EQ(position->TryRelaxSpecialHeuristics(m_Context), RELAXED_ONE_STEP);
  EXPECT_EQ(position->m_pSearchData->m_nFFMLevel, 5);
}

TEST_F(Relaxation, KeyFigureAndBlockedFiguresTakeTurns) {
  TOwnedChessboard position = FENPosition("4k3/8/8/8/8/8/8/RR2K3 w - -", 13);
  position->m_SpecialHeuristics = SH_DONTLETFIGUREUNBLOCK | SH_KEYLINE;
  TSearchData& data = *position->m_pSearchData;
  data.m_bRelaxHeuristics = 1;
  // With the flag set, the first call trades the blocked-figures bit for the key-figure bit. The
  // second call clears the flag on the way back, so the exchange is over.
  data.m_bDLFUKeyFigureSwapPending = 1;
  EXPECT_EQ(position->TryRelaxSpecialHeuristics(m_Context), RELAXED_ONE_STEP);
  EXPECT_EQ(position->m_SpecialHeuristics, SH_KEYWHITEFIGURE | SH_KEYLINE);
  // Back again, and the chain goes on in the same call: the key figure is
  // the next bit to go.
  EXPECT_EQ(position->TryRelaxSpecialHeuristics(m_Context), RELAXED_ONE_STEP);
  EXPECT_EQ(data.m_bDLFUKeyFigureSwapPending, 0);
  EXPECT_EQ(position->m_SpecialHeuristics & SH_KEYWHITEFIGURE, 0u);
}

TEST(BlockedFiguresList, RemovedEntriesTakeTheirOriginsWithThem) {
  TOwnedChessboard position = FENPosition("4k3/p7/1b6/8/4n3/8/8/4K3 w - -", 9);
  TSearchData& data = *position->m_pSearchData;
  const auto square = [](const char* name) { return static_cast<TSquare>(SquareOf(name)); };
  // Each figure's origin differs from its square, as after it moved.
  const std::pair<const char*, const char*> listed[] = {{"a7", "a8"}, {"b6", "b8"}, {"e4", "e8"}, {"e8", "d8"}};
  struct TCase {
    std::vector<const char*> removed;
    bool bResult;
    uint8_t nLeft;
  };
  // The result is false in two different cases: nothing was removed, or nothing is left. Callers
  // have to read m_nDLFUSquares to tell them apart.
  const TCase cases[] = {
      {{"a7"}, true, 3},
      {{"b6", "a7"}, true, 2},
      {{"h1"}, false, 4},  // nothing listed there
      {{"a7", "b6", "e4", "e8"}, false, 0},
  };
  for (const TCase& test : cases) {
    // The call shrinks both arrays, so they are filled again for each row.
    data.m_nDLFUSquares = 4;
    for (int i = 0; i < 4; ++i) {
      data.m_aDLFUSquares[i] = square(listed[i].first);
      data.m_aDLFUOriginSquares[i] = square(listed[i].second);
    }
    for (const char* name : test.removed) data.m_aDLFURemovalSquares.AddUnique(square(name));
    EXPECT_EQ(position->RemoveRecordedDLFUSquares(), test.bResult) << test.removed.front();
    // The removal list is emptied even when no entry matched, as with h1. The next row depends on
    // it, since the test does not clear the list itself.
    EXPECT_EQ(data.m_aDLFURemovalSquares.m_nCount, 0);
    ASSERT_EQ(data.m_nDLFUSquares, test.nLeft) << test.removed.front();
    for (int i = 0; i < data.m_nDLFUSquares; ++i) {
      // The survivors are looked up by square, so their order may change as long as the pairs
      // hold. The square e8 is one figure's place and another's origin, hence the search in the
      // first half of the pair alone.
      const auto entry = std::find_if(std::begin(listed), std::end(listed),
                                      [&](const auto& pair) { return square(pair.first) == data.m_aDLFUSquares[i]; });
      ASSERT_NE(entry, std::end(listed));
      EXPECT_EQ(data.m_aDLFUOriginSquares[i], square(entry->second)) << test.removed.front() << " entry " << i;
    }
  }
}

TEST_F(Relaxation, EveryWordRelaxesToNothing) {
  // From a rich word and parameters the steps end, the word empty.
  TOwnedChessboard position = FENPosition("6k1/5ppp/8/8/8/8/5PPP/R3R1K1 w - -", 13);
  position->m_SpecialHeuristics = 0xFFFFFFFFu & ~(SH_QUEENCHECKTRIAL | SH_REDUCTIONTOGLOBREGPOS);
  TSearchData& data = *position->m_pSearchData;
  data.m_bRelaxHeuristics = 1;
  data.m_bKeepKingStrict = data.m_bExtEdgeStrict = data.m_bAssertBKSStrict = 1;
  data.m_nFFMLevel = data.m_nFFMStartLevel = 2;
  data.m_nFFMRelaxCount = 3;
  // The assertion in the loop leaves the test at the hundredth step, so a word that stops
  // shrinking fails instead of hanging.
  int steps = 0;
  while (position->TryRelaxSpecialHeuristics(m_Context) != NOTHING_TO_RELAX) ASSERT_LT(++steps, 100);
  EXPECT_EQ(position->m_SpecialHeuristics, 0u);
  EXPECT_EQ(position->m_HeurParams, 0u);
}

// A verified forced-mate run at its limit asks for the advice once more
// (White's material counted with its pawns) and goes on with the block it
// writes: partially verified, from its level on, with its relaxation count.
TEST_F(Relaxation, VerifiedForcedMateAtItsLimitTakesTheAdvice) {
  TOwnedChessboard position = FENPosition("4r2n/3R3B/p2p4/2RP4/1PNk1P2/1Kn2b1r/2PN1P2/4B3 w - -", 11);
  position->m_SpecialHeuristics = SH_FINDFORCEDMATE;
  TSearchData& data = *position->m_pSearchData;
  data.m_bRelaxHeuristics = 1;
  data.m_chVerifyHeuristics = VERIFY_HEURISTICS_YES;
  data.m_nFFMLevel = data.m_nFFMStartLevel = 3;
  data.m_nFFMRelaxCount = 0;
  EXPECT_EQ(position->TryRelaxSpecialHeuristics(m_Context), RELAXED_ONE_STEP);
  EXPECT_TRUE(position->m_SpecialHeuristics & SH_FINDFORCEDMATE);
  EXPECT_EQ(data.m_chVerifyHeuristics, VERIFY_HEURISTICS_PARTIALLY);
  EXPECT_EQ(data.m_nFFMLevel, 3);
  EXPECT_EQ(data.m_nFFMStartLevel, 3);
  // The count goes from 0 to 3 while the start level stays 3, which gives the run room up to level
  // 6.
  EXPECT_EQ(data.m_nFFMRelaxCount, 3);
}
