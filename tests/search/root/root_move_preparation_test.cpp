#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "engine/run_state.h"
#include "problems/problem.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

// The preparation of the first moves: draws by bare material, the cheap
// order that keeps every move, the interference mark, and the heuristics
// prompt that may stop the problem.

namespace {

struct TPrepared {
  std::vector<TMove> moves;
  uint8_t keys = 0;
  int prompts = 0;
  uint8_t promptedCount = 0;
};

// The prompt is switched on so that its callback shows whether the moves
// were analysed; it answers with answer.
class RootMovePreparation : public ::testing::Test {
 protected:
  void SetUp() override {
    m_nPrompt = g_bPromptHeuristics.exchange(1);
    m_nLevels = g_shLichessLevels.exchange(-1);
  }
  void TearDown() override {
    g_bPromptHeuristics = m_nPrompt;
    g_shLichessLevels = m_nLevels;
    g_bPromptHeuristicsBeforeStart = 0;
  }

  static TPrepared Prepare(TSearchProblem& problem, int answer = 1) {
    TPrepared prepared;
    problem.Problem().m_pfnPrepareRoot = [&](TProblem&, TChessboard&, uint8_t count, const TMove*) {
      ++prepared.prompts;
      prepared.promptedCount = count;
      return answer;
    };
    TChessboard& root = problem.Root();
    TMove moves[256];
    const uint8_t count = root.GenerateRootMoves(moves);
    const uint8_t kept = root.PrepareRootMoveList(count, moves, prepared.keys);
    prepared.moves.assign(moves, moves + kept);
    problem.Problem().m_pfnPrepareRoot = nullptr;
    return prepared;
  }

  static std::set<std::string> Texts(const std::vector<TMove>& moves) {
    std::set<std::string> texts;
    for (const TMove& move : moves) texts.insert(MoveText(move));
    return texts;
  }

  static std::set<std::string> LegalTexts(TSearchProblem& problem) {
    TMove moves[256];
    const uint8_t count = problem.Root().GenerateRootMoves(moves);
    return Texts(std::vector<TMove>(moves, moves + count));
  }

