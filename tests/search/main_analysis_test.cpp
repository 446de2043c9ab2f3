/*
 * Checks the values ComputeMainAnalysisNodeValues derives from positions with White to move. A
 * test builds a position from a FEN, lets ComputeNodeAnalysisSetUp fill a TNodeAnalysis, and hands
 * that to the node values, so the set-up has to run first. The pawn tests may change the set-up's
 * result in between; the knight-hunt tests instead set the heuristics word before the set-up. The
 * pre-search tests also read the node's search data, where the hunt leaves a trace of the depths
 * it tried.
 */
#include <gtest/gtest.h>

#include <memory>

#include "board/search_data.h"
#include "search/analysis/main_analysis.h"
#include "search/analysis/node_analysis.h"
#include "search_problem_support.h"
#include "support/positions.h"

// The main analysis of the node analysis: its node values and its move loop.

namespace {

// The node values of a position, the set-up's values as the set-up gives
// them unless the case overrides them.
struct TValuesRun {
  // RunNodeValues fills these by position in the braces, so their order matters. The run owns the
  // board, which keeps it alive while a test reads the values.
  TOwnedChessboard m_Position;
  TNodeAnalysis m_Analysis;
  TMainAnalysis m_Values;
};

// The adjustment runs between the two computations: earlier there is no set-up result to change,
// later the node values have already been derived from it.
template <typename Adjust>
std::unique_ptr<TValuesRun> RunNodeValues(const char* fen, uint16_t plies, Adjust adjust) {
  auto run = std::make_unique<TValuesRun>(TValuesRun{FENPosition(fen, plies), {}, {}});
  run->m_Position->ComputeNodeAnalysisSetUp(run->m_Analysis);
  adjust(run->m_Analysis);
  run->m_Position->ComputeMainAnalysisNodeValues(run->m_Analysis, run->m_Values);
  return run;
}
std::unique_ptr<TValuesRun> RunNodeValues(const char* fen, uint16_t plies = 17) {
  return RunNodeValues(fen, plies, [](TNodeAnalysis&) {});
}
void QueenEnding(TNodeAnalysis& analysis) { analysis.m_nQueenEndingMark = 1; }

// The node values of a node of the knight hunt, the set-up's values as given.
std::unique_ptr<TMainAnalysis> HuntValues(TChessboard& node) {
  // The parameters are computed from the node after its word changes; without the recomputation
  // they would still belong to the old word.
  node.m_SpecialHeuristics = SH_CAPTUREKNIGHT;
  node.m_HeurParams = node.ComputeHeurParams();
  TNodeAnalysis analysis;
  node.ComputeNodeAnalysisSetUp(analysis);
  auto values = std::make_unique<TMainAnalysis>();
  node.ComputeMainAnalysisNodeValues(analysis, *values);
  return values;
}

}  // namespace

TEST(MainAnalysisPawnValues, APawnThatPromotesSafelyDecidesAtOnce) {
  // The black king on h8 is too far away to reach a8, and neither side has an officer, so all four
  // flags hold together.
  const auto run = RunNodeValues("7k/P7/8/8/8/8/8/K7 w - -");
  EXPECT_TRUE(run->m_Values.m_bPromotionNow);
  EXPECT_TRUE(run->m_Values.m_bPromotionWins);
  EXPECT_TRUE(run->m_Values.m_bPromotionOrMinorWin);
  EXPECT_TRUE(run->m_Values.m_bNoOfficers);
}

TEST(MainAnalysisPawnValues, TheSixthRankPushIsTriedOnlyWithPliesToSpare) {
  // a6-a7 leaves Black stalemated with a8 out of its reach.
  const char* fen = "7k/5K2/P5P1/8/8/8/8/8 w - -";
  EXPECT_TRUE(RunNodeValues(fen, 3)->m_Values.m_bPromotionNow);
  EXPECT_FALSE(RunNodeValues(fen, 1)->m_Values.m_bPromotionNow) << "one ply left";
  EXPECT_FALSE(RunNodeValues("7k/5K2/8/8/8/8/P7/8 w - -", 3)->m_Values.m_bPromotionNow) << "no pawn high enough";
}

TEST(MainAnalysisPawnValues, TheLoneBlackMinorNeedsFrozenSecondRankPawns) {
  struct TCase {
    const char* m_szFen;
    int m_nMinor;
    const char* m_szWhy;
  };
  // A minor of -1 means none was chosen. The pawn on a2 is frozen only if a1 is occupied and b1
  // offers no capture: the queen on a1 meets both conditions, the queen on b1 neither.
  const TCase cases[] = {
      {"6k1/8/8/3n4/8/8/p6K/1Q6 w - -", -1, "a2 may capture on b1"},
      {"6k1/8/8/3n4/8/8/p6K/Q7 w - -", SquareOf("d5"), "a2 is blocked"},
      {"6k1/8/8/3n4/8/8/4p2K/Q7 w - -", -1, "the only pawn has a free square below"},
      {"6k1/8/8/3b4/8/8/7K/Q7 w - -", SquareOf("d5"), "without pawns the bishop is the minor"},
      {"6k1/8/2n5/3b4/8/8/7K/Q7 w - -", SquareOf("c6"), "a knight goes before a bishop"},
  };
  for (const TCase& c : cases) {
    const auto run = RunNodeValues(c.m_szFen, 17, QueenEnding);
    EXPECT_EQ(run->m_Values.m_nLoneBlackMinor, c.m_nMinor) << c.m_szWhy;
  }
  // The same position gives d5 in the table above, so the mark alone makes the difference here.
  const auto unmarked =
      RunNodeValues("6k1/8/8/3n4/8/8/p6K/Q7 w - -", 17, [](TNodeAnalysis& a) { a.m_nQueenEndingMark = 0; });
  EXPECT_EQ(unmarked->m_Values.m_nLoneBlackMinor, -1) << "only in the queen ending";
}

