/*
 * Runs AnalyseSeaSnake on four setups it must turn down, and checks that the returned record and
 * the caller's own both end without a pendulum square.
 */
#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "support/positions.h"

// The sea-snake analysis as a whole: its gates, and the position untouched.

TEST(SeaSnakeAnalysis, GatesGiveARecordWithoutPendulum) {
  struct Case {
    const char* fen;
    // Only the first case goes below 15; the others use 17, so the ply gate cannot be what stops
    // them.
    uint16_t plies;
    // The last case repeats the first one's board with 17 plies, leaving this flag to decide.
    bool bruteForce;
    const char* why;
  } cases[] = {
      {"k7/p7/P7/8/8/8/5b2/4K3 w - -", 13, false, "fewer than 15 plies"},
      {"k7/p7/P7/8/8/8/8/4K2q w - -", 17, false, "the white king in check"},
      {"k7/8/8/8/8/8/r6Q/4K3 w - -", 17, false, "only queens and rooks"},
      {"k7/p7/P7/8/8/8/5b2/4K3 w - -", 17, true, "a brute-force run"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, c.plies);
    TProblem problem;
    problem.m_bBruteForceRun = c.bruteForce;
    position->m_pProblem = &problem;
    // Copied after the problem is attached, so that assignment does not count as a change.
    const TChessboard before = PlainCopyOf(*position);
    TSeaSnakeRecord record{};
    // Leftover values make a reset visible: square 12 must become NO_SQUARE, while this 7 must
    // survive.
    record.m_BishopRegion.m_aSquares[0] = 7;
    record.m_nPendulumSquare = 12;
    TSeaSnakePattern pattern{};
    std::vector<TSeaSnakeRouteStep> route;
    const TSeaSnakeRecord result = position->AnalyseSeaSnake(record, pattern, route);
    EXPECT_EQ(result.m_nPendulumSquare, NO_SQUARE) << c.why;
    EXPECT_EQ(record.m_nPendulumSquare, NO_SQUARE) << c.why;
    EXPECT_EQ(record.m_BishopRegion.m_nCount, 0) << c.why;
    EXPECT_EQ(record.m_BishopRegion.m_aSquares[0], 7) << c.why << ": the region's squares are left alone";
    EXPECT_TRUE(HasSameRecord(*position, before)) << c.why;
  }
}
