#include <gtest/gtest.h>

#include <string>

#include "board/search_data.h"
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