TEST(MainAnalysisPawnValues, TheWatchedOfficerIsFarFromItsKingAndUndefended) {
  // The rook on b1 bears on neither the d-file nor the fifth rank, so the bishop is watched but
  // not attacked. Each refusal below changes one thing: the bishop goes to g7, a black pawn on e6
  // guards d5, or White gets a pawn on a2.
  const auto watched = RunNodeValues("7k/8/8/3b4/8/8/8/KR6 w - -");
  EXPECT_TRUE(watched->m_Values.m_bWatchedOfficer);
  EXPECT_EQ(watched->m_Values.m_nWatchedOfficerSquare, SquareOf("d5"));
  EXPECT_EQ(watched->m_Values.m_nWatchedOfficerFigure, BLACK_BISHOP);
  EXPECT_FALSE(watched->m_Values.m_bWatchedOfficerAttacked);
  EXPECT_FALSE(RunNodeValues("7k/6b1/8/8/8/8/8/KR6 w - -")->m_Values.m_bWatchedOfficer) << "next to its king";
  EXPECT_FALSE(RunNodeValues("7k/8/4p3/3b4/8/8/8/KR6 w - -")->m_Values.m_bWatchedOfficer) << "defended";
  EXPECT_FALSE(RunNodeValues("7k/8/8/3b4/8/8/P7/KR6 w - -")->m_Values.m_bWatchedOfficer) << "White has a pawn";
}

TEST(MainAnalysisKnightHunt, TheRookTargetLiesTwoStepsBeyondTheKnight) {
  struct TCase {
    const char* m_szFen;
    const char* m_szTarget;  // null: none
    const char* m_szWhy;
  };
  // Seen from the king on f6, two diagonal steps beyond the knight on d4 lead over c3 to b2. Rooks
  // on b1 and h2 already share a line with b2, so it stays the target. The rook on f8 gets f2, its
  // own file on the target's rank; the rook on h8 gets b8, the target's file on its own rank.
  const TCase cases[] = {
      {"8/7p/5k2/8/3n4/8/8/KR6 w - -", "b2", "the rook's file through the target"},
      {"8/7p/5k2/8/3n4/8/7R/K7 w - -", "b2", "the rook's rank through the target"},
      {"5R2/7p/5k2/8/3n4/8/8/K7 w - -", "f2", "a rook two files from the knight keeps its file"},
      {"7R/7p/5k2/8/3n4/8/8/K7 w - -", "b8", "else the target's file at the rook's rank"},
      {"8/7p/8/8/n1k5/8/8/K6R w - -", "h4", "the file beyond an a-file knight is off the board"},
      {"8/7p/5k2/8/3n4/8/8/KB6 w - -", nullptr, "no rook"},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.m_szFen, 17);
    const auto values = HuntValues(*position);
    EXPECT_EQ(position->m_Board[values->m_nCaptureKnightSquare], BLACK_KNIGHT) << c.m_szWhy;
    EXPECT_EQ(values->m_nRookTargetSquare, c.m_szTarget ? SquareOf(c.m_szTarget) : -1) << c.m_szWhy;
    EXPECT_FALSE(values->m_bPreSearchMate) << "no pre-search while Black has pawns";
  }
}

TEST(MainAnalysisKnightHunt, ThePreSearchDeepensOverOddDepthsAtTheRootOnly) {
  // Without a quick mate every depth fails; the last one tried stays in the
  // base plies of the search data.
  const char* fen = "8/8/8/4k3/3n4/8/8/K6R w - -";
  // Three plies allow only depth 1, leaving base plies 3 - 1 = 2; nine plies end with depth 3
  // after depth 1, leaving 9 - 3 = 6.
  for (auto [plies, lastDepth] : {std::pair{3, 1}, {9, 3}}) {
    TSearchProblem problem(fen, uint16_t(plies), 1);
    const auto values = HuntValues(problem.Root());
    const TSearchData& data = *problem.Root().m_pSearchData;
    EXPECT_FALSE(values->m_bPreSearchMate) << plies;
    EXPECT_EQ(data.m_nPreSearchBasePlies, plies - lastDepth) << plies;
    EXPECT_EQ(data.m_nPreSearchDepth, 0) << "reset after the search";
    EXPECT_EQ(data.m_bCaptureKnightFlag, 0) << "reset after the search";
  }
  TSearchProblem problem(fen, 9, 1);
  TChessboard& node = problem.Root();
  // With 11 root moves and 9 plies left the node counts as two plies below the root. The nine-ply
  // root above left 6 in the base plies, so the 0 shows that no depth was tried.
  node.m_nRootMoves = 11;
  HuntValues(node);
  EXPECT_EQ(node.m_pSearchData->m_nPreSearchBasePlies, 0) << "below the root it never runs";
}

TEST(MainAnalysisKnightHunt, ThePreSearchFindsTheMateAndItsFirstMove) {
  // Rh8 mates at once: the king on b6 covers a7 and b7, the rook covers the eighth rank, and the
  // knight on b1 cannot step between. One ply is enough, so the first depth already succeeds.
  TSearchProblem problem("k7/8/1K6/8/8/8/8/1n5R w - -", 3, 1);
  const auto values = HuntValues(problem.Root());
  EXPECT_TRUE(values->m_bPreSearchMate);
  EXPECT_TRUE(values->m_mvPreSearchMove.IsSameMove(MakeMove("h1h8")));
}