 private:
  uint8_t m_nPrompt = 0;
  int16_t m_nLevels = -1;
};

TEST_F(RootMovePreparation, BareMaterialWithoutMatingForceGivesNoMoves) {
  for (const char* fen : {"k7/8/8/8/8/3B4/8/4K3 w - - 0 1", "k7/8/8/8/8/3B4/2B5/4K3 w - - 0 1"}) {
    TSearchProblem problem(fen, 7, 1);
    const TPrepared prepared = Prepare(problem);
    EXPECT_TRUE(prepared.moves.empty()) << fen;
    EXPECT_EQ(prepared.prompts, 0) << fen;
  }
  // Bishops of both colours can mate: the list is prepared.
  TSearchProblem problem("k7/8/8/8/8/3B4/3B4/4K3 w - - 0 1", 7, 1);
  const TPrepared prepared = Prepare(problem);
  EXPECT_EQ(prepared.prompts, 1);
  EXPECT_EQ(Texts(prepared.moves), LegalTexts(problem));
}

// Below 13 plies the list is in cheap order: ascending scores (the marked
// interference moves aside), every first move kept, no key claimed.
TEST_F(RootMovePreparation, ShortProblemsKeepEveryMoveInCheapOrder) {
  TSearchProblem problem("6k1/5ppp/8/8/8/8/5PPP/R2Q2K1 w - - 0 1", 11, 1);
  const TPrepared prepared = Prepare(problem);
  EXPECT_EQ(prepared.keys, 0);
  EXPECT_EQ(Texts(prepared.moves), LegalTexts(problem));
  EXPECT_EQ(prepared.promptedCount, prepared.moves.size());
  std::vector<int> scores;
  for (const TMove& move : prepared.moves)
    if (!(move.m_Promotion & PROMOTION_MARK_INTERFERENCE)) scores.push_back(uint8_t(move.m_Priority));
  EXPECT_TRUE(std::is_sorted(scores.begin(), scores.end()));
  // Back-rank mates leave no defence: they lead, marked as quick.
  ASSERT_FALSE(prepared.moves.empty());
  EXPECT_TRUE(prepared.moves[0].m_Promotion & PROMOTION_MARK_ROOT);
}

// From 13 plies so few men get the full node analysis, which may drop moves:
// the passes still see every first move, and no key is claimed unproved.
TEST_F(RootMovePreparation, FullOrderKeepsEveryMove) {
  TSearchProblem problem("8/8/8/4k3/8/8/8/K5QR w - - 0 1", 13, 1);
  const TPrepared prepared = Prepare(problem);
  EXPECT_EQ(prepared.keys, 0);
  EXPECT_EQ(prepared.moves.size(), LegalTexts(problem).size());
  EXPECT_EQ(Texts(prepared.moves), LegalTexts(problem));
}

// Rd8+ leaves only the two captures, by the rook along the rank and the
// bishop along the diagonal, whose lines cross on d8: scored as one defence,
// marked, first. (The knight and pawn keep White's mating chances, so that
// neither capture ends the line at once.)
TEST_F(RootMovePreparation, InterferenceMoveIsScoredOneAndLeads) {
  TSearchProblem problem("r6k/6pp/1b6/8/8/8/1NP5/1K1R4 w - - 0 1", 7, 1);
  const TPrepared prepared = Prepare(problem);
  ASSERT_FALSE(prepared.moves.empty());
  const TMove& first = prepared.moves[0];
  EXPECT_EQ(MoveText(first), MoveText(MakeMove("d1d8")));
  EXPECT_TRUE(first.m_Promotion & PROMOTION_MARK_INTERFERENCE);
  EXPECT_EQ(first.m_Priority, 1);
  EXPECT_EQ(Texts(prepared.moves), LegalTexts(problem));
}

// The depths that the sub-searches of the first moves publish bound the
// quicker-mate probes below those sub-searches only: the passes that follow
// the preparation find no bound left, also when the prompt stops the problem.
TEST_F(RootMovePreparation, LeavesNoSubSearchBoundToThePasses) {
  for (const int answer : {1, 0}) {
    TSearchProblem problem("6k1/5ppp/8/8/8/8/5PPP/R2Q2K1 w - - 0 1", 11, 1);
    Prepare(problem, answer);
    EXPECT_EQ(problem.Root().m_pSearchData->m_shSubSearchPlyBound, -1) << "prompt answer " << answer;
  }
}

TEST_F(RootMovePreparation, PromptAnswerOtherThanOneStopsTheProblem) {
  TSearchProblem problem("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 7, 1);
  const TPrepared prepared = Prepare(problem, 0);
  EXPECT_EQ(prepared.prompts, 1);
  EXPECT_TRUE(prepared.moves.empty());
  EXPECT_EQ(problem.Problem().m_bStopRequested.load(), 1);
  EXPECT_EQ(problem.Problem().GetSolvingState().m_nState, SOLVING_STOP);
}

// The preparation leaves the progress to its callers, which count the
// passes after the heuristics are confirmed.
TEST_F(RootMovePreparation, LeavesTheProgressToItsCallers) {
  for (const uint8_t bAux : {uint8_t(1), uint8_t(0)}) {
    TSearchProblem problem("6k1/5ppp/8/8/8/8/5PPP/R2Q2K1 w - - 0 1", 11, 1);
    problem.Problem().m_bAuxMateSearch = bAux;
    problem.Problem().m_nProgressTotal = 99;
    Prepare(problem);
    EXPECT_EQ(problem.Problem().m_nProgressTotal, 99u) << int(bAux);
  }
}

// The global-register test takes its deepening form only inside an
// iterative-deepening probe that adds moves.
TEST(GlobalRegisterTestVariant, FollowsTheDeepeningState) {
  struct TCase {
    uint8_t nesting;
    int16_t extra;
    TRegisterTestVariant variant;
  };
  for (const TCase c : {TCase{0, 0, TRegisterTestVariant::Search}, TCase{1, 0, TRegisterTestVariant::Search},
                        TCase{0, 2, TRegisterTestVariant::Search}, TCase{1, 2, TRegisterTestVariant::Deepening}}) {
    TSearchProblem problem("6k1/5ppp/8/8/8/8/5PPP/R2Q2K1 w - - 0 1", 11, 1);
    TSearchData& data = *problem.Root().m_pSearchData;
    data.m_nProbeNesting = c.nesting;
    data.m_shProbeExtraMoves = c.extra;
    EXPECT_EQ(problem.Root().GlobalRegisterTestVariant(), c.variant) << int(c.nesting) << ' ' << c.extra;
  }
}

// The interference square: three black line figures, or two on different
// lines through the target; never a target holding a black figure.
TEST(InterferenceSquare, CrossingBlackLines) {
  struct TCase {
    const char* fen;
    const char* move;
    bool expected;
  };
  const TCase cases[] = {
      {"r6k/8/1b6/8/8/8/8/1K1R4 w - - 0 1", "d1d8", true},    // rook on the rank, bishop on the diagonal
      {"r3r2k/8/8/8/8/8/8/1K1R4 w - - 0 1", "d1d7", false},   // no black line figure sees d7
      {"r5rk/8/8/8/8/8/8/1K1R4 w - - 0 1", "d1d8", false},    // both rooks on the one rank through d8
      {"r5rk/8/1b6/8/8/8/8/1K1R4 w - - 0 1", "d1d8", true},   // three figures
      {"r2n3k/8/1b6/8/8/8/8/1K1R4 w - - 0 1", "d1d8", false}, // the target holds a black figure
      {"rn5k/8/1b6/8/8/8/8/1K1R4 w - - 0 1", "d1d8", false},  // a knight blocks the rook's line
  };
  for (const TCase& c : cases) {
    const TOwnedChessboard position = FENPosition(c.fen, 7);
    EXPECT_EQ(position->IsInterferenceSquareOfBlackLines(MakeMove(c.move)), c.expected) << c.fen << " " << c.move;
  }
}

}  // namespace
