#include <gtest/gtest.h>

#include <algorithm>

#include "board/record/search_data.h"
#include "search/candidates/sea_snake/sea_snake_candidates.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

// White's sea-snake candidates at a white-to-move node: the depth rule, the
// special rules before the king walk, the king walk's stop and its give-up
// probe. Positions are built by hand with the record filled as the analysis
// would fill it.

namespace {

void SetSeaSnake(TChessboard& position, const char* square2, const char* square1, TFigureCode figure,
                 const char* approach) {
  position.m_SpecialHeuristics |= SH_SEASNAKE;
  position.m_HeurParams = position.ComputeHeurParams();
  TSeaSnakeRecord& record = position.m_pSearchData->m_SeaSnakeRecord;
  record.m_nPendulumSquare = TSquare(SquareOf(square2));
  record.m_nPendulumOtherSquare = TSquare(SquareOf(square1));
  record.m_nPendulumFigure = figure;
  record.m_nApproachSquare = TSquare(SquareOf(approach));
}

std::vector<std::string> SortedTexts(const TMove* moves, int count) {
  std::vector<std::string> texts = MoveTexts(moves, count);
  std::sort(texts.begin(), texts.end());
  return texts;
}

std::vector<std::string> AllWhiteMoveTexts(const TChessboard& position) {
  TMove moves[256];
  return SortedTexts(moves, position.GenerateWhiteMovesOrEvasions(moves));
}

}  // namespace

TEST(SeaSnakeGenerator, LastWhiteMovesAreSearchedInFull) {
  struct Case {
    const char* fen;
    uint16_t plies;
    uint8_t onlyAfter;
    uint8_t extraDepth;
  } cases[] = {
      {"7k/5p2/5P2/8/8/2n5/8/K7 w - -", 5, 0, 0},
      {"7k/5p2/5P2/8/8/2n5/8/K7 w - -", 3, 0, 0},
      {"7k/5p2/5P2/8/8/2n5/8/K7 w - -", 1, 0, 0},
      {"7k/5p2/5P2/8/8/1n6/8/K7 w - -", 5, 0, 0},  // in check: the evasions
      {"7k/5p2/5P2/8/8/2n5/8/K7 w - -", 9, 1, 1},  // the only-after count and the extra depth widen it
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, c.plies);
    SetSeaSnake(*position, "c3", "d5", BLACK_KNIGHT, "b2");
    position->m_pSearchData->m_SeaSnakeRecord.m_nOnlyAfterMoves = c.onlyAfter;
    position->m_pSearchData->m_nSeaSnakeExtraDepth = c.extraDepth;
    const TSpecialHeuristics word = position->m_SpecialHeuristics;
    const uint32_t params = position->m_HeurParams;
    TMove moves[256];
    const auto [count, bMate] = position->GenerateWhiteCandidateMoves(moves);
    EXPECT_FALSE(bMate) << c.fen << " " << c.plies;
    EXPECT_EQ(SortedTexts(moves, count), AllWhiteMoveTexts(*position)) << c.fen << " " << c.plies;
    EXPECT_EQ(position->m_SpecialHeuristics, word);
    EXPECT_EQ(position->m_HeurParams, params);
  }
}

TEST(SeaSnakeGenerator, PromotesOnAPendulumSquareOnlyWhereBlackDoesNotGuardIt) {
  // The pendulum knight has left its squares c8 and b6; the pawn c7 may
  // promote on c8 unless the rook d8 guards it.
  struct Case {
    const char* fen;
    bool offered;
  } cases[] = {
      {"7k/2P5/8/8/8/8/6n1/K7 w - -", true},
      {"3r3k/2P5/8/8/8/8/6n1/K7 w - -", false},
  };
  for (const Case& c : cases) {
    TSearchProblem problem(c.fen, 15, 1);
    TChessboard* position = &problem.Root();
    SetSeaSnake(*position, "b6", "c8", BLACK_KNIGHT, "b7");
    TMove moves[256];
    const auto [count, bMate] = position->GenerateWhiteCandidateMoves(moves);
    const std::vector<std::string> texts = MoveTexts(moves, count);
    const bool bPromotes = std::find(texts.begin(), texts.end(), "c7c8q") != texts.end();
    // Offered, the promotion stands in the list unless the mate search
    // that follows it already proved the mate.
    EXPECT_EQ(bPromotes || bMate, c.offered) << c.fen;
    // Offering it gives the heuristic up for the subtree.
    EXPECT_EQ((position->m_SpecialHeuristics & SH_SEASNAKE) == 0, c.offered) << c.fen;
  }
}

