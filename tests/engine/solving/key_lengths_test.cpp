// The lengths of the keys a run proved: a key that mates sooner than asked
// is named with the fewest moves it mates in, a key that needs every move is
// not, and the result lines of the console name them beside the keys. The
// lengths are part of the run: its time, its time limit and its stop cover them.

#include "engine/solving/key_lengths.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "engine/run_state.h"
#include "engine/solving/solve_problem.h"
#include "engine/solving/solve_report.h"
#include "engine/solving_support.h"
#include "platform/clock.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

constexpr const char* QUEEN_AND_BISHOP = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";   // #2: Kf8-g7 alone
constexpr const char* BISHOPS = "8/3Q4/5k2/8/8/3PB1P1/8/K2B4 w - - 0 1";          // #2: Bd1-b3, Bd1-h5
constexpr const char* KNIGHT_TO_D6 = "4r2n/3R3B/p2p4/2RP4/1PNk1P2/1Kn2b1r/2PN1P2/4B3 w - - 0 1";  // #6: Nc4-d6
constexpr const char* QUEEN_IN_THE_CORNER = "7k/8/6K1/8/8/8/8/1Q6 w - - 0 1";     // Qb1-b8 mates at once

std::vector<TMove> Moves(const std::vector<std::string>& texts) {
  std::vector<TMove> moves;
  for (const std::string& text : texts) moves.push_back(MakeMove(text.c_str()));
  return moves;
}

// A working folder of its own (a run writes logs there), no online queries.
class ShortKeyLengths : public ::testing::Test {
 protected:
  void SetUp() override { m_nLichessLevels = g_shLichessLevels.exchange(-1); }
  void TearDown() override { g_shLichessLevels = m_nLichessLevels; }

  std::unique_ptr<TProblem> Prepared(const char* fen, int moves, int threads = 1) {
    auto problem = MakeFenProblem(fen, moves, SOLVE_ALL_SOLUTIONS);
    problem->m_nRequestedThreads = uint8_t(threads);
    // As a run leaves it: built for its threads, the search set up at the root.
    problem->PrepareForSolving(0)->InitSearchAtStartPosition(problem->m_nPlies, true, nullptr);
    return problem;
  }
  static TKeyLengths Lengths(TProblem& problem, const std::vector<std::string>& keys) {
    const TKeyLengthsRun run{&SystemClock(), SystemClock().NowMs(), nullptr, false};
    return FindShortKeyLengths(*problem.GetStartChessboard(), Moves(keys), run);
  }
  static std::vector<uint16_t> Found(TProblem& problem, const std::vector<std::string>& keys) {
    const TKeyLengths lengths = Lengths(problem, keys);
    EXPECT_EQ(lengths.m_State, TKeyLengthsState::Found);
    return lengths.m_vLengths;
  }

  TTempWorkingDirectory m_Directory;
  int16_t m_nLichessLevels = 0;
};

// Each shorter length is decided in turn: a mate at once, a key one move
// short, one two moves short, and keys that need the whole stipulation, in
// one thread and in several.
TEST_F(ShortKeyLengths, EachKeyGetsTheFewestMovesItMatesIn) {
  struct TCase {
    const char* m_szFen;
    int m_nMoves;
    std::vector<std::string> m_vKeys;
    std::vector<uint16_t> m_vLengths;
  };
  const TCase cases[] = {
      {QUEEN_IN_THE_CORNER, 2, {"b1b8"}, {1}},
      {QUEEN_AND_BISHOP, 3, {"f8g7", "c3g7", "f8g8"}, {2, 0, 0}},
      {BISHOPS, 4, {"d1h5", "e3d4", "d1b3"}, {2, 3, 2}},
  };
  for (const int threads : {1, 4})
    for (const TCase& c : cases) {
      auto problem = Prepared(c.m_szFen, c.m_nMoves, threads);
      EXPECT_EQ(Found(*problem, c.m_vKeys), c.m_vLengths) << c.m_szFen << ", " << threads << " threads";
    }
}

