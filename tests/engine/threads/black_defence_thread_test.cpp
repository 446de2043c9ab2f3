#include <gtest/gtest.h>

#include "engine/run_state.h"
#include "engine/status_texts.h"
#include "engine/threads/engine_control.h"
#include "engine/threads/engine_threads.h"
#include "engine/threads/engine_threads_support.h"
#include "engine/threads/position_tests.h"
#include "problems/solving/best_defence.h"
#include "registers/global/global_register.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

// White's king and rook against the bare king in the corner: 1.Ra7 leaves
// Black the one move Kg8, 2.Ra8 mates.
constexpr const char* ROOK_MATE = "7k/8/6K1/8/8/8/8/R7 w - - 0 1";
constexpr const char* DUAL_MATE_IN_2 = "8/3Q4/5k2/8/8/3PB1P1/8/K2B4 w - - 0 1";

class BlackDefenceThread : public EngineThreadTest {
 protected:
  void Run() {
    SetCurrentProblemRunning(true);
    g_bQuickDefenceAnalysis = 1;
    EngineThreadProc_BlackMoves_pending.fetch_add(1);  // as the start of the thread counts it
    EngineThreadProc_BlackMoves();
  }
  std::string Status() const { return GetStatusText(); }
};

TEST_F(BlackDefenceThread, TheOnlyLegalReplyIsPlayedWithoutSearch) {
  TProblem& problem = ShowProblem(ROOK_MATE, 2);
  PlayOnBoard({"a1a7"});
  const uint64_t nodes = problem.m_nAnalysedPositions.load();
  Run();
  EXPECT_EQ(Status(), "The only reply: Kh8-g8");
  EXPECT_EQ(problem.m_nAnalysedPositions.load(), nodes) << "no search";
  EXPECT_TRUE(g_pCurrentChessboard.load()->m_LastMove.IsSameMove(MakeMove("h8g8")));
  EXPECT_EQ(GetBestDefences().size(), 1u);
  EXPECT_EQ(EngineThreadProc_BlackMoves_pending, 0);
  EXPECT_EQ(g_bIsCurrentProblemRunningOrFinalizing, 0);
  EXPECT_FALSE(IsCurrentProblemRunning());
  EXPECT_EQ(problem.m_nPlies, 3) << "the stipulation comes back";
}

// The counts an earlier run kept of the positions it analysed mean nothing
// to this one: the run starts without them.
TEST_F(BlackDefenceThread, TheRunStartsWithoutTheLastRunsCounts) {
  TProblem& problem = ShowProblem(ROOK_MATE, 2);
  PlayOnBoard({"a1a7"});
  problem.RecordAnalysedCountForPosition(3, *problem.GetStartChessboard(), 1, 1, 42);
  Run();
  EXPECT_TRUE(problem.m_mapAnalysedCountStatistics.empty());
}

TEST_F(BlackDefenceThread, TheOnlyReplyThatPreventsAShortMateNeedsNoSearch) {
  // After the waiting move Ra2 every pawn move but h7-h6 allows Ra8 mate.
  TProblem& problem = ShowProblem("7k/5Kpp/8/7P/8/8/8/R7 w - - 0 1", 2);
  PlayOnBoard({"a1a2"});
  const uint64_t nodes = problem.m_nAnalysedPositions.load();
  Run();
  EXPECT_EQ(Status(), "The only reply that prevents short mate: h7-h6");
  EXPECT_EQ(problem.m_nAnalysedPositions.load(), nodes) << "no search";
}

// After 1.Qg2 only ...Kd7 avoids a mate the short tests find; ...Ke7 is
// mated in four, which only the seven-ply test sees. The register holds both
// as mates within the plies left: the pre-analysis ranks them together
// (...Ke7 first, in generation order), and the only reply names the other as
// its equivalent move, never itself.
TEST_F(BlackDefenceThread, TheOnlyReplyListsItsEquivalentMoves) {
  TProblem& problem = ShowProblem("4k3/8/8/5K2/8/8/3Q4/8 w - - 0 1", 7);
  PlayOnBoard({"d2g2"});
  TChessboard& shown = *g_pCurrentChessboard.load();
  problem.m_tempRegister.Resize(0x4000, false);
  for (const char* reply : {"e8d7", "e8e7"}) {
    TChessboard& after = shown.CopyToNextPly();
    TMove move = MakeMove(reply);
    ASSERT_NE(after.MakeBlackMove(move, false), MM_NOTMADE);
    problem.m_tempRegister.Insert(after.m_nMoves, after, true);
  }
  Run();
  EXPECT_EQ(Status(), "The only reply that prevents short mate: Ke8-d7\nEquivalent moves: Ke8-e7");
  EXPECT_EQ(GetBestDefences().size(), 2u) << "the equivalent move is named too";
}

