#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "board/record/search_data.h"
#include "support/positions.h"

namespace {

// White to move with plies left, in a search whose root had rootPlies.
TOwnedChessboard WhiteToMove(const std::string& fen, uint16_t plies, uint16_t rootPlies) {
  TOwnedChessboard position = FENPosition(fen, plies);
  position->m_nRootMoves = rootPlies;
  return position;
}

int Evaluate(TChessboard& position, TMove* pReply = nullptr) { return position.EvaluateMatePatterns<0>(pReply); }

TEST(CheckParry, CaptureBlockAndKingBesideChecker) {
  struct TCase {
    const char* fen;
    bool bParried;
  };
  const TCase cases[] = {
      // The king beside the checker counts even where Black guards it; so
      // does it against a checking pawn, en passant or not.
      {"8/8/8/8/8/k7/1q6/K7 w - - 0 1", true},
      {"7k/8/8/8/3pP3/2K5/8/8 w - - 0 1", true},
      // A rook off the king's lines takes the queen; from h1 it cannot.
      {"6k1/8/8/8/8/q6R/8/K7 w - - 0 1", true},
      {"6k1/8/8/8/8/q7/8/K6R w - - 0 1", false},
      // The bishop that could take is pinned by the rook on a8.
      {"r6k/8/8/B7/8/2q5/8/K7 w - - 0 1", false},
      // The rook on d3 steps between.
      {"7k/8/8/4q3/8/3R4/8/K7 w - - 0 1", true},
      // Double check: neither a capture nor a block helps.
      {"7k/8/8/8/8/1n6/8/K3r1Q1 w - - 0 1", false},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 5);
    ASSERT_TRUE(position) << c.fen;
    ASSERT_NE(position->m_WhiteKingChecker, CHECKER_NONE) << c.fen;
    EXPECT_EQ(position->CanWhiteParryCheckByCaptureOrBlock(), c.bParried) << c.fen;
  }
}

TEST(MatePatterns, OnePlyIsTheMateInOneAndLeavesTheNestingCounter) {
  TOwnedChessboard mate = WhiteToMove("k7/8/1K6/8/8/8/8/7R w - - 0 1", 1, 9);
  TOwnedChessboard none = WhiteToMove("k7/8/8/8/8/8/8/K6R w - - 0 1", 1, 9);
  mate->m_pSearchData->m_bLogSuppressed = 3;
  none->m_pSearchData->m_bLogSuppressed = 3;
  EXPECT_EQ(Evaluate(*mate), PATTERN_UNDECIDED);
  EXPECT_EQ(Evaluate(*none), PATTERN_DOUBTFUL);
  EXPECT_EQ(mate->m_pSearchData->m_bLogSuppressed, 3);
  EXPECT_EQ(none->m_pSearchData->m_bLogSuppressed, 3);
}

TEST(MatePatterns, CheckmatedWhiteIsNoMateWhateverTheHeuristics) {
  struct TCase {
    const char* fen;
    TSpecialHeuristics heuristics;
    uint16_t rootPlies;
    int verdict;
  };
  const TCase cases[] = {
      // Back-rank mate of the white king.
      {"7k/8/8/8/8/8/PP6/K6r w - - 0 1", 0, 5, PATTERN_NO_MATE},
      {"7k/8/8/8/8/8/PP6/K6r w - - 0 1", SH_CAPTUREKNIGHT | SH_SEASNAKE, 21, PATTERN_NO_MATE},
      // Double check with a flight square: the king walks, nothing decided.
      {"7k/8/8/8/8/1n6/8/K3r1Q1 w - - 0 1", 0, 5, PATTERN_UNDECIDED},
      // Double check and no flight: mated although the queen could take the rook.
      {"7k/8/8/8/8/1n6/PP6/K3r1Q1 w - - 0 1", 0, 5, PATTERN_NO_MATE},
      // A defended checker beside the king: never judged mated.
      {"8/8/8/8/8/k7/1q6/K7 w - - 0 1", 0, 5, PATTERN_UNDECIDED},
      // No check, no heuristics and a short root: undecided.
      {"k7/8/8/8/8/8/8/K6R w - - 0 1", 0, 5, PATTERN_UNDECIDED},
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = WhiteToMove(c.fen, 3, c.rootPlies);
    position->m_SpecialHeuristics = c.heuristics;
    EXPECT_EQ(Evaluate(*position), c.verdict) << c.fen;
    EXPECT_EQ(position->m_pSearchData->m_bLogSuppressed, 0) << c.fen;
  }
}

TEST(MatePatterns, NullReplyAndLoggingInstanceAgree) {
  TOwnedChessboard position = WhiteToMove("7k/8/8/8/8/8/PP6/K6r w - - 0 1", 5, 9);
  TMove reply{TSquare(SquareOf("h2")), TSquare(SquareOf("h1")), 0, 0};
  const TMove before = reply;
  EXPECT_EQ(position->EvaluateMatePatterns<1>(&reply), PATTERN_NO_MATE);
  EXPECT_EQ(Evaluate(*position), PATTERN_NO_MATE);
  EXPECT_EQ(reply.m_Promotion, before.m_Promotion);
}

}  // namespace