// An all-solutions run measures the lengths while its record of the keys it
// found still holds them: the search of such a key, deep enough to look the
// record up, is not ended as a key another thread proved (which measured a
// mate in six asked as a mate in seven as one of seven).
TEST_F(ShortKeyLengths, TheRunsRecordOfItsKeysEndsNoSearchOfTheirLengths) {
  for (const int threads : {1, 4}) {
    auto problem = Prepared(KNIGHT_TO_D6, 7, threads);
    TFoundKeyMovesSlot slot;
    ASSERT_TRUE(slot.Acquire(&problem->m_pFoundKeyMoves));
    TFoundKeyMoves* const record = problem->m_pFoundKeyMoves;
    record->Append(MakeMove("c4d6"));
    EXPECT_EQ(Found(*problem, {"c4d6"}), std::vector<uint16_t>{6}) << threads << " threads";
    EXPECT_EQ(problem->m_pFoundKeyMoves, record);
  }
}

// The run's state comes back as the run left it: its keys, its mode and its
// stop; a stop the user gave leaves the lengths open, and so does a run that
// left out its final pass.
TEST_F(ShortKeyLengths, TheRunIsLeftAsItWasAndAStopLeavesThemOpen) {
  auto problem = Prepared(QUEEN_AND_BISHOP, 3, 2);
  problem->m_vKeyMovesFound.push_back(MakeMove("f8g7"));
  problem->StopAllSolving();
  const uint8_t mode = problem->m_nSolveMode;
  EXPECT_EQ(Found(*problem, {"f8g7", "c3g7"}), (std::vector<uint16_t>{2, 0}));
  ASSERT_EQ(problem->m_vKeyMovesFound.size(), 1u);
  EXPECT_EQ(problem->m_nSolveMode, mode);
  EXPECT_EQ(problem->GetSolvingState().m_nState, SOLVING_STOP);
  EXPECT_EQ(problem->m_bIdle.load(), 1);

  problem->m_bStopRequested = 1;
  EXPECT_EQ(Lengths(*problem, {"f8g7"}).m_State, TKeyLengthsState::LeftOpen);
  problem->m_bStopRequested = 0;
  problem->GetStartChessboard()->m_pSearchData->m_bRunFinalPass = 0;
  EXPECT_EQ(Lengths(*problem, {"f8g7"}).m_State, TKeyLengthsState::LeftOpen)
      << "a run without the final pass proves no length";
}

TEST(SolutionsText, NamesALengthBesideItsKey) {
  auto problem = MakeFenProblem(BISHOPS, 3);
  const std::vector<TMove> keys{MakeMove("d1h5"), MakeMove("e3d4")};
  const std::vector<uint16_t> lengths{2, 0};
  EXPECT_EQ(GetSolutionsText(keys, nullptr, problem->GetStartChessboard(), false, &lengths), "Bd1-h5 (#2), Be3-d4+");
  EXPECT_EQ(KeyMovesText(*problem->GetStartChessboard(), keys, {TKeyLengthsState::Found, lengths}),
            "Bd1-h5 (#2), Be3-d4");
  EXPECT_EQ(KeyMovesText(*problem->GetStartChessboard(), keys, {TKeyLengthsState::LeftOpen, {}}),
            "Bd1-h5, Be3-d4 (lengths left open)");
  EXPECT_EQ(KeyMovesText(*problem->GetStartChessboard(), {keys[0]}, {TKeyLengthsState::LeftOpen, {}}),
            "Bd1-h5 (length left open)");
}