TEST_F(BlackDefenceThread, AWrongKeyIsRefuted) {
  ShowProblem(ROOK_MATE, 2);
  PlayOnBoard({"g6f6"});
  Run();
  EXPECT_EQ(Status().rfind("Mate in the requested stipulation was refuted with: ", 0), 0u) << Status();
  EXPECT_EQ(g_pCurrentChessboard.load()->m_nMoves, 1) << "the refutation is on the board";
}

// The answer stays on the status line in the language the user picks after
// it: the status line reads it in that one.
TEST_F(BlackDefenceThread, MateAgainstEveryDefenceShowsTheBestLooking) {
  ShowProblem(DUAL_MATE_IN_2, 2);
  PlayOnBoard({"d1b3"});
  Run();
  EXPECT_EQ(Status().rfind("Not found any defence against mate. The best looks: Kf6-", 0), 0u) << Status();
  EXPECT_FALSE(GetBestDefences().empty());
  // The English text with its headings in the other language.
  const auto in = [english = Status()](const std::string& best, const std::string& equivalent) {
    std::string text = best + english.substr(english.find("Kf6-"));
    if (const size_t line = text.find("\nEquivalent moves: "); line != std::string::npos)
      text.replace(line, 19, equivalent);
    return text;
  };
  TScopedSetting language(g_nLanguageId, 0);
  EXPECT_EQ(Status(),
            in("Nie znaleziono obrony przed matem. Na najlepszą grę wygląda: ", "\nRównorzędne posunięcia: "));
  g_nLanguageId = 2;
  EXPECT_EQ(Status(), in("Не знайшов жодного захисту від мату. Найкращий вигляд: ", "\nНе менш хороші ходи: "));
}

TEST_F(BlackDefenceThread, NoPliesLeftEndsWithoutText) {
  ShowProblem(ROOK_MATE, 2);
  PlayOnBoard({"a1a7", "h8g8", "a7a8"});
  Run();
  EXPECT_EQ(Status(), "");
  EXPECT_TRUE(m_Host.Messages().empty());
  EXPECT_FALSE(IsCurrentProblemRunning());
}

TEST_F(BlackDefenceThread, ARepeatedPositionEndsWithTheBoxAndNoSearch) {
  TProblem& problem = ShowProblem(ROOK_MATE, 4);
  PlayOnBoard({"a1a2", "h8g8", "a2a1", "g8h8", "a1a2"});
  const uint64_t nodes = problem.m_nAnalysedPositions.load();
  Run();
  const std::vector<std::string> messages = m_Host.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Information: Program detected position repetition\n", 0), 0u) << messages[0];
  EXPECT_EQ(problem.m_nAnalysedPositions.load(), nodes);
  EXPECT_EQ(Status(), "");
}

TEST_F(BlackDefenceThread, AnAnswerFromTheDatabaseIsMarked) {
  TProblem& problem = ShowProblem(ROOK_MATE, 6);
  PlayOnBoard({"g6f6"});
  const TChessboard& shown = *g_pCurrentChessboard.load();
  TMove stored = MakeMove("h8h7");
  problem.m_solvedProblemsRegister.InsertDefence(shown.m_nMoves, shown.m_Board, true, &stored, false);
  g_bUseStoredResults = 1;
  Run();
  g_bUseStoredResults = 0;
  EXPECT_EQ(Status(), "Mate in the requested stipulation was refuted with: Kh8-h7 (from register) (unproven)");
}

// Black's king in the corner after 1.Kf6: the replies Kg8 and Kh7.
TEST_F(BlackDefenceThread, TheRegistersAnswerDecidesOnlyWhenItCoversEveryReply) {
  ShowProblem(ROOK_MATE, 3);
  PlayOnBoard({"g6f6"});
  TChessboard& position = *g_pCurrentChessboard.load();
  const TMove kg8 = MakeMove("h8g8");
  struct TCase {
    uint16_t afterKg8, afterKh7;
    uint16_t result;
    const char* answer;
  };
  const TCase cases[] = {
      {3, NO_REGISTER_ANSWER, REGISTER_LENGTH_UNKNOWN, nullptr},  // one reply unknown, none escapes
      {3, REGISTER_LENGTH_UNKNOWN, REGISTER_LENGTH_UNKNOWN, nullptr},
      {0, NO_REGISTER_ANSWER, 0, "Kh8-g8"},  // an escape decides whatever the rest
      {3, 5, 5, "Kh8-h7"},                   // the longest resistance
  };
  for (const TCase& test : cases) {
    std::vector<TMoveWithText> moves;
    const uint16_t result = FindDefenceByRegisterAnswers(position, moves, false, [&](const TChessboard& after) {
      return after.m_LastMove.IsSameMove(kg8) ? test.afterKg8 : test.afterKh7;
    });
    EXPECT_EQ(result, test.result) << test.afterKg8 << " " << test.afterKh7;
    if (test.answer) {
      ASSERT_EQ(moves.size(), 1u);
      EXPECT_EQ(moves[0].m_Text, test.answer);
    } else {
      EXPECT_TRUE(moves.empty());
    }
  }
}