TEST(SeaSnakeGenerator, ABlackPromotionIsAnsweredByTheKingOrNothing) {
  // Black promotes on b1 beside the white king.
  struct Case {
    const char* fen;
    const char* line[2];
    uint8_t onlyAfter;
    std::vector<std::string> expected;
  } cases[] = {
      {"7k/8/8/8/8/8/1p6/2K5 w - -", {"c1c2", "b2b1q"}, 0, {"c2b1"}},       // unguarded: the king takes it
      {"7k/8/8/8/8/2n5/1p6/2K5 w - -", {"c1c2", "b2b1q"}, 0, {}},            // guarded, no return rules: nothing
  };
  for (const Case& c : cases) {
    TOwnedChessboard start = FENPosition(c.fen, 17);
    TChessboard& node = PlayLine(*start, {c.line[0], c.line[1]});
    SetSeaSnake(node, "c3", "d5", BLACK_KNIGHT, "b2");
    node.m_pSearchData->m_SeaSnakeRecord.m_nOnlyAfterMoves = c.onlyAfter;
    TMove moves[256];
    const auto [count, bMate] = node.GenerateWhiteCandidateMoves(moves);
    EXPECT_FALSE(bMate) << c.fen;
    EXPECT_EQ(MoveTexts(moves, count), c.expected) << c.fen;
  }
}

TEST(SeaSnakeGenerator, AMoveFromAReturnSquareIsAnsweredByCapturesOnItsArrival) {
  // The black knight leaves the return square e5 for d3.
  TOwnedChessboard start = FENPosition("7k/8/8/4n3/8/8/1N6/K7 w - -", 17);
  TChessboard& node = PlayLine(*start, {"a1b1", "e5d3"});
  SetSeaSnake(node, "c3", "d5", BLACK_KNIGHT, "b2");
  node.m_pSearchData->m_aReturnSquares.AddUnique(TSquare(SquareOf("e5")));
  TMove moves[256];
  auto [count, bMate] = node.GenerateWhiteCandidateMoves(moves);
  // The knight's capture records the square for the walk below.
  EXPECT_EQ(MoveTexts(moves, count), std::vector<std::string>{"b2d3"});
  EXPECT_TRUE(node.m_wFlags & F_CANDIDATE_CAPTURE_RECORDED);
  EXPECT_TRUE(node.m_pSearchData->m_aRecordedSquares.Contains(TSquare(SquareOf("d3"))));
  EXPECT_TRUE(node.m_SpecialHeuristics & SH_SEASNAKE);

  // Nothing takes on the arrival square: the heuristic is given up and every move searched.
  TOwnedChessboard bare = FENPosition("7k/8/8/4n3/8/8/8/K7 w - -", 17);
  TChessboard& far = PlayLine(*bare, {"a1b1", "e5d3"});
  SetSeaSnake(far, "c3", "d5", BLACK_KNIGHT, "b2");
  far.m_pSearchData->m_aReturnSquares.AddUnique(TSquare(SquareOf("e5")));
  std::tie(count, bMate) = far.GenerateWhiteCandidateMoves(moves);
  EXPECT_EQ(SortedTexts(moves, count), AllWhiteMoveTexts(far));
  EXPECT_FALSE(far.m_SpecialHeuristics & SH_SEASNAKE);
}

TEST(SeaSnakeGenerator, AStopSeenInTheKingWalkLeavesNoCandidates) {
  TSearchProblem problem("7k/5p2/5P2/8/3n4/8/8/K7 w - -", 21, 1);
  TChessboard& root = problem.Root();
  SetSeaSnake(root, "d4", "c2", BLACK_KNIGHT, "b3");
  TMove moves[256];
  const auto [walking, bWalkMate] = root.GenerateWhiteCandidateMoves(moves);
  EXPECT_GT(walking, 0);
  EXPECT_FALSE(bWalkMate);
  for (const uint8_t state : {SOLVING_REDIRECT, SOLVING_STOP}) {
    ASSERT_TRUE(problem.Problem().RaiseSolvingState(state, SOLVING_OWNER_ALL));
    const auto [count, bMate] = root.GenerateWhiteCandidateMoves(moves);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(bMate);
  }
}

TEST(SeaSnakeKingWalk, GiveUpProbeDepthFollowsTheBlackPawnsFreeSteps) {
  struct Case {
    const char* fen;
    int steps;
  } cases[] = {
      {"7k/8/8/8/8/8/8/7K w - -", 0},
      {"7k/p7/8/8/8/8/8/7K w - -", 6},               // a7 down to a1
      {"7k/p7/8/8/P7/8/8/7K w - -", 2},              // blocked by the white pawn on a4
      {"7k/pp6/8/8/8/8/8/7K w - -", 12},
      {"7k/p7/p7/8/8/8/8/7K w - -", 5 + 5},         // the front pawn first, the one behind after it
      {"7k/p7/8/8/8/8/8/K7 w - -", 5},              // the white king on a1 stops it one short
  };
  for (const Case& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 21);
    EXPECT_EQ(sea_snake::CountBlackPawnFreeSteps(*position), c.steps) << c.fen;
  }
  struct Plies {
    int steps;
    bool escapes;
    int plies;
  } plies[] = {{0, false, 13}, {5, false, 13}, {6, false, 15}, {7, false, 17},
               {8, false, 19}, {12, false, 19}, {8, true, 13}};
  for (const Plies& p : plies)
    EXPECT_EQ(sea_snake::GiveUpProbePlies(p.steps, p.escapes), p.plies) << p.steps << " " << p.escapes;
}

