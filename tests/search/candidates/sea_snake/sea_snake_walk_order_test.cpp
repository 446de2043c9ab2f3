#include <gtest/gtest.h>

#include <algorithm>

#include "board/record/search_data.h"
#include "problems/problem.h"
#include "search/screening/board_pattern_cache.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

// The order of the sea-snake king walk: which candidates the walk tries
// first, the routes it measures to black pawns, the pawn it goes for, and
// whether the pendulum's swing can keep the king from a pawn.

namespace {

void SetPendulum(TChessboard& position, const char* square2, const char* square1, TFigureCode figure) {
  TSeaSnakeRecord& record = position.m_pSearchData->m_SeaSnakeRecord;
  record.m_nPendulumSquare = TSquare(SquareOf(square2));
  record.m_nPendulumOtherSquare = TSquare(SquareOf(square1));
  record.m_nPendulumFigure = figure;
}

std::vector<int8_t> OpenTable() { return std::vector<int8_t>(64, 1); }

std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

}  // namespace

TEST(SeaSnakeWalkOrder, PendulumSquareOneIsJudgedWithTheFigureLifted) {
  struct Case {
    const char* fen;
    const char* square2;
    bool unguarded;
    const char* why;
  } cases[] = {
      {"k7/8/8/8/8/8/8/K6n w - -", "h1", true, "the knight h1 itself guards g3, but it is lifted"},
      {"k5r1/8/8/8/8/8/8/K6n w - -", "h1", false, "the rook g8 guards g3"},
      {"k7/8/8/8/8/6n1/8/K7 w - -", "h1", true, "standing on g3 the knight stays: nothing else guards it"},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    SetPendulum(*position, c.square2, "g3", BLACK_KNIGHT);
    const TChessboard before = PlainCopyOf(*position);
    EXPECT_EQ(position->IsPendulumSquareOneUnguarded(), c.unguarded) << c.why;
    EXPECT_TRUE(HasSameRecord(before, *position)) << c.why;
  }
}

TEST(SeaSnakeWalkOrder, RouteMeasureAvoidsBarredAndAttackedSquares) {
  struct Case {
    const char* fen;
    const char* from;
    const char* to;
    const char* barred;  // squares the table bars, as one text
    uint8_t steps;
  } cases[] = {
      {"k7/8/8/8/8/8/8/K7 w - -", "a1", "h1", "", 7},
      {"k7/8/8/8/8/8/8/K7 w - -", "a1", "b2", "", 1},
      // The d-file barred from d1 to d8: no way round.
      {"k7/8/8/8/8/8/8/K7 w - -", "a1", "h1", "d1d2d3d4d5d6d7d8", KING_ROUTE_NONE},
      // The rook h2 holds the second rank; its own square is barred.
      {"k7/8/8/8/8/8/7r/K7 w - -", "a1", "a3", "h2", KING_ROUTE_NONE},
      // White figures' squares are never entered: the rooks a3 and b3 and
      // the barred c3 send the king round over d3.
      {"7k/8/8/8/8/RR6/8/K7 w - -", "a1", "a5", "c3", 6},
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen);
    std::vector<int8_t> table = OpenTable();
    for (const char* p = c.barred; *p; p += 2) table[SquareOf(p)] = 0;
    const int from = SquareOf(c.from), to = SquareOf(c.to);
    EXPECT_EQ(position->MeasureKingRouteAvoidingBlockedSquares(FileOf(from), RankOf(from), FileOf(to), RankOf(to),
                                                               table.data()),
              c.steps)
        << c.fen << " " << c.from << "-" << c.to;
  }
}

TEST(SeaSnakeWalkOrder, NearestAttackablePawnLooksNoFartherThanFiveSteps) {
  struct Case {
    const char* fen;
    const char* pawn;  // nullptr: none found
    uint8_t route;
  } cases[] = {
      {"7k/8/5p2/8/8/8/8/K6n w - -", "f6", 6},   // five steps away, six round e5 that it guards
      {"7k/6p1/8/8/8/8/8/K6n w - -", nullptr, 127},  // six steps away
      {"7k/8/8/8/8/8/1p6/K6n w - -", "b2", 1},   // beside the king
      {"7k/8/5p2/5P2/8/8/8/K6n w - -", nullptr, 127},  // a white pawn below it
  };
  for (const Case& c : cases) {
    TSearchProblem problem(c.fen, 21);
    TChessboard& root = problem.Root();
    root.m_SpecialHeuristics |= SH_SEASNAKE;
    SetPendulum(root, "h1", "g3", BLACK_KNIGHT);
    // Without a king-walk map the walk goes for no pawn at all.
    EXPECT_EQ(root.FindNearestAttackableBlackPawn(0, 0), (std::pair<TSquare, uint8_t>{NO_SQUARE, 127})) << c.fen;
    const std::vector<int8_t> table = OpenTable();
    StoreInBoardPatternCache(*problem.Problem().m_pBoardPatternCache, root, table.data(), SquareOf("h1"),
                             SquareOf("g3"), TSquare(SquareOf("g3")), TKingStepMap{});
    const auto [pawn, route] = root.FindNearestAttackableBlackPawn(0, 0);
    EXPECT_EQ(pawn, c.pawn ? SquareOf(c.pawn) : NO_SQUARE) << c.fen;
    EXPECT_EQ(route, c.route) << c.fen;
  }
}

