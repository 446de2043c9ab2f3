#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/search_data.h"
#include "search/threads/pass_problem_support.h"
#include "problems/problem.h"
#include "search/solve_support.h"
#include "support/positions.h"

// A sea-snake position solved end to end: the analysis recognises it, the
// selection switches the heuristic on, and the keys the heuristic passes and
// the final pass give are exactly those of the plain exact search.

namespace {

// The bishop h7 can only swing to g8 and back (its own pawns f7 and g6,
// held by the white pawns f6 and g5, wall it in); the knight d4 is tied to
// c2 and b3, where a white knight would mate the king a1 that the rook b2
// and the bishop c1 hold; the white king walks up to the pendulum.
constexpr const char* SEA_SNAKE = "4K3/5p1b/5Pp1/6P1/3n4/4N3/pR6/k1B5 w - -";
constexpr int SEA_SNAKE_MOVES = 8;

// Every first move that mates within eight moves, by the final pass alone
// without special heuristics.
const std::set<std::string> SEA_SNAKE_KEYS = {"b2b4", "b2b6", "b2b7", "b2b8", "e3c2", "e3c4", "e3d1", "e3d5",
                                              "e3f1", "e3g2", "e3g4", "e8d7", "e8d8", "e8e7", "e8f7", "e8f8"};

TEST(SeaSnakeEndToEnd, TheAnalysisFindsThePendulumAndTheKingsApproach) {
  TOwnedChessboard position = FENPosition(SEA_SNAKE, 2 * SEA_SNAKE_MOVES - 1);
  TProblem problem;
  position->m_pProblem = &problem;
  const TChessboard before = PlainCopyOf(*position);
  TSeaSnakeRecord record;
  TSeaSnakePattern pattern{};
  std::vector<TSeaSnakeRouteStep> route;
  const TSeaSnakeRecord found = position->AnalyseSeaSnake(record, pattern, route);
  EXPECT_EQ(found.m_nPendulumSquare, SquareOf("h7"));
  EXPECT_EQ(found.m_nPendulumOtherSquare, SquareOf("g8"));
  EXPECT_EQ(found.m_nPendulumFigure, BLACK_BISHOP);
  EXPECT_EQ(found.m_nApproachSquare, SquareOf("f7"));
  EXPECT_TRUE(HasSameRecord(*position, before));
}

TEST(SeaSnakeEndToEnd, KeysAreExactlyThoseOfThePlainSearchByEveryRoute) {
  TSearchProblem plain(SEA_SNAKE, 2 * SEA_SNAKE_MOVES - 1);
  ASSERT_EQ(SolveKeys(plain, true), SEA_SNAKE_KEYS) << "the final pass alone, no special heuristics";

  TPassProblem single(SEA_SNAKE, 2 * SEA_SNAKE_MOVES - 1, 1);
  EXPECT_EQ(single.SolveAllKeys(), SEA_SNAKE_KEYS) << "one pass thread";
  EXPECT_NE(single.Problem().m_sInitialHeuristics.find("SH_SEASNAKE"), std::string::npos)
      << "chosen: " << single.Problem().m_sInitialHeuristics;

  for (int threads : {2, 4}) EXPECT_EQ(SolveKeysWithThreads(SEA_SNAKE, SEA_SNAKE_MOVES, threads), SEA_SNAKE_KEYS) << threads;
}

}  // namespace