// The console's key list names the lengths; a judged line stays as it was,
// and so does its verdict.
TEST_F(ShortKeyLengths, TheConsoleListNamesThemAndAJudgedLineNot) {
  auto listed = MakeFenProblem(QUEEN_AND_BISHOP, 3, SOLVE_ALL_SOLUTIONS);
  listed->m_nThreadsOption = 1;
  listed->m_nOptions |= ProblemOption::AllSolutions;
  TRunReport report;
  TKeyLengths lengths;
  TSolveRequest request;
  request.pReport = &report;
  request.pKeyLengths = &lengths;
  listed->SolveProblem(request);
  EXPECT_NE(report.m_sLine.find("Kf8-g7 (#2)"), std::string::npos) << report.m_sLine;
  EXPECT_EQ(report.m_sLine.find("(#3)"), std::string::npos) << report.m_sLine;
  EXPECT_EQ(lengths.m_State, TKeyLengthsState::Found);

  auto judged = MakeFenProblem(QUEEN_AND_BISHOP, 2, SOLVE_ALL_SOLUTIONS);
  judged->m_nThreadsOption = 1;
  judged->m_nOptions |= ProblemOption::AllSolutions | ProblemOption::Answer;
  judged->m_vAnswer = MoveListOf({"f8g7"});
  judged->SolveProblem(request);
  EXPECT_EQ(report.m_Verdict, TRunVerdict::Ok);
  EXPECT_TRUE(report.m_sLine.starts_with("[AllSolutions,  1thrd(s)] Test #1 M0 ok (")) << report.m_sLine;
  EXPECT_EQ(lengths.m_State, TKeyLengthsState::NotAsked) << "a judged line names no keys to measure";
}

// The time of the lengths is the run's, and so are its limit and its stop:
// five seconds pass as they are searched (in two passes, a move short and
// two moves short). Without a limit the line names them with the run's whole
// time; a limit of one second ends the run at the next pass, and a stop
// gives the interrupted line of every stopped run: no line with the keys
// reads as if each needed every move.
TEST_F(ShortKeyLengths, TheRunsTimeLimitAndStopCoverTheLengths) {
  struct TCase {
    const char* m_szName;
    uint32_t m_nLimitSeconds;
    bool m_bStop;
    const char* m_szLine;  // after "[AllSolutions,  1thrd(s)] Prob.#1 M0 "
    TRunVerdict m_Verdict;
    TKeyLengthsState m_State;
  };
  const TCase cases[] = {
      {"no limit", NO_SOLVING_TIME_LIMIT, false, "B", TRunVerdict::Info, TKeyLengthsState::Found},
      {"limit", 1, false, "Solving time limit hit: 1 seconds, keys Bd1-h5, ", TRunVerdict::Failed,
       TKeyLengthsState::LeftOpen},
      {"stop", NO_SOLVING_TIME_LIMIT, true, "interrupted (", TRunVerdict::Interrupted, TKeyLengthsState::LeftOpen},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.m_szName);
    const TScopedSetting limit(g_nSolvingTimeLimitSeconds, c.m_nLimitSeconds);
    auto problem = MakeFenProblem(BISHOPS, 4, SOLVE_ALL_SOLUTIONS);
    problem->m_nThreadsOption = 1;
    problem->m_nOptions |= ProblemOption::AllSolutions;
    TManualClock clock(1000);
    std::atomic<bool> interrupt{false};
    const TAtTheLengths atTheLengths(*problem, [&](TProblem& stopped) {
      clock.AdvanceMs(5000);
      if (!c.m_bStop) return;
      // As a console stop (Ctrl-C) is given.
      interrupt = true;
      stopped.m_bStopRequested = 1;
      stopped.StopAllSolving();
    });
    problem->m_pfnProgress = [](const TMove&, const std::string&, int32_t, const std::string*) {
      TAtTheLengths::Install();
    };
    TRunReport report;
    TKeyLengths lengths;
    TSolveRequest request;
    request.pReport = &report;
    request.pKeyLengths = &lengths;
    request.pClock = &clock;
    request.pbInterrupt = &interrupt;
    problem->SolveProblem(request);
    EXPECT_TRUE(atTheLengths.HasActed()) << "the lengths were searched";
    EXPECT_EQ(report.m_sLine.rfind(std::string("[AllSolutions,  1thrd(s)] Prob.#1 M0 ") + c.m_szLine, 0), 0u)
        << report.m_sLine;
    if (c.m_State == TKeyLengthsState::Found) {
      for (const char* named : {"Bd1-h5 (#2)", "Bd1-b3 (#2)", "Be3-d4 (#3)"})
        EXPECT_NE(report.m_sLine.find(named), std::string::npos) << report.m_sLine;
    }
    EXPECT_EQ(report.m_Verdict, c.m_Verdict);
    EXPECT_EQ(lengths.m_State, c.m_State);
    EXPECT_EQ(report.m_nTimeMs, 5000u) << "the lengths' time is the run's";
  }
}

}  // namespace
