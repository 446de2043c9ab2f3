#include <gtest/gtest.h>

#include <memory>

#include "board/search_data.h"
#include "search/analysis/main_analysis.h"
#include "search/analysis/node_analysis.h"
#include "support/positions.h"

// The main analysis of the node analysis: its node values and its move loop.

namespace {

// The node values of a position, the set-up's values as the set-up gives
// them unless the case overrides them.
struct TValuesRun {
  TOwnedChessboard m_Position;
  TNodeAnalysis m_Analysis;
  TMainAnalysis m_Values;
};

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

}  // namespace

TEST(MainAnalysisPawnValues, APawnThatPromotesSafelyDecidesAtOnce) {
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
  const auto unmarked =
      RunNodeValues("6k1/8/8/3n4/8/8/p6K/Q7 w - -", 17, [](TNodeAnalysis& a) { a.m_nQueenEndingMark = 0; });
  EXPECT_EQ(unmarked->m_Values.m_nLoneBlackMinor, -1) << "only in the queen ending";
}

TEST(MainAnalysisPawnValues, TheWatchedOfficerIsFarFromItsKingAndUndefended) {
  const auto watched = RunNodeValues("7k/8/8/3b4/8/8/8/KR6 w - -");
  EXPECT_TRUE(watched->m_Values.m_bWatchedOfficer);
  EXPECT_EQ(watched->m_Values.m_nWatchedOfficerSquare, SquareOf("d5"));
  EXPECT_EQ(watched->m_Values.m_nWatchedOfficerFigure, BLACK_BISHOP);
  EXPECT_FALSE(watched->m_Values.m_bWatchedOfficerAttacked);
  EXPECT_FALSE(RunNodeValues("7k/6b1/8/8/8/8/8/KR6 w - -")->m_Values.m_bWatchedOfficer) << "next to its king";
  EXPECT_FALSE(RunNodeValues("7k/8/4p3/3b4/8/8/8/KR6 w - -")->m_Values.m_bWatchedOfficer) << "defended";
  EXPECT_FALSE(RunNodeValues("7k/8/8/3b4/8/8/P7/KR6 w - -")->m_Values.m_bWatchedOfficer) << "White has a pawn";
}
