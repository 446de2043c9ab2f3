#include <gtest/gtest.h>

#include <algorithm>

#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "platform/clock.h"
#include "search/probes/king_walks/king_walk_table.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

// The sea-snake bind and the white king's walk: the square and bind tests,
// the follow-up after a black move, the placement map, the approach square,
// the walk's plan and the king-walk pattern.

namespace {

// Black: the king a8 (the rook b1 holds the b-file) and the pawns a7, f2
// cannot move; the knight h1 (the key figure) shuttles between h1 and g3.
constexpr const char* SHUTTLE = "k7/p7/P2K4/8/8/8/5p2/1R3B1n b - -";

TSeaSnakeRecord ShuttleRecord() {
  TSeaSnakeRecord record;
  record.m_nPendulumSquare = TSquare(SquareOf("h1"));
  record.m_nPendulumOtherSquare = TSquare(SquareOf("g3"));
  record.m_nPendulumFigure = BLACK_KNIGHT;
  return record;
}

TMove MoveOf(const char* from, const char* to) { return TMove{TSquare(SquareOf(from)), TSquare(SquareOf(to)), 0, 0}; }

}  // namespace

TEST(SeaSnakeSquare, AttackedSquaresAndThePawnFlag) {
  TSearchProblem problem(SHUTTLE, 6);
  TChessboard& position = problem.Root();
  const TSeaSnakeRecord record = ShuttleRecord();
  TSquareSet followUps;
  uint8_t pawnFlag = 7;
  EXPECT_EQ(position.CanWhiteKingStandOnSeaSnakeSquare<2>(1, 6, record, &followUps, &pawnFlag), 0)
      << "b7 is next to the black king";
  EXPECT_EQ(pawnFlag, 0);
  EXPECT_EQ(position.CanWhiteKingStandOnSeaSnakeSquare<2>(4, 0, record, &followUps, &pawnFlag), 0)
      << "e1: the pawn f2 guarding it is covered by the knight";
  EXPECT_EQ(pawnFlag, 0);
  EXPECT_EQ(position.CanWhiteKingStandOnSeaSnakeSquare<2>(5, 0, record, &followUps, &pawnFlag), 0)
      << "f1 holds a white bishop";
  EXPECT_EQ(position.CanWhiteKingStandOnSeaSnakeSquare<2>(3, 3, record, &followUps, &pawnFlag), 1)
      << "d4: Black has nothing but the key figure's shuttle";
  // Asked with White to move, the test answers after White's pass.
  TSearchProblem white("k7/p7/P2K4/8/8/8/5p2/1R3B1n w - -", 7);
  EXPECT_EQ(white.Root().CanWhiteKingStandOnSeaSnakeSquare<0>(3, 3, record, &followUps, nullptr), 1);
}

TEST(SeaSnakeSquare, AnUndefendedGuardingPawnSetsThePawnFlag) {
  // The pawn c5 alone guards d4; the king could take it first: d4 is
  // refused with the flag set. Defended by the pawn b6 the flag stays clear.
  TSeaSnakeRecord record = ShuttleRecord();
  TSquareSet followUps;
  uint8_t pawnFlag = 0;
  TSearchProblem loose("k7/p7/P2K4/2p5/8/8/5p2/1R3B1n b - -", 6);
  EXPECT_EQ(loose.Root().CanWhiteKingStandOnSeaSnakeSquare<1>(3, 3, record, &followUps, &pawnFlag), 0);
  EXPECT_EQ(pawnFlag, 1);
  TSearchProblem defended("k7/p7/Pp1K4/2p5/8/8/5p2/1R3B1n b - -", 6);
  EXPECT_EQ(defended.Root().CanWhiteKingStandOnSeaSnakeSquare<1>(3, 3, record, &followUps, &pawnFlag), 0);
  EXPECT_EQ(pawnFlag, 0);
}

TEST(SeaSnakeFollowUp, MateFirstAndNothingBeyondTheLastPly) {
  const TSeaSnakeRecord record;
  TSearchProblem mate("k7/8/1K6/8/8/8/8/7R w - -", 1);
  EXPECT_EQ(mate.Root().CanWhiteKeepSeaSnakeAfterBlackMove<2>(TMove{}, nullptr, record), 1) << "Rh8 mates";
  TSearchProblem none("k7/8/8/8/8/8/8/K6R w - -", 1);
  TSquareSet followUps;
  EXPECT_EQ(none.Root().CanWhiteKeepSeaSnakeAfterBlackMove<4>(TMove{}, &followUps, record), 0);
  EXPECT_EQ(followUps.m_nCount, 0);
}

