#include <gtest/gtest.h>

#include <set>

#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

std::vector<std::string> Texts(const TMove* moves, int count) { return MoveTexts(moves, count); }

int8_t RetryOnEdge(TChessboard& position) { return position.RetryWithKingKeptOnTheEdge<NODE_KIND_SOLVING, 0>(); }
bool ProveForEveryBishop(TChessboard& position) {
  return position.IsMateAfterBlackBishopOnEverySquare<NODE_KIND_SOLVING, 0>();
}

// Black's king h8 has just come from g7 and has no flight: the knight holds
// g8, the bishop g7, Black's own pawn h7. Black's bishop is on b1.
constexpr const char* KING_CAUGHT = "8/4N1kp/7B/8/8/8/8/Kb6 b - - 0 1";

class KingEdgeRetryTest : public ::testing::Test {
 protected:
  TChessboard& AfterBlackMove(const char* fen, const char* move) {
    m_pProblem = std::make_unique<TSearchProblem>(fen, 18);
    m_pProblem->Root().m_pSearchData->m_bHeuristicsFallback = 1;
    const TPlayed played = Play(m_pProblem->Root(), move);
    EXPECT_EQ(played.m_nResult, MM_MADE) << move;
    return *played.m_pChild;
  }
  std::unique_ptr<TSearchProblem> m_pProblem;
};

TEST_F(KingEdgeRetryTest, KingStepOntoTheEdgeWithoutFlightsInABishopEndingIsCaught) {
  TChessboard& caught = AfterBlackMove(KING_CAUGHT, "g7h8");
  EXPECT_TRUE(caught.IsBlackKingCaughtOnTheEdge());
  caught.m_pSearchData->m_bHeuristicsFallback = 0;
  EXPECT_FALSE(caught.IsBlackKingCaughtOnTheEdge()) << "only with the heuristic fallback";
}

TEST_F(KingEdgeRetryTest, OtherEndingsAndStepsAlongTheEdgeAreNotCaught) {
  const std::pair<const char*, const char*> cases[] = {
      {"8/4N1kp/7B/8/8/8/8/K1b5 b - - 0 1", "g7h8"},  // black bishop on White's colour
      {"8/4N1kp/7B/8/8/8/8/Kb5R b - - 0 1", "g7h8"},  // a rook on the board
      {"8/4N2k/7B/8/8/8/8/Kb6 b - - 0 1", "h7h8"},    // the king came along the edge
  };
  for (const auto& [fen, move] : cases) EXPECT_FALSE(AfterBlackMove(fen, move).IsBlackKingCaughtOnTheEdge()) << fen;
}

TEST_F(KingEdgeRetryTest, RetryRestoresTheHeuristicsAndReturnsOnlyAMate) {
  TChessboard& caught = AfterBlackMove(KING_CAUGHT, "g7h8");
  TSearchData& data = *caught.m_pSearchData;
  caught.m_nMoves = 1;  // no mate in one
  data.m_bKeepKingStrict = 0;
  const TSpecialHeuristics word = caught.m_SpecialHeuristics;
  EXPECT_EQ(RetryOnEdge(caught), 0);
  EXPECT_EQ(caught.m_SpecialHeuristics, word);
  EXPECT_EQ(data.m_bKeepKingStrict, 0);
  EXPECT_EQ(data.m_nEdgeEntryNesting, 0);
}

// Black's king h8 smothered by its rook and pawns: Nf7 mates unless a bishop
// on a light square takes on f7.
constexpr const char* SMOTHERED = "6rk/6pp/8/4N3/8/8/K7/8 w - - 0 1";

TEST(PassingBishopProofTest, DarkBishopsCannotStopTheMateLightOnesCan) {
  TSearchProblem dark(SMOTHERED, 1);
  dark.Root().m_OneColorPlayMode = 1;
  EXPECT_TRUE(ProveForEveryBishop(dark.Root()));
  EXPECT_EQ(dark.Root().m_LastMove.m_To, 63) << "left as the last placement, h8";
  EXPECT_EQ(dark.Root().m_OneColorPlayMode, 0);

  TSearchProblem light(SMOTHERED, 1);
  TChessboard& root = light.Root();
  root.m_OneColorPlayMode = 2;
  const TMove lastMove = root.m_LastMove;
  EXPECT_FALSE(ProveForEveryBishop(root));
  EXPECT_EQ(root.m_OneColorPlayMode, 2);
  EXPECT_EQ(root.m_LastMove.m_To, lastMove.m_To);
  EXPECT_EQ(root.m_aFigureCounts[FC_BLACK_BISHOPS], 0);
  for (TFigureCode code : root.m_Board) EXPECT_NE(code, BLACK_BISHOP);
}

TEST(KeyFigureListTest, ChecksAfterWhichBlackMustGoBack) {
  // Black's king went g8-h8: Rh1+ leaves only the way back, Ra8+ lets it go to h7.
  TSearchProblem problem("6k1/8/5K2/8/8/8/8/R7 b - - 0 1", 10);
  const TPlayed played = Play(problem.Root(), "g8h8");
  ASSERT_EQ(played.m_nResult, MM_MADE);
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = played.m_pChild->ListCheckingMovesForcingReturn(moves);
  EXPECT_EQ(Texts(moves, count), std::vector<std::string>{"a1h1"});
}

TEST(KeyFigureListTest, CheckWhoseAnswerRepeatsThePositionFourPliesUpIsDropped) {
  // Rh1-a1 Kg8-h8 Ra1-h1+ Kh8-g8 would stand where the search began.
  TSearchProblem problem("6k1/8/5K2/8/8/8/8/7R w - - 0 1", 11);
  const TPlayed rookAway = Play(problem.Root(), "h1a1");
  const TPlayed kingAway = Play(*rookAway.m_pChild, "g8h8");
  ASSERT_EQ(kingAway.m_nResult, MM_MADE);
  TMove moves[MAX_SIDE_MOVES];
  EXPECT_EQ(kingAway.m_pChild->ListCheckingMovesForcingReturn(moves), 0);
}

TEST(KeyFigureListTest, StoredMovesGoInFrontInReverseOrder) {
  TSearchProblem problem("7k/8/5K2/8/8/8/8/R7 w - - 0 1", 3);
  TMove list[8] = {MakeMove("a1a2"), MakeMove("f6g6")};
  const TMove stored[] = {MakeMove("a1a2"), MakeMove("a1b1"), MakeMove("h1h2"), MakeMove("f6e6")};
  const uint8_t count = problem.Root().PrependPlayableStoredMoves(list, 2, stored, 4);
  EXPECT_EQ(Texts(list, count), (std::vector<std::string>{"f6e6", "a1b1", "a1a2", "f6g6"}));
  EXPECT_EQ(problem.Root().PrependPlayableStoredMoves(list, count, stored, 0), count);
}

}  // namespace
