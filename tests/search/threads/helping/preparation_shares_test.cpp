// The root preparation's tests shared with its helpers: the first moves'
// sub-searches and the officers' escape test.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "board/record/search_data.h"
#include "platform/scoped_value.h"
#include "platform/thread.h"
#include "search/threads/helping/preparation_shares.h"
#include "search/threads/helping/run_helpers.h"
#include "search/threads/pass_problem_support.h"
#include "search/threads/worker_ids.h"
#include "support/positions.h"

namespace {

// A #5 with 54 first moves, each sub-search short: one after another they
// were half of its run on 32 threads.
constexpr const char* MANY_FIRST_MOVES = "5nq1/2N2PPp/6bP/5Pk1/Qp4N1/1K1prBP1/2pRP1R1/2B5 w - - 0 1";
constexpr uint16_t PLIES = 9;
// A #6 (mt-0374): after White's pass some of Black's officer moves escape
// White's short mate search (only once every white move failed) and some
// are mated.
constexpr const char* OFFICERS_ESCAPE = "4r1n1/3r1N1p/1p5b/3p1R2/PB1P2kN/1P4P1/K2R1pPP/8 w - - 0 1";
constexpr uint16_t OFFICERS_ESCAPE_PLIES = 11;
constexpr bool RETRY = true;

// What the scoring reads of a record.
std::string Described(const TCandidateMoveAnalysis& rec, int16_t result) {
  return MoveText(rec.m_move) + " " + std::to_string(result) + " legal " + std::to_string(rec.m_nLegalReplies) +
         " pawns " + std::to_string(rec.m_nEscapingPawnMoves) + " edge " + std::to_string(rec.m_nKingMovesToEdge) +
         " recaptures " + std::to_string(rec.m_nRecapturesAwayFromKing) + " promotions " +
         std::to_string(rec.m_nEscapingPromotions) + " flags " + std::to_string(rec.m_bCheck) +
         std::to_string(rec.m_bDiscoveredCheck) + std::to_string(rec.m_bWhiteFigureInDanger) +
         std::to_string(rec.m_bMateKnownInRegister) + std::to_string(rec.m_bPawnZugzwang);
}

std::vector<std::string> SubSearchAlone() {
  TPassProblem problem(MANY_FIRST_MOVES, PLIES, 1);
  TMultithreadedRootChessboard& root = problem.Root();
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = root.GenerateRootMoves(moves);
  std::vector<std::string> found;
  for (uint8_t i = 0; i < count; ++i) {
    TCandidateMoveAnalysis rec(moves[i]);
    const int16_t result = root.SubSearchCandidateMove<0, 2>(rec, RETRY, false, false);
    found.push_back(Described(rec, result));
  }
  return found;
}

struct TShared {
  std::vector<std::string> found;
  uint64_t helps = 0;
};

// The preparation as the pass driver opens it: its thread's part, its
// helpers started, and one of them waiting for work.
class TOpenPreparation {
 public:
  TOpenPreparation(TMultithreadedRootChessboard& root, int threads)
      : m_Spread(root.m_pSearchData->m_nPreparationThreads, uint8_t(threads)),
        m_Preparing(root.m_pSearchData->m_nRootPreparationNesting),
        m_Analysing(root.m_pSearchData->m_nNodeAnalysisNesting),
        m_Helpers(root, threads) {
    CallFirstMoveHelpers(root);
    for (int waited = 0; !IsPreparationShareWanted(root) && waited < 5000; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

 private:
  const TScopedValue<uint8_t, uint8_t> m_Spread;
  const TScopedIncrement<uint8_t> m_Preparing;
  const TScopedIncrement<uint8_t> m_Analysing;
  const TPreparationHelpers m_Helpers;
};

// The preparation's own part on a thread of the lowest priority: the helper
// its node wakes runs first, on one core too, before that thread has taken
// every move.
void SubSearchBehindTheHelpers(TChessboard& root, std::vector<TFirstMoveSubSearch>& searches) {
  const std::unique_ptr<TThread> thread =
      TThread::Start([&] { SubSearchFirstMovesShared(root, searches, RETRY); },
                     SearchThreadStackBytes(root.m_nRootMoves), TThread::TStart::Suspended);
  ASSERT_NE(thread, nullptr);
  thread->SetPriority(THREAD_PRIORITY_IDLE);
  thread->Resume();
  thread->Join();
}

// As the pass driver's preparation shares them.
TShared SubSearchShared(int threads) {
  TPassProblem problem(MANY_FIRST_MOVES, PLIES, threads);
  TMultithreadedRootChessboard& root = problem.Root();
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = root.GenerateRootMoves(moves);
  std::vector<TFirstMoveSubSearch> searches(moves, moves + count);
  {
    const TOpenPreparation preparation(root, threads);
    EXPECT_TRUE(IsPreparationShareWanted(root));
    SubSearchBehindTheHelpers(root, searches);
  }
  TShared shared;
  for (const TFirstMoveSubSearch& search : searches) {
    EXPECT_TRUE(search.m_bSearched) << MoveText(search.m_Rec.m_move);
    shared.found.push_back(Described(search.m_Rec, search.m_nResult));
  }
  shared.helps = root.m_HelpedNodes.HelpsGiven();
  return shared;
}

// Every record comes back to the move's place in the list, as the root's
// thread finds it alone, and the helpers took part. The root's part runs
// behind the helpers, so that one wakes in time on one core too; runs
// follow each other until a helper took part, which on one core that other
// programs keep busy takes dozens of them (each a few milliseconds).
TEST(PreparationShares, RecordEachFirstMoveSubSearchAsOneThreadFindsIt) {
  constexpr int RUNS = 200;
  const std::vector<std::string> alone = SubSearchAlone();
  ASSERT_EQ(alone.size(), 54u);
  for (const int threads : {2, 8}) {
    uint64_t helps = 0;
    for (int run = 0; run < RUNS && helps == 0; ++run) {
      const TShared shared = SubSearchShared(threads);
      EXPECT_EQ(shared.found, alone) << threads;
      helps = shared.helps;
    }
    EXPECT_GT(helps, 0u) << threads;
  }
}

// Without helpers (one thread, or outside a preparation) nothing is shared.
TEST(PreparationShares, AreWantedOnlyWhileAPreparationHelperWaits) {
  TPassProblem problem(MANY_FIRST_MOVES, PLIES, 1);
  TMultithreadedRootChessboard& root = problem.Root();
  CallFirstMoveHelpers(root);
  EXPECT_FALSE(IsPreparationShareWanted(root));
  const TPreparationHelpers helpers(root, 1);
  CallFirstMoveHelpers(root);
  EXPECT_FALSE(IsPreparationShareWanted(root));
}

// After White's pass (the selection asks it so of a White to move), the
// escape test answers on the helpers as the one thread does: where the
// first officer moves escape, where only later ones do, and where none
// does.
TEST(PreparationShares, TestTheOfficersEscapesAsOneThreadDoes) {
  struct TEscapeCase {
    const char* name;
    const char* fen;
    uint16_t plies;
    bool escape;
  };
  const TEscapeCase cases[] = {
      {"mt-0374", OFFICERS_ESCAPE, OFFICERS_ESCAPE_PLIES, true},
      {"mt-0540", "1n4r1/b1nPB3/p6R/p2P1p1P/P2k1PP1/1BN3p1/2PK2Pp/8 w - - 0 1", 11, true},
      {"the knight cannot stop Qd8#", "7k/6pp/K7/8/8/8/8/n2Q4 w - - 0 1", 5, false},
  };
  for (const TEscapeCase& c : cases) {
    TPassProblem alone(c.fen, c.plies, 1);
    EXPECT_EQ(alone.Root().PlayWhitePassOnNextPly().HasBlackOfficerEscapingQuickMate() != 0, c.escape) << c.name;
    TPassProblem problem(c.fen, c.plies, 8);
    TMultithreadedRootChessboard& root = problem.Root();
    const TOpenPreparation preparation(root, 8);
    TChessboard& afterPass = root.PlayWhitePassOnNextPly();
    const std::vector<TMove> moves = afterPass.ListLegalBlackOfficerMoves();
    ASSERT_GE(moves.size(), 2u) << c.name;
    const std::optional<bool> escape = TestOfficerEscapesShared(afterPass, moves);
    ASSERT_TRUE(escape.has_value()) << c.name;
    EXPECT_EQ(*escape, c.escape) << c.name;
  }
}

// The escape test often comes before any node called the helpers: it calls
// them itself and answers on them, as the one thread does. Where no helper
// can come (the nodes open, no helpers started for them) it leaves the test
// to threads of its own.
TEST(PreparationShares, TestTheOfficersEscapesOnHelpersItCallsAndNoneWhereNoneCome) {
  TPassProblem problem(OFFICERS_ESCAPE, OFFICERS_ESCAPE_PLIES, 8);
  TMultithreadedRootChessboard& root = problem.Root();
  TSearchData& data = *root.m_pSearchData;
  const TScopedValue spread(data.m_nPreparationThreads, uint8_t(8));
  const TScopedIncrement<uint8_t> preparing(data.m_nRootPreparationNesting);
  const TScopedIncrement<uint8_t> analysing(data.m_nNodeAnalysisNesting);
  {
    const THelpScope nodesWithoutHelpers(root, 8);
    ASSERT_TRUE(nodesWithoutHelpers.IsOpen());
    TChessboard& afterPass = root.PlayWhitePassOnNextPly();
    EXPECT_FALSE(TestOfficerEscapesShared(afterPass, afterPass.ListLegalBlackOfficerMoves()).has_value());
  }
  const TPreparationHelpers onCall(root, 8);
  ASSERT_TRUE(root.m_HelpedNodes.AreHelpersOnCall());
  TChessboard& afterPass = root.PlayWhitePassOnNextPly();
  const std::optional<bool> escape = TestOfficerEscapesShared(afterPass, afterPass.ListLegalBlackOfficerMoves());
  EXPECT_FALSE(root.m_HelpedNodes.AreHelpersOnCall()) << "called";
  ASSERT_TRUE(escape.has_value());
  EXPECT_TRUE(*escape);
}

// The seven-ply shortcut search after each of Black's officer moves, its
// white moves shared: the verdict and the record in the register are the
// one thread's, where the move escapes (every white move fails) and where
// it is mated, and the helpers took part in a few runs.
TEST(PreparationShares, SearchTheShortcutAfterEachOfficerMoveAsOneThreadDoes) {
  const auto verdicts = [&](int threads, uint64_t* helps) {
    TPassProblem problem(OFFICERS_ESCAPE, OFFICERS_ESCAPE_PLIES, threads);
    TMultithreadedRootChessboard& root = problem.Root();
    std::vector<std::string> found;
    std::optional<TOpenPreparation> preparation;
    if (threads > 1) preparation.emplace(root, threads);
    TChessboard& afterPass = root.PlayWhitePassOnNextPly();
    for (TMove move : afterPass.ListLegalBlackOfficerMoves()) {
      TChessboard& moved = afterPass.CopyToNextPly();
      if (moved.MakeBlackMove(move, false) != MM_MADE) continue;
      // Each search starts once a helper waits again.
      for (int waited = 0; threads > 1 && !root.m_HelpedNodes.IsWanted() && waited < 5000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const std::optional<bool> mate =
          threads > 1 ? FindShortcutMateShared(moved) : std::optional(moved.FindMateWithShortcutBelow7Plies());
      EXPECT_TRUE(mate.has_value()) << MoveText(move);
      found.push_back(MoveText(move) + (mate.value_or(false) ? " mate " : " none ") +
                      std::to_string(moved.LookupInTempRegister(7, 7)));
    }
    if (helps) *helps = root.m_HelpedNodes.HelpsGiven();
    return found;
  };
  const std::vector<std::string> alone = verdicts(1, nullptr);
  ASSERT_GE(alone.size(), 2u);
  EXPECT_TRUE(std::ranges::any_of(alone, [](const std::string& v) { return v.find(" none ") != std::string::npos; }));
  EXPECT_TRUE(std::ranges::any_of(alone, [](const std::string& v) { return v.find(" mate ") != std::string::npos; }));
  uint64_t helps = 0;
  for (int run = 0; run < 5 && helps == 0; ++run) EXPECT_EQ(verdicts(8, &helps), alone);
  EXPECT_GT(helps, 0u);
}

}  // namespace