TEST_F(BlackDefenceThread, ABestLookingSweepWithoutMateGivesNoMove) {
  // No mate in one after either reply: the one sweep of depth 1 ends
  // without a best move.
  ShowProblem(ROOK_MATE, 3);
  PlayOnBoard({"g6f6"});
  std::vector<TChessboard::TDefenceCandidate> candidates;
  const TMove chosen = g_pCurrentChessboard.load()->FindBestLookingDefence(1, nullptr, &candidates);
  EXPECT_EQ(chosen.m_From, 0);
  EXPECT_EQ(chosen.m_To, 0);
  EXPECT_TRUE(candidates.empty());
}

// The selection solves each reply's position aside, on the ply after the
// shown position: that position keeps sharing the shown position's search
// data, no copy of it is left behind.
TEST_F(BlackDefenceThread, ABestLookingSweepLeavesTheSearchDataShared) {
  ShowProblem(ROOK_MATE, 3);
  PlayOnBoard({"g6f6"});
  TChessboard& position = *g_pCurrentChessboard.load();
  std::vector<TChessboard::TDefenceCandidate> candidates;
  position.FindBestLookingDefence(3, nullptr, &candidates);
  EXPECT_FALSE(candidates.empty()) << "a reply was solved aside";
  EXPECT_EQ(position.m_pSearchData->m_pPlyStack[position.m_nMoves].m_pSearchData, position.m_pSearchData);
}

TEST_F(BlackDefenceThread, ALongRunStoresItsAnswerInTheDatabase) {
  TProblem& problem = ShowProblem(ROOK_MATE, 8);
  PlayOnBoard({"g6f6"});
  const TChessboard& analysed = *g_pCurrentChessboard.load();
  ASSERT_GE(analysed.m_nMoves, 13);
  Run();
  EXPECT_EQ(Status().rfind("Not found any defence against mate. The best looks: ", 0), 0u) << Status();
  TMove stored{};
  EXPECT_EQ(problem.m_solvedProblemsRegister.FindEntryAcrossMoveCounts(analysed.m_nMoves, analysed.m_Board, &stored),
            0) << "stored as a mate";
  EXPECT_TRUE(g_pCurrentChessboard.load()->m_LastMove.IsSameMove(stored)) << "the answer played is the one stored";
}

// The window shows, compares and saves the stipulation while the analysis
// runs on the shown position's plies: it sees the user's #4 throughout.
TEST_F(BlackDefenceThread, TheStipulationStaysTheUsersWhileTheAnalysisRuns) {
  TProblem& problem = ShowProblem(ROOK_MATE, 4);
  PlayOnBoard({"g6f6"});
  std::vector<std::string> seen;
  m_Host.m_fnOnClockStart = [&](int32_t) { seen.push_back(problem.GetStipulationText()); };
  Run();
  EXPECT_EQ(seen, std::vector<std::string>{"#4"});
  EXPECT_EQ(Status().rfind("Not found any defence against mate. The best looks: ", 0), 0u) << Status();
  EXPECT_EQ(problem.m_nPlies, 7);
  EXPECT_EQ(problem.SearchPlies(), 7) << "the search's own plies are cleared";
}

TEST_F(BlackDefenceThread, AStopEndsTheAnalysisWithTheMovesFoundSoFar) {
  TProblem& problem = ShowProblem(ROOK_MATE, 3);
  PlayOnBoard({"g6f6"});
  m_Host.m_fnOnClockStart = [&](int32_t) { problem.StopAllSolving(); };
  Run();
  EXPECT_EQ(Status(), "Analysis stopped by user");
  EXPECT_EQ(g_pCurrentChessboard.load()->m_nMoves, 4) << "nothing played";

  m_Host.m_fnOnClockStart = [&](int32_t id) {
    problem.StopAllSolving();
    GetFoundSoFarText(MakeMove("h8h7"), "Kh8-h7", id, nullptr);
  };
  Run();
  const std::string status = Status();
  EXPECT_EQ(status.rfind("Mate in the requested stipulation was refuted with: ", 0), 0u) << status;
  EXPECT_TRUE(status.ends_with(" (stopped by user)")) << status;
}