TEST(SeaSnakeFollowUp, TheKeyFigureGoingStraightBackIsNoEscape) {
  // Black's only move is the knight's way back to g3.
  TSearchProblem problem(SHUTTLE, 4);
  TChessboard& position = problem.Root();
  EXPECT_FALSE(position.HasBlackEscapeOtherThanMoveBack<1>(MoveOf("g3", "h1")));
  EXPECT_FALSE(position.HasBlackEscapeOtherThanMoveBack<0>(MoveOf("g3", "h1")));
  EXPECT_TRUE(position.HasBlackEscapeOtherThanMoveBack<0>(MoveOf("f2", "h1")))
      << "Ng3 is then a new move, and level 0 counts any move that does not check";
}

TEST(SeaSnakePlacement, TheMapOfTheLevelsWithOnlyTheShuttleLeft) {
  TSearchProblem problem(SHUTTLE, 6);
  TChessboard& position = problem.Root();
  TManualClock clock;
  int8_t maps[3][64];
  for (int level = 0; level < 3; ++level) {
    TSeaSnakeRecord record = ShuttleRecord();
    TKeyFigurePlacement placement;
    TKingStepMap steps;
    if (level == 0) position.BuildKeyFigurePlacementMap<0>(placement, record, steps, clock);
    if (level == 1) position.BuildKeyFigurePlacementMap<1>(placement, record, steps, clock);
    if (level == 2) position.BuildKeyFigurePlacementMap<2>(placement, record, steps, clock);
    std::copy(placement.m_aMap, placement.m_aMap + 64, maps[level]);
    EXPECT_TRUE(steps.empty()) << "nothing needed a further king step";
    EXPECT_EQ(record.m_sqRouteStart, NO_SQUARE) << "no target: no first step";
  }
  EXPECT_EQ(problem.Problem().m_pBoardPatternCache->CountEntries(), 1u) << "the levels store one pattern";
  EXPECT_TRUE(std::equal(maps[0], maps[0] + 64, maps[1]));
  EXPECT_TRUE(std::equal(maps[0], maps[0] + 64, maps[2]));
  const int8_t* map = maps[2];
  EXPECT_EQ(map[SquareOf("h1")], 0) << "key square A";
  EXPECT_EQ(map[SquareOf("g3")], 0) << "key square B";
  EXPECT_EQ(map[SquareOf("f1")], 0) << "a white figure's square";
  EXPECT_EQ(map[SquareOf("a6")], 0);
  EXPECT_EQ(map[SquareOf("b8")], 0) << "the black king guards it";
  EXPECT_EQ(map[SquareOf("d4")], 1) << "no target: every accepted square is open";
  EXPECT_EQ(map[SquareOf("d6")], 1) << "the white king's own square";
}

TEST(SeaSnakeApproach, TheNearestCandidateAndNoFallbackForAKnight) {
  const TSeaSnakeRecord record = ShuttleRecord();
  TSearchProblem near(SHUTTLE, 20);
  EXPECT_EQ(near.Root().FindWhiteKingApproachSquare(record.m_nPendulumSquare, record.m_nPendulumOtherSquare, record), SquareOf("f4"))
      << "f4 beside g3 is two steps from the king, the squares beside h1 four";
  // With 2 plies no candidate is in reach, and a knight gets no fallback.
  TSearchProblem far(SHUTTLE, 2);
  EXPECT_EQ(far.Root().FindWhiteKingApproachSquare(record.m_nPendulumSquare, record.m_nPendulumOtherSquare, record), NO_SQUARE);
}

