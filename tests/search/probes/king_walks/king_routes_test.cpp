/*
 * Runs the white king's route search on nearly empty boards and checks the length it returns
 * together with the squares it writes. Each test starts from a table of marks for the 64 squares;
 * some also change the plies left, the probe nesting, the problem's stop state or the step cache.
 * A length counts the start square, so two steps give 3.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/probes/king_walks/king_step_cache.h"
#include "support/positions.h"

// The king's shortest route over a table of allowed squares.

namespace {

// Starts with every square open and keeps the last route, which Find does not clear, so read only
// the entries below a returned length.
struct TRouteTable {
  int8_t m_aMarks[64];
  TSquare m_aRoute[64]{};
  TRouteTable() { std::fill(std::begin(m_aMarks), std::end(m_aMarks), KING_ROUTE_OPEN); }
  void Set(const char* square, int8_t mark) { m_aMarks[SquareOf(square)] = mark; }
  uint8_t Find(TChessboard& position, const char* from, const char* to, const TKingStepCache* pCache = nullptr) {
    const int a = SquareOf(from), b = SquareOf(to);
    return position.FindKingRoute(FileOf(a), RankOf(a), FileOf(b), RankOf(b), m_aMarks, m_aRoute, 0, pCache,
                                  KING_ROUTE_NONE);
  }
};

}  // namespace

TEST(KingRoute, StartOnTheTargetCountsTheLengthSoFar) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 1);
  TRouteTable table;
  std::fill(std::begin(table.m_aMarks), std::end(table.m_aMarks), KING_ROUTE_BARRED);
  const int d4 = SquareOf("d4");
  // Five squares are already counted, so d4 becomes the sixth and goes to index 5, although its
  // own mark is barred.
  EXPECT_EQ(position->FindKingRoute(3, 3, 3, 3, table.m_aMarks, table.m_aRoute, 5, nullptr, KING_ROUTE_NONE), 6);
  EXPECT_EQ(table.m_aRoute[5], d4);
}

TEST(KingRoute, PliesLeftBoundTheRouteOutsideTheQuickerMateProbe) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 5);
  position->m_nMoves = 4;
  TRouteTable table;
  EXPECT_EQ(table.Find(*position, "a1", "c3"), 3) << "two king steps fit 4 plies";
  // Three white steps need at least five plies with Black's two replies between them, one more
  // than are left.
  EXPECT_EQ(table.Find(*position, "a1", "d4"), KING_ROUTE_NONE);
  // Probe nesting lifts the ply limit: a1 and three steps give 4.
  position->m_pSearchData->m_nProbeNesting = 1;
  EXPECT_EQ(table.Find(*position, "a1", "d4"), 4);
  position->m_pSearchData->m_nProbeNesting = 0;
}

TEST(KingRoute, BarredSquaresAndTheTargetItself) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 21);
  TRouteTable table;
  table.Set("c3", KING_ROUTE_BARRED);
  position->m_nMoves = 9;
  // c3 is two steps away and fits 9 plies, so only its mark stops the route.
  EXPECT_EQ(table.Find(*position, "a1", "c3"), KING_ROUTE_NONE) << "a barred target is never reached";
  position->m_nMoves = 21;
  // A wall from b1 to b4: the king walks round it over b5.
  TRouteTable wall;
  for (const char* square : {"b1", "b2", "b3", "b4"}) wall.Set(square, KING_ROUTE_BARRED);
  const uint8_t length = wall.Find(*position, "a1", "c1");
  ASSERT_EQ(length, 9);
  for (int i = 1; i < length; ++i) EXPECT_EQ(SquareDistance(wall.m_aRoute[i - 1], wall.m_aRoute[i]), 1);
  // Four steps up to b5 and four down to c1 make nine squares; each route of that length passes
  // b5, though the descent may vary.
  EXPECT_EQ(wall.m_aRoute[4], SquareOf("b5"));
}

TEST(KingRoute, OfEqualRoutesTheStepTowardTheTargetFileComesFirst) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 21);
  TRouteTable table;
  // a1 to c2: b1 and b2 both lead there in two steps; diagonal toward the file first.
  ASSERT_EQ(table.Find(*position, "a1", "c2"), 3);
  EXPECT_EQ(table.m_aRoute[1], SquareOf("b2"));
  // b1 is now the only open square next to both a1 and c2, so the length stays 3.
  table.Set("b2", KING_ROUTE_BARRED);
  ASSERT_EQ(table.Find(*position, "a1", "c2"), 3);
  EXPECT_EQ(table.m_aRoute[1], SquareOf("b1"));
}

TEST(KingRoute, SquaresGuardedByBlackPawnsOpenOnceThePawnIsTaken) {
  // c4 is guarded by the pawn d5; the route may enter it only over d5.
  TOwnedChessboard position = FENPosition("7k/8/8/3p4/8/8/8/K7 w - -", 9);
  TRouteTable table;
  table.Set("c4", KING_ROUTE_AFTER_PAWNS);
  for (const char* square : {"a4", "b4", "d4", "a3", "b3", "c3", "d3"}) table.Set(square, KING_ROUTE_BARRED);
  // Walk from e5 over d5 to c4: d5 is on the route, so c4 opens.
  EXPECT_EQ(table.Find(*position, "e5", "c4"), 3);
  EXPECT_EQ(table.m_aRoute[1], SquareOf("d5"));
  // b5 and c5 still touch c4, so the failure comes from the pawn not being taken, not from
  // distance.
  table.Set("d5", KING_ROUTE_BARRED);
  EXPECT_EQ(table.Find(*position, "e5", "c4"), KING_ROUTE_NONE);
}

TEST(KingRoute, AStopForAllThreadsEndsItAStopForAnotherGroupDoesNot) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 21);
  TProblem problem;
  position->m_pProblem = &problem;
  TRouteTable table;
  ASSERT_TRUE(problem.SetSolvingState(SOLVING_STOP, 7));
  EXPECT_EQ(table.Find(*position, "a1", "d4"), 4);
  problem.StopAllSolving();
  EXPECT_EQ(table.Find(*position, "a1", "d4"), KING_ROUTE_NONE);
  EXPECT_EQ(table.Find(*position, "d4", "d4"), 1) << "the start on the target is answered before the poll";
  // The problem is destroyed before the position, which was declared first, so the pointer is
  // cleared before it would dangle.
  position->m_pProblem = nullptr;
}

TEST(KingRoute, TheStepCacheRestrictsTheNextSteps) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 21);
  TRouteTable table;
  TKingStepCache cache;
  cache.m_mapSteps[int8_t(SquareOf("a1"))] = TSquareSet{};
  EXPECT_EQ(table.Find(*position, "a1", "c3", &cache), KING_ROUTE_NONE) << "an empty entry lets nothing leave a1";
  TSquareSet onlyA2;
  onlyA2.AddUnique(TSquare(SquareOf("a2")));
  // Squares without an entry, such as a2, stay unrestricted; the detour costs one step, hence 4
  // squares instead of 3.
  cache.m_mapSteps[int8_t(SquareOf("a1"))] = onlyA2;
  EXPECT_EQ(table.Find(*position, "a1", "c3", &cache), 4);
  EXPECT_EQ(table.m_aRoute[1], SquareOf("a2"));
}