// The user stops the analysis after the window started it, while it is
// set up: the stop is kept and nothing is played. The stop of an earlier
// run, as that run left it, is none of a new start's.
TEST_F(BlackDefenceThread, AStopWhileTheAnalysisIsSetUpIsKept) {
  TProblem& problem = ShowProblem(ROOK_MATE, 3);
  PlayOnBoard({"g6f6"});
  StopAsTheUserDoes(problem);
  Run();
  EXPECT_EQ(Status(), "Analysis stopped by user");
  EXPECT_EQ(g_pCurrentChessboard.load()->m_nMoves, 4) << "nothing played";
  EXPECT_TRUE(GetBestDefences().empty());

  SetStatusText("");
  SetCurrentProblemRunning(false);
  StopAsTheUserDoes(problem);
  StartSolving(false, BRUTE_FORCE_OFF);
  g_EngineThreads.JoinAll();
  EXPECT_EQ(Status().rfind("Not found any defence against mate. The best looks: ", 0), 0u) << Status();
  EXPECT_EQ(g_pCurrentChessboard.load()->m_nMoves, 3) << "Black's answer is played";
}

TEST(PreferQueenPromotion, AQueenTakesTheFrontFromAnUnderPromotion) {
  using TCandidate = TChessboard::TDefenceCandidate;
  const auto candidate = [](const char* move, uint8_t follows) { return TCandidate{{MakeMove(move), move}, follows}; };
  struct TCase {
    std::vector<TCandidate> list;
    const char* front;
  };
  const TCase cases[] = {
      {{candidate("b2b1n", 0), candidate("c7c6", 0), candidate("b2b1q", 0)}, "b2b1q"},
      {{candidate("b2b1r", 0), candidate("b2b1q", 1)}, "b2b1r"},  // the queen follows the threat, the rook not
      {{candidate("b2b1r", 1), candidate("b2b1q", 0)}, "b2b1q"},
      {{candidate("b2b1q", 0), candidate("b2b1n", 0)}, "b2b1q"},
      {{candidate("b2b1n", 0)}, "b2b1n"},
  };
  for (TCase test : cases) EXPECT_STREQ(PreferQueenPromotion(test.list).m_Move.m_Text.c_str(), test.front);
}

TEST(PreferMostSearchedDefence, TheDefenceSearchedLongestTakesTheFront) {
  using TCandidate = TChessboard::TDefenceCandidate;
  const auto candidate = [](const char* move, uint8_t follows) { return TCandidate{{MakeMove(move), move}, follows}; };
  struct TCase {
    std::vector<TCandidate> list;
    std::vector<std::pair<const char*, int64_t>> effort;
    std::vector<const char*> order;
  };
  const TCase cases[] = {
      // the most searched goes to the front; the entries change places
      {{candidate("a7a6", 0), candidate("b7b6", 0), candidate("c7c6", 0)},
       {{"a7a6", 10}, {"b7b6", 30}, {"c7c6", 20}},
       {"b7b6", "a7a6", "c7c6"}},
      {{candidate("a7a6", 0), candidate("b7b6", 0), candidate("c7c6", 0)},
       {{"c7c6", 5}},
       {"c7c6", "b7b6", "a7a6"}},
      // equal work keeps the first of them
      {{candidate("a7a6", 0), candidate("b7b6", 0), candidate("c7c6", 0)},
       {{"b7b6", 30}, {"c7c6", 30}},
       {"b7b6", "a7a6", "c7c6"}},
      // a move that follows the threat is not weighed
      {{candidate("a7a6", 0), candidate("b7b6", 1)}, {{"a7a6", 1}, {"b7b6", 99}}, {"a7a6", "b7b6"}},
      // no work known: the order stays
      {{candidate("a7a6", 0), candidate("b7b6", 0)}, {{"h7h6", 50}}, {"a7a6", "b7b6"}},
      // the promotion kind tells the moves apart
      {{candidate("b2b1q", 0), candidate("b2b1n", 0)}, {{"b2b1q", 4}, {"b2b1n", 8}}, {"b2b1n", "b2b1q"}},
  };
  for (TCase test : cases) {
    std::map<uint32_t, int64_t> effort;
    for (const auto& [move, positions] : test.effort) effort[DefenceKey(MakeMove(move))] = positions;
    EXPECT_STREQ(PreferMostSearchedDefence(test.list, effort).m_Move.m_Text.c_str(), test.order.front());
    std::vector<std::string> order;
    for (const TCandidate& entry : test.list) order.push_back(entry.m_Move.m_Text);
    EXPECT_EQ(order, std::vector<std::string>(test.order.begin(), test.order.end()));
  }
}

}  // namespace