TEST(SeaSnakeWalk, ParityOfTheWalkAndTheKingOnItsTarget) {
  TSearchProblem problem(SHUTTLE, 6);
  TChessboard& position = problem.Root();
  TSeaSnakeRecord& record = position.m_pSearchData->m_SeaSnakeRecord;
  record = ShuttleRecord();
  record.m_nPendulumOtherSquare = TSquare(SquareOf("h1"));  // the key figure stands on B
  record.m_nApproachSquare = TSquare(SquareOf("d6"));
  bool bPawn = false;
  TSquare step = 0;
  EXPECT_FALSE(position.PlanWhiteKingWalkToKeySquare(nullptr, NO_SQUARE, bPawn, &step));
  EXPECT_EQ(step, SquareOf("h1")) << "the king is there: the key square B answers";
  // Without a table the parity of the plain distance answers: odd 1 and 6
  // plies, four steps to d2, three to d3.
  record.m_nApproachSquare = TSquare(SquareOf("d2"));
  EXPECT_TRUE(position.PlanWhiteKingWalkToKeySquare(nullptr, NO_SQUARE, bPawn, &step));
  EXPECT_EQ(step, NO_SQUARE);
  record.m_nApproachSquare = TSquare(SquareOf("d3"));
  EXPECT_FALSE(position.PlanWhiteKingWalkToKeySquare(nullptr, NO_SQUARE, bPawn, &step));
}

TEST(SeaSnakeWalk, ShortestRouteAndTempoPathOverTheTable) {
  TOwnedChessboard position = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 21);
  TBoardPatternEntry table;
  std::fill(std::begin(table.m_aPlacement), std::end(table.m_aPlacement), KING_ROUTE_OPEN);
  TSquare route[64];
  EXPECT_EQ(position->FindShortestWhiteKingRoute(0, 0, 0, 0, table, route), 1);
  EXPECT_EQ(position->FindShortestWhiteKingRoute(0, 0, 3, 3, table, route), 4);
  EXPECT_EQ(route[3], SquareOf("d4"));
  table.m_aPlacement[SquareOf("d4")] = KING_ROUTE_BARRED;
  EXPECT_EQ(position->FindShortestWhiteKingRoute(0, 0, 3, 3, table, route), -1) << "a barred target";
  // One step from d4 with distances toward h8: the king loses a tempo
  // through the side square nearest the target.
  for (int square = 0; square < 64; ++square)
    table.m_aRouteLengths[square] = uint8_t(SquareDistance(square, SquareOf("h8")) + 1);
  std::fill(std::begin(table.m_aPlacement), std::end(table.m_aPlacement), KING_ROUTE_OPEN);
  TSquare first = NO_SQUARE;
  const TSquare reached = position->FindKingPathFirstStep(1, SquareOf("d4"), table, TSquareList64{}, NO_SQUARE, &first);
  EXPECT_EQ(reached, SquareOf("d5")) << "c5 is the first step that lands one square nearer, through d5";
  EXPECT_EQ(first, reached);
  for (int square = 0; square < 64; ++square) table.m_aPlacement[square] = KING_ROUTE_BARRED;
  EXPECT_EQ(position->FindKingPathFirstStep(2, SquareOf("d4"), table, TSquareList64{}, NO_SQUARE, &first), NO_SQUARE)
      << "no open square";
}

TEST(KingWalkPattern, TheTestsThatRuleItOut) {
  struct Case {
    const char* fen;
    const char* why;
  } cases[] = {
      {"7k/6pp/8/8/8/8/8/K6R w - -", "Black has no rook or queen"},
      {"7k/6pp/8/5K2/8/8/r7/7R w - -", "the kings are three squares apart"},
  };
  for (const auto& c : cases) {
    TSearchProblem problem(c.fen, 9);
    EXPECT_FALSE(problem.Root().IsWhiteKingWalkPattern(0)) << c.why;
  }
  TSearchProblem shallow("7k/6pp/8/8/8/8/r7/K6R w - -", 3);
  EXPECT_FALSE(shallow.Root().FindWhiteKingWalkPatternInPlies(4)) << "three plies left";
  TSearchProblem unblocked("7k/6pp/8/8/8/8/r7/K6R w - -", 9);
  EXPECT_FALSE(unblocked.Root().IsWhiteKingWalkPattern(1)) << "flag 1 needs SH_DONTLETFIGUREUNBLOCK";
}

// A record whose key figure is no longer on the board (taken in the search):
// a square Black attacks is then no candidate, and the bind test never puts
// the king where a black figure takes it (the knight's f2 and g1).
TEST(SeaSnakeApproach, WithoutTheKeyFigureAnAttackedSquareIsNoCandidate) {
  TSeaSnakeRecord record = ShuttleRecord();
  record.m_nPendulumFigure = BLACK_BISHOP;
  TSearchProblem problem(SHUTTLE, 20);
  EXPECT_EQ(problem.Root().FindWhiteKingApproachSquare(record.m_nPendulumSquare, record.m_nPendulumOtherSquare, record),
            SquareOf("f4"));
}
