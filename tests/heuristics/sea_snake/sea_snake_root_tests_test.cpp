#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "support/positions.h"

// The sea-snake root tests: their gates, what they leave untouched, and the
// white moves that leave Black a single good reply.

namespace {

// A bishop that can swing and a king walk to make: the gates of the analysis
// let it through once the plies suffice.
constexpr const char* BISHOP_ENDING = "k7/p7/P7/8/8/8/5b2/4K3 w - -";

struct TRootTestCase {
  uint16_t plies;
  bool bruteForce;
  const char* why;
};

}  // namespace

TEST(SeaSnakeRootTests, GatedOrNotTheTestsLeaveThePositionWordAndMovesAsTheyWere) {
  const TRootTestCase cases[] = {
      {14, false, "14 plies left: both tests false at once"},
      {17, true, "a brute-force run"},
      {17, false, "every move tried, none leads to a pendulum"},
  };
  for (const TRootTestCase& c : cases) {
    TOwnedChessboard position = FENPosition(BISHOP_ENDING, c.plies);
    TProblem problem;
    problem.m_bBruteForceRun = c.bruteForce;
    position->m_pProblem = &problem;
    position->m_SpecialHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    position->m_HeurParams = position->ComputeHeurParams();
    const TMove stored = MakeMove("e1d1");
    problem.m_setSeaSnakeMoves.insert(stored);
    const TChessboard before = PlainCopyOf(*position);

    TMove moves[SIDE_MOVE_LIST_SIZE];
    const uint8_t count = GenerateWhiteMoveList(*position, moves);
    EXPECT_FALSE(position->FindSeaSnakeAfterRootMove(moves, count)) << c.why;
    EXPECT_FALSE(position->FindSeaSnakeAfterTwoMoves()) << c.why;
    EXPECT_TRUE(HasSameRecord(*position, before)) << c.why << ": the word is restored too";
    ASSERT_EQ(problem.m_setSeaSnakeMoves.size(), 1u) << c.why;
    EXPECT_TRUE(problem.m_setSeaSnakeMoves.begin()->IsSameMove(stored)) << c.why;
    EXPECT_TRUE(problem.m_setSeaSnakeSecondMoves.empty()) << c.why;
    EXPECT_EQ(position->m_pSearchData->m_SeaSnakeRecord.m_nPendulumSquare, NO_SQUARE) << c.why;
  }
}

TEST(SeaSnakeRootTests, WhiteMovesLeavingBlackASingleGoodReply) {
  // Kf7 leaves the black king only h7, Kg6 only g8; every other king move
  // leaves it more.
  TOwnedChessboard position = FENPosition("7k/8/5K2/8/8/8/8/8 w - -", 5);
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = position->ListWhiteMovesForcingSingleReply(moves);
  const std::vector<std::string> texts = MoveTexts(moves, count);
  EXPECT_EQ(std::set<std::string>(texts.begin(), texts.end()), (std::set<std::string>{"f6f7", "f6g6"}));
}