TEST(SeaSnakeWalkOrder, TheSwingOfThePendulumCanKeepTheKingFromThePawn) {
  // Black to move after the king came to e5 beside the pawn d5 (the queen
  // c8 only gives White the material to mate).
  struct Case {
    const char* fen;
    const char* square2;
    const char* square1;
    TFigureCode figure;
    bool takes;
    const char* why;
  } cases[] = {
      {"2Q5/8/8/3pK3/8/8/8/k6n b - -", "h1", "g3", BLACK_KNIGHT, true, "the knight on g3 cannot reach d5"},
      {"b1Q5/8/8/3pK3/8/8/8/k7 b - -", "a8", "b7", BLACK_BISHOP, false, "the bishop on b7 guards d5"},
      {"2Q5/8/8/3pK3/8/8/8/k6r b - -", "h1", "h2", BLACK_ROOK, false, "after Kxd5 the rook checks from h5 or d2"},
      {"2Q5/8/8/3pK3/8/8/8/k6n b - -", "a8", "b7", BLACK_BISHOP, true, "no pendulum figure on the board"},
  };
  for (const Case& c : cases) {
    TSearchProblem problem(c.fen, 20);
    TChessboard& position = problem.Root();
    SetPendulum(position, c.square2, c.square1, c.figure);
    EXPECT_EQ(position.CanKingTakePawnAfterPendulumSwing(3, 4), c.takes) << c.why;
  }
}

TEST(SeaSnakeWalkOrder, EveryCandidateStaysAndTheKeyStepLeads) {
  // The king e2 walks to f4 over f3 beside the knight's square g3; the
  // bishop can take the pawn a3, the pawn h2 can move.
  const char* fen = "7k/8/8/8/8/p7/4K2P/2B4n w - -";
  const std::vector<int8_t> table = OpenTable();
  const int target = SquareOf("f4"), approach = SquareOf("f4"), step = SquareOf("f3");
  for (bool bFree : {true, false}) {
    TOwnedChessboard position = FENPosition(fen, 21);
    SetPendulum(*position, "h1", "g3", BLACK_KNIGHT);
    TMove moves[CANDIDATE_LIST_SIZE];
    const uint8_t count = GenerateWhiteMoveList(*position, moves);
    const std::vector<std::string> before = Sorted(MoveTexts(moves, count));
    const uint8_t ordered =
        bFree ? position->OrderKingWalkMovesFreeApproach(count, moves, target, approach, step, table.data(),
                                                         SquareOf("h1"), false)
              : position->OrderKingWalkMovesGuardedApproach(count, moves, target, approach, step, table.data(),
                                                            SquareOf("h1"), false);
    ASSERT_EQ(ordered, count);
    EXPECT_EQ(Sorted(MoveTexts(moves, count)), before) << "no candidate is dropped";
    const std::vector<std::string> texts = MoveTexts(moves, count);
    if (bFree) {
      // The bishop's capture of a pawn goes before everything; then the key
      // step and the pawn moves.
      EXPECT_EQ(texts[0], "c1a3");
      EXPECT_EQ(Sorted({texts[1], texts[2], texts[3]}), (std::vector<std::string>{"e2f3", "h2h3", "h2h4"}));
    } else {
      // One below the lowest mark wraps round to the end: the capture goes last.
      EXPECT_EQ(Sorted({texts[0], texts[1], texts[2]}), (std::vector<std::string>{"e2f3", "h2h3", "h2h4"}));
      EXPECT_EQ(texts[count - 1], "c1a3");
      EXPECT_EQ(moves[count - 1].m_Priority, 127);
    }
  }
}

TEST(SeaSnakeWalkOrder, AfterARecordedCaptureOnlyPawnsGuardingTheApproachAreWorthTheKing) {
  // Kxd3 toward the approach square f4; d3 is not diagonally above it.
  const std::vector<int8_t> table = OpenTable();
  for (bool bRecorded : {false, true}) {
    TOwnedChessboard position = FENPosition("7k/8/8/8/8/3p4/4K2P/7n w - -", 21);
    SetPendulum(*position, "h1", "g3", BLACK_KNIGHT);
    if (bRecorded) position->m_wFlags |= F_CANDIDATE_CAPTURE_RECORDED;
    TMove moves[1] = {MakeMove("e2d3")};
    ASSERT_EQ(position->OrderKingWalkMovesFreeApproach(1, moves, SquareOf("f4"), SquareOf("f4"), SquareOf("f3"),
                                                       table.data(), SquareOf("h1"), false),
              1);
    // Recorded: two steps from f4, the approach and the target, less the usable square's 20.
    EXPECT_EQ(moves[0].m_Priority, bRecorded ? 2 + 8 * 2 - 20 : -127);
  }
}

TEST(SeaSnakeWalkOrder, WhiteAnswersAGuardMoveThatLeavesBlackOnlyItsWayBack) {
  // After Nc7-a8 White has no quick mate, but a king step keeps everything
  // of Black frozen except the knight's way back to c7. Taking a bishop on
  // a8 instead reaches the same position, yet a capture is never answered
  // that way.
  struct Case {
    const char* fen;
    bool answered;
    const char* why;
  } cases[] = {
      {"7k/2n2K1p/1p5P/1P6/8/8/8/8 b - - 0 1", true, "quiet guard move"},
      {"B6k/2n2K1p/1p5P/1P6/8/8/8/8 b - - 0 1", false, "the guard move took a bishop"},
  };
  for (const Case& c : cases) {
    TSearchProblem problem(c.fen, 6);
    TChessboard& guarded = PlayLine(problem.Root(), {"c7a8"});
    EXPECT_FALSE(guarded.HasMateWithinThreePliesCapped()) << c.why;
    EXPECT_EQ(guarded.HasWhiteAnswerToGuardMove(MakeMove("c7a8")), c.answered) << c.why;
  }
}
