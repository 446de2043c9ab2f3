// The root preparation's first-move sub-searches shared with its helpers.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "board/record/search_data.h"
#include "platform/scoped_value.h"
#include "search/threads/helping/run_helpers.h"
#include "search/threads/helping/shared_first_moves.h"
#include "search/threads/pass_problem_support.h"
#include "support/positions.h"

namespace {

// A #5 with 54 first moves, each sub-search short: one after another they
// were half of its run on 32 threads.
constexpr const char* MANY_FIRST_MOVES = "5nq1/2N2PPp/6bP/5Pk1/Qp4N1/1K1prBP1/2pRP1R1/2B5 w - - 0 1";
constexpr uint16_t PLIES = 9;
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

// As the pass driver's preparation shares them: its helpers started, the
// moves published once one of them waits.
TShared SubSearchShared(int threads) {
  TPassProblem problem(MANY_FIRST_MOVES, PLIES, threads);
  TMultithreadedRootChessboard& root = problem.Root();
  TSearchData& data = *root.m_pSearchData;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = root.GenerateRootMoves(moves);
  std::vector<TFirstMoveSubSearch> searches(moves, moves + count);
  {
    const TScopedValue spread(data.m_nPreparationThreads, uint8_t(threads));
    const TScopedIncrement preparing(data.m_nRootPreparationNesting);
    const TScopedIncrement analysing(data.m_nNodeAnalysisNesting);
    const TPreparationHelpers helpers(root, threads);
    CallFirstMoveHelpers(root);
    for (int waited = 0; !IsFirstMoveSharingWanted(root) && waited < 5000; ++waited)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(IsFirstMoveSharingWanted(root));
    SubSearchFirstMovesShared(root, searches, RETRY);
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
// thread finds it alone, and the helpers took part.
TEST(SharedFirstMoves, RecordEachSubSearchAsOneThreadFindsIt) {
  const std::vector<std::string> alone = SubSearchAlone();
  ASSERT_EQ(alone.size(), 54u);
  for (const int threads : {2, 8}) {
    const TShared shared = SubSearchShared(threads);
    EXPECT_EQ(shared.found, alone) << threads;
    EXPECT_GT(shared.helps, 0u) << threads;
  }
}

// Without helpers (one thread, or outside a preparation) nothing is shared.
TEST(SharedFirstMoves, AreWantedOnlyWhileAPreparationHelperWaits) {
  TPassProblem problem(MANY_FIRST_MOVES, PLIES, 1);
  TMultithreadedRootChessboard& root = problem.Root();
  CallFirstMoveHelpers(root);
  EXPECT_FALSE(IsFirstMoveSharingWanted(root));
  const TPreparationHelpers helpers(root, 1);
  CallFirstMoveHelpers(root);
  EXPECT_FALSE(IsFirstMoveSharingWanted(root));
}

}  // namespace