TEST(SeaSnakeMoveList, RefusesAppendsBeyondItsRoom) {
  TMove moves[256];
  TSeaSnakeMoveList list(moves);
  for (int i = 0; i < 300; ++i) list.Append(TMove{TSquare(i % 64), TSquare((i + 1) % 64), 0, 0});
  EXPECT_EQ(list.Count(), CANDIDATE_LIST_SIZE);
  EXPECT_FALSE(list.Append(TMove{0, 1, 0, 0}));
}

TEST(SeaSnakeGenerator, TheRootOfTheSearchSkipsTheRulesOfBlacksLastMove) {
  // At the root the last-move field means nothing: a knight "arriving" from
  // a return square is not answered by the captures on its square.
  TSearchProblem problem("7k/5p2/5P2/8/8/3n4/1N6/K7 w - -", 21, 1);
  TChessboard& root = problem.Root();
  SetSeaSnake(root, "c3", "d5", BLACK_KNIGHT, "b2");
  root.m_LastMove = MakeMove("e5d3");
  root.m_pSearchData->m_aReturnSquares.AddUnique(TSquare(SquareOf("e5")));
  TMove moves[256];
  const auto [count, bMate] = root.GenerateWhiteCandidateMoves(moves);
  EXPECT_FALSE(bMate);
  EXPECT_NE(MoveTexts(moves, count), std::vector<std::string>{"b2d3"});
  EXPECT_FALSE(root.m_wFlags & F_CANDIDATE_CAPTURE_RECORDED);
  EXPECT_TRUE(root.m_SpecialHeuristics & SH_SEASNAKE);
}

TEST(SeaSnakeGenerator, ACheckingCaptureGoesBackOnceTheKingSteppedAside) {
  // Ra1xa8+ Kh8-h7: the rook returns to a1, marked as a sea-snake candidate.
  TOwnedChessboard start = FENPosition("n6k/8/8/8/8/8/8/R3K3 w - -", 17);
  SetSeaSnake(*start, "c3", "d5", BLACK_KNIGHT, "b2");
  TChessboard& node = PlayLine(*start, {"a1a8", "h8h7"});
  TMove moves[256];
  const auto [count, bMate] = node.GenerateWhiteCandidateMoves(moves);
  EXPECT_FALSE(bMate);
  ASSERT_EQ(MoveTexts(moves, count), std::vector<std::string>{"a8a1"});
  EXPECT_EQ(moves[0].m_Priority, 1);
  EXPECT_TRUE(node.m_wFlags & F_CANDIDATE_SEASNAKE_MARK);
  // Without the sea-snake rules at the position before the capture nothing is taken back.
  TOwnedChessboard plain = FENPosition("n6k/8/8/8/8/8/8/R3K3 w - -", 15);
  TChessboard& after = PlayLine(*plain, {"a1a8", "h8h7"});
  SetSeaSnake(after, "c3", "d5", BLACK_KNIGHT, "b2");
  const auto [other, bOtherMate] = after.GenerateWhiteCandidateMoves(moves);
  EXPECT_NE(MoveTexts(moves, other), std::vector<std::string>{"a8a1"});
}

TEST(SeaSnakeGenerator, TheKingsCaptureOfThePendulumFigureAnswersOnlyWhenBlackKeepsAMove) {
  // Be5-f4 Nc8-b6: Kc7xb6 stalemates unless the pawn d4 can still move;
  // without it the capture is no answer of its own and the king walk decides.
  struct Case {
    const char* fen;
    bool offered;
  } cases[] = {
      {"k1n5/2K5/8/4B3/3p3p/7P/8/8 w - -", true},
      {"k1n5/2K5/8/4B3/7p/7P/8/8 w - -", false},
  };
  for (const Case& c : cases) {
    TSearchProblem problem(c.fen, 19, 1);
    TChessboard& node = PlayLine(problem.Root(), {"e5f4", "c8b6"});
    SetSeaSnake(node, "b6", "c8", BLACK_KNIGHT, "d7");
    TMove moves[256];
    const auto [count, bMate] = node.GenerateWhiteCandidateMoves(moves);
    EXPECT_FALSE(bMate) << c.fen;
    const std::vector<std::string> texts = MoveTexts(moves, count);
    EXPECT_EQ(texts == std::vector<std::string>{"c7b6"}, c.offered) << c.fen << " " << ::testing::PrintToString(texts);
  }
}
