#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/solve_support.h"
#include "search/threads/pass_problem_support.h"
#include "support/positions.h"

// Sea-snake positions solved end to end: the analysis recognises them, the
// selection switches the heuristic on, and the keys the heuristic passes and
// the final pass give are exactly those of the plain exact search.

namespace {

struct TSeaSnakeCase {
  const char* name;
  const char* fen;
  int moves;
  // The pendulum as the analysis records it: the square the figure stands
  // on, its other square, and the white king's approach square.
  const char* pendulum;
  const char* otherSquare;
  const char* approach;
  // Every first move that mates within the moves, by the final pass alone
  // without special heuristics.
  std::set<std::string> keys;
};

// In every case a black bishop can only swing between h7 and g8: its own
// pawns f7 and g6, held by the white pawn f6 and by the white figure on g5,
// wall it in.
const TSeaSnakeCase SEA_SNAKES[] = {
    // The first two: the black knight is tied to c2, where the white knight
    // would mate the king a1 that the rook b2 and the bishop c1 hold; the
    // white king walks up to the pendulum.
    // The rook and the knight have moves to spare, and the king comes by
    // many ways.
    {"SpareWhiteMoves",
     "4K3/5p1b/5Pp1/6P1/3n4/4N3/pR6/k1B5 w - -",
     8,
     "h7",
     "g8",
     "f7",
     {"b2b4", "b2b6", "b2b7", "b2b8", "e3c2", "e3c4", "e3d1", "e3d5", "e3f1", "e3g2", "e3g4", "e8d7", "e8d8",
      "e8e7", "e8f7", "e8f8"}},
    // The pawns b3 and b4 box the rook in, the bishop and the knight hold
    // their squares and the black knight e1 reaches no square a white piece
    // needs: only the king's walk mates, by the swings of the pendulum.
    {"OnlyTheKingWalks",
     "4K3/5p1b/5Pp1/6P1/1p6/1P2N3/pR6/k1B1n3 w - -",
     8,
     "h7",
     "g8",
     "f7",
     {"e8d7", "e8d8", "e8e7", "e8f7", "e8f8"}},
    // Both sides in zugzwang: once the bishop stands on h7 with the white
    // king on f8, Nxf7 mates, but White to move has no waiting move. The
    // king loses the tempo round the triangle f8, e8, e7, either way round;
    // the shortest mate is in 6 (asked in 8: the analysis wants 15 plies or
    // more). The black knight a8 can only jump to b6, where the pawn a5
    // takes it. The kings stand two squares apart, so the analysis looks
    // for the pendulum with the white king stepped aside.
    {"KingLosesTheTempoRoundATriangle",
     "n4Kbk/2p2p2/p1P2Pp1/P5N1/8/8/8/8 w - -",
     8,
     "g8",
     "h7",
     "f8",
     {"f8e7", "f8e8"}},
};

class SeaSnakeEndToEnd : public ::testing::TestWithParam<TSeaSnakeCase> {};

TEST_P(SeaSnakeEndToEnd, TheAnalysisFindsThePendulumAndTheKingsApproach) {
  const TSeaSnakeCase& c = GetParam();
  TOwnedChessboard position = FENPosition(c.fen, 2 * c.moves - 1);
  TProblem problem;
  position->m_pProblem = &problem;
  const TChessboard before = PlainCopyOf(*position);
  TSeaSnakeRecord record;
  TSeaSnakePattern pattern{};
  std::vector<TSeaSnakeRouteStep> route;
  const TSeaSnakeRecord found = position->AnalyseSeaSnake(record, pattern, route);
  EXPECT_EQ(found.m_nPendulumSquare, SquareOf(c.pendulum));
  EXPECT_EQ(found.m_nPendulumOtherSquare, SquareOf(c.otherSquare));
  EXPECT_EQ(found.m_nPendulumFigure, BLACK_BISHOP);
  EXPECT_EQ(found.m_nApproachSquare, SquareOf(c.approach));
  EXPECT_TRUE(HasSameRecord(*position, before));
}

TEST_P(SeaSnakeEndToEnd, KeysAreExactlyThoseOfThePlainSearchByEveryRoute) {
  const TSeaSnakeCase& c = GetParam();
  TSearchProblem plain(c.fen, 2 * c.moves - 1);
  ASSERT_EQ(SolveKeys(plain, true), c.keys) << "the final pass alone, no special heuristics";

  TPassProblem single(c.fen, 2 * c.moves - 1, 1);
  EXPECT_EQ(single.SolveAllKeys(), c.keys) << "one pass thread";
  EXPECT_NE(single.Problem().m_sInitialHeuristics.find("SH_SEASNAKE"), std::string::npos)
      << "chosen: " << single.Problem().m_sInitialHeuristics;

  for (int threads : {2, 4}) EXPECT_EQ(SolveKeysWithThreads(c.fen, c.moves, threads), c.keys) << threads;
}

INSTANTIATE_TEST_SUITE_P(Positions, SeaSnakeEndToEnd, ::testing::ValuesIn(SEA_SNAKES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