namespace {

// White to move after Black's move, with the heuristics in force.
TChessboard& AfterBlackMove(TOwnedChessboard& start, const char* move, TSpecialHeuristics heuristics) {
  start->m_nRootMoves = 5;
  TChessboard& after = PlayVariantLine(*start, {move});
  after.m_SpecialHeuristics = heuristics;
  return after;
}

TEST(ShortHeuristicBlocks, LoneKnightFarFromBothKings) {
  struct TCase {
    const char* fen;
    int verdict;
  };
  const TCase cases[] = {
      {"8/6k1/8/8/3n4/8/8/K6R w - - 0 1", PATTERN_DOUBTFUL},
      {"8/6k1/8/8/3n4/8/8/K2R4 w - - 0 1", PATTERN_UNDECIDED},     // the rook holds the knight's file
      {"8/6k1/7p/8/3n4/8/8/K6R w - - 0 1", PATTERN_UNDECIDED},     // a black pawn
      {"8/6k1/8/8/8/2n5/8/K6R w - - 0 1", PATTERN_UNDECIDED},      // the knight near the white king
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = WhiteToMove(c.fen, 5, 5);
    position->m_SpecialHeuristics = SH_CAPTUREKNIGHT;
    EXPECT_EQ(Evaluate(*position), c.verdict) << c.fen;
  }
}

TEST(ShortHeuristicBlocks, CapturedKeyFigureLeavesOnlyTheMateInOne) {
  // Black's rook takes the key knight on a1; Rh8 mates unless the rook is gone.
  for (const auto& [fen, verdict] : {std::pair{"k7/8/1K6/8/8/8/r7/N6R b - - 0 1", PATTERN_DROP},
                                     std::pair{"k7/8/1K6/8/8/8/r7/N7 b - - 0 1", PATTERN_DOUBTFUL}}) {
    TOwnedChessboard start = FENPosition(fen, 6);
    start->m_pSearchData->m_sqKeyWhiteFigure = TSquare(SquareOf("a1"));
    TChessboard& after = AfterBlackMove(start, "a2a1", SH_KEYWHITEFIGURE);
    EXPECT_EQ(Evaluate(after), verdict) << fen;
  }
}

TEST(ShortHeuristicBlocks, SeaSnakeQueenStepAndItsNestedSearches) {
  TOwnedChessboard start = FENPosition("k7/8/1K6/8/8/8/q7/7R b - - 0 1", 6);
  TChessboard& safe = AfterBlackMove(start, "a2c4", SH_SEASNAKE);  // out of White's reach, no mate in one
  EXPECT_EQ(Evaluate(safe), PATTERN_DOUBTFUL);
  safe.m_pSearchData->m_nQuickDeepeningNesting = 1;
  EXPECT_EQ(Evaluate(safe), PATTERN_UNDECIDED);
  safe.m_pSearchData->m_nQuickDeepeningNesting = 0;
  TChessboard& attacked = AfterBlackMove(start, "a2h2", SH_SEASNAKE);  // the rook takes it
  EXPECT_EQ(Evaluate(attacked), PATTERN_UNDECIDED);
}

TEST(ShortHeuristicBlocks, CaptureAndRecaptureNeedsAPlayableCapture) {
  TOwnedChessboard position = WhiteToMove("k7/8/1K6/8/8/8/r7/N6R w - - 0 1", 5, 5);
  EXPECT_TRUE(position->IsNoMateAfterCaptureAndRecapture(SquareOf("c3"), SquareOf("a2"), SquareOf("a8")));
  EXPECT_TRUE(position->IsNoMateAfterCaptureAndRecapture(SquareOf("h1"), SquareOf("a2"), SquareOf("a8")));
}

}  // namespace

namespace {

TEST(UnblockedFigureTests, ForcedBlackMoveCountsOnlyRealChoices) {
  struct TCase {
    const char* fen;
    const char* move;
    bool bForced;
  };
  const TCase cases[] = {
      {"k7/8/1K6/8/8/8/8/R7 b - - 0 1", "a8b8", false},              // the only evasion, but in check
      {"7k/5K2/6P1/N7/8/8/8/r7 b - - 0 1", "a1a5", true},           // the rook's quiet moves do not count
      {"7k/5K2/6P1/N7/8/8/8/r3B3 b - - 0 1", "a1a5", false},        // it could take the bishop instead
      {"7k/5K2/6P1/N7/8/8/p7/r7 b - - 0 1", "a1a5", true},          // a blocked pawn has no move
      {"7k/5K2/6P1/N7/8/8/1p6/r7 b - - 0 1", "a1a5", false},        // a pawn that can step
  };
  for (const TCase& c : cases) {
    TOwnedChessboard position = FENPosition(c.fen, 6);
    EXPECT_EQ(position->WasBlackMoveForced(MakeMove(c.move)), c.bForced) << c.fen;
  }
}

TEST(UnblockedFigureTests, KingZoneCoverCountsEachFigureOnce) {
  TOwnedChessboard queen = FENPosition("7k/8/8/8/8/8/8/K5Q1 w - - 0 1", 5);
  EXPECT_EQ(queen->CountWhiteFiguresCoveringBlackKingZone(), 1);
  TOwnedChessboard both = FENPosition("7k/R7/8/8/8/8/8/K5Q1 w - - 0 1", 5);
  EXPECT_EQ(both->CountWhiteFiguresCoveringBlackKingZone(), 2);
}

TEST(UnblockedFigureTests, ChainsStartWithoutTheMateInOne) {
  // Rh8 mates at once: the seven-ply entry finds it as the chain's first
  // check with three plies, not with one; the quiet-threat chain never checks.
  TOwnedChessboard one = FENPosition("k7/8/1K6/8/8/8/8/7R w - - 0 1", 1);
  EXPECT_FALSE(one->HasWhiteMateBySafeOrCapturingChecksWithinSevenPlies());
  TOwnedChessboard three = FENPosition("k7/8/1K6/8/8/8/8/7R w - - 0 1", 3);
  EXPECT_TRUE(three->HasWhiteMateBySafeOrCapturingChecksWithinSevenPlies());
  EXPECT_FALSE(three->HasWhiteMateByQuietThreats());
}

}  // namespace
