/*
 * Tests the arithmetic of the score byte and then single scoring rule groups, without running the
 * analysis that computes the node values. TScoredNode plays a white move on the next ply and ties
 * board, node values and move values together. A test fills in the node values its rule reads,
 * calls the rule group through Scoring(), and reads the result with Primary() or Secondary(). The
 * predicate tests need only a board.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/record/search_data.h"
#include "search/analysis/analysis_utilities.h"
#include "search/analysis/node_analysis.h"
#include "search/analysis/scoring/main_analysis.h"
#include "search/analysis/scoring/move_scoring.h"
#include "support/positions.h"

// The scoring rules of the main analysis: the score byte, and single rule
// groups weighed alone on a move played into the node's child slot.

namespace {

struct TScoredNode {
  TOwnedChessboard m_Board;
  TNodeAnalysis m_Analysis;
  TMainAnalysis m_Values;
  TMove m_Move;
  TMainAnalysisMove m_MoveValues;

  // 255 marks a diagonal count that is not worked out yet; a zero would pass for a known count.
  // m_MoveValues points at this object's own m_Move, so a node must be used where it was built: a
  // copy would still point into the first one.
  TScoredNode(const char* fen, uint16_t plies, const char* move) : m_Board(FENPosition(fen, plies)) {
    std::fill(std::begin(m_Values.m_abDiagonalMobility), std::end(m_Values.m_abDiagonalMobility), 255);
    m_Move = MakeMove(move);
    TChessboard& child = m_Board->CopyToNextPly();
    EXPECT_EQ(child.MakeWhiteMove(m_Move), MM_MADE) << move;
    m_MoveValues.m_pMove = &m_Move;
    m_MoveValues.m_pChild = &child;
  }
  TMoveScoring Scoring() { return TMoveScoring(*m_Board, m_Analysis, m_Values, m_MoveValues); }
  int8_t Primary() const { return m_MoveValues.Primary(); }
  int8_t Secondary() const { return m_MoveValues.Secondary(); }
};

}  // namespace

TEST(MainAnalysisScoreByte, SumsWrapInEightBitsAndTheByteStaysWithinItsRange) {
  struct TCase {
    uint8_t m_nPrimary, m_nSecondary, m_nSortBias, m_nEntry;
    int8_t m_nByte;
    const char* m_szWhy;
  };
  // The expected bytes follow 4 * primary + secondary + sort bias: 31 * 4 + 2 = 126. Secondary and
  // bias are added in eight bits, so 120 + 10 = 130 becomes -126. The weighted sum is cut, not
  // wrapped: -32 * 4 - 2 = -130 ends at -127, where eight bits would give 126.
  const TCase cases[] = {
      {uint8_t(-32), uint8_t(-2), 0, NO_TABLEBASE_ENTRY, -127, "-130 is cut to -127"},
      {31, 2, 0, NO_TABLEBASE_ENTRY, 125, "126 is cut to 125: 126 marks repetitions"},
      {31, 1, 0, NO_TABLEBASE_ENTRY, 125, "125 stands"},
      {128, 0, 0, NO_TABLEBASE_ENTRY, -127, "a primary score wrapped past 127 counts as negative"},
      {0, 120, 10, NO_TABLEBASE_ENTRY, -126, "secondary score and sort bias wrap before the sign is taken"},
      {2, 0, 0, 0, 3, "a tablebase entry of 0 lowers by 5"},
      {2, 0, 0, 5, 8, "an entry of 5 leaves the score"},
      {2, 0, 0, NO_TABLEBASE_ENTRY, 8, "no entry leaves the score"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ComposeMainAnalysisScore(c.m_nPrimary, c.m_nSecondary, c.m_nSortBias, c.m_nEntry), c.m_nByte) << c.m_szWhy;
}

TEST(MainAnalysisScoreByte, NoMoveDataScoreShortMatesHighestAndLongOnesAsTheLongestScored) {
  struct TCase {
    uint16_t m_nPlies;
    int8_t m_nPrimary, m_nSecondary;
  };
  // 80 plies give the same pair as 56, so the scale is flat from 56 on at the latest. Weighted as
  // in the score byte, the pairs come to -97 for 2 plies, -71 for 20 and -20 for 56 and 80.
  const TCase cases[] = {{2, -24, -1}, {56, -4, -4}, {80, -4, -4}, {20, -16, -7}};
  for (const TCase& c : cases) {
    const TNoMoveProbeScore score = ScoreNoMoveProbe(c.m_nPlies);
    EXPECT_EQ(score.m_nPrimary, c.m_nPrimary) << c.m_nPlies;
    EXPECT_EQ(score.m_nSecondary, c.m_nSecondary) << c.m_nPlies;
  }
}

TEST(MainAnalysisFigureRules, AQueenTakingTheHuntedKnightGainsByBothItsRuleSets) {
  for (const bool bHunt : {false, true}) {
    TScoredNode node("8/8/8/4k3/8/8/3n4/3QK3 w - -", 9, "d1d2");
    // The distance is given by hand and fits the king on e5, three steps from the h-file and from
    // the eighth rank.
    node.m_Values.m_nBlackKingEdgeDistance = 3;
    if (bHunt) node.m_Values.m_nCaptureKnightSquare = TSquare(SquareOf("d2"));
    TMoveScoring scoring = node.Scoring();
    // A queen falls under both rule groups, and their scores add up in the same move values: -3
    // from this one, then a further -2 from the next.
    scoring.ScoreRookOrQueenMove();
    EXPECT_EQ(node.Primary(), bHunt ? -3 : 0);
    scoring.ScoreBishopOrQueenMove();
    EXPECT_EQ(node.Primary(), bHunt ? -5 : 0);
  }
}

TEST(MainAnalysisFigureRules, ARookApproachCountsDoubleUpToFourMoreWithoutARunningPawn) {
  struct TCase {
    const char* m_szFen;
    const char* m_szMove;
    bool m_bRunningPawn;
    int8_t m_nSecondary;
  };
  // The figures fit A as the drop in files plus ranks between rook and black king. From a1 to a7
  // against h8 the ranks fall from 7 to 1, so A = 6; doubling adds at most 4, which gives -(6 + 4)
  // = -10. For A = -2 the doubled value is +4.
  const TCase cases[] = {
      {"7k/8/8/8/8/8/8/R6K w - -", "a1a7", false, -10},  // A = 6
      {"7k/R7/8/8/8/8/8/7K w - -", "a7a5", false, 4},    // A = -2
      {"7k/8/8/8/8/8/8/R6K w - -", "a1a7", true, -6},    // a black pawn runs: A stays
      {"4k3/8/8/8/2R5/8/8/7K w - -", "c4g4", false, 0},  // A = 0
  };
  for (const TCase& c : cases) {
    TScoredNode node(c.m_szFen, 9, c.m_szMove);
    // No pawn stands on c3; the rule goes by the node value alone.
    if (c.m_bRunningPawn) node.m_Values.m_nDangerousBlackPawn = TSquare(SquareOf("c3"));
    node.Scoring().ScoreRookOrQueenMove();
    EXPECT_EQ(node.Secondary(), c.m_nSecondary) << c.m_szMove;
  }
}

TEST(MainAnalysisKingRules, OutOfARookCheckTheKingWantsBothCornersOpenToTheRook) {
  struct TCase {
    const char* m_szFen;
    const char* m_szMove;
    int8_t m_nSecondary;
    const char* m_szWhy;
  };
  // Rook a5 and king d4 span a rectangle whose other corners are a4 and d5. Two corners open to
  // the rook give 1, one gives 0 and none gives -3.
  const TCase cases[] = {
      {"7k/8/4p3/r3K3/8/8/8/8 w - -", "e5d4", 1, "a4 unguarded, d5 held only by the king against two"},
      {"7k/8/4p3/r3K3/8/8/8/R7 w - -", "e5d4", 0, "the white rook guards a4"},
      {"7k/8/8/r3K3/8/8/8/R7 w - -", "e5d4", -3, "no corner: the king holds d5 alone"},
  };
  for (const TCase& c : cases) {
    TScoredNode node(c.m_szFen, 9, c.m_szMove);
    node.m_Values.m_nWhiteKingChecker = BLACK_ROOK;
    node.Scoring().ScoreRookCheck();
    EXPECT_EQ(node.Secondary(), c.m_nSecondary) << c.m_szWhy;
  }
}

TEST(MainAnalysisBlackPawnRules, TakingTheUnprotectedLoneMinorGainsSevenWhateverTakesIt) {
  const char* const moves[] = {"a1a4", "e3d4", "b3a4"};
  for (const char* move : moves) {
    TScoredNode node("7k/8/8/8/n2n4/1P2K3/8/R7 w - -", 9, move);
    // move + 2 skips the from square, so "e3d4" yields "d4". Two knights stand on the board to
    // give rook, king and pawn a capture each; which one counts as the lone minor is set here.
    node.m_Values.m_nLoneBlackMinor = int8_t(SquareOf(move + 2));
    node.m_Values.m_bLoneBlackMinorUnprotected = true;
    node.Scoring().ScoreQueenEnding();
    EXPECT_EQ(node.Primary(), -7) << move;
  }
}

TEST(MainAnalysisPredicates, DiagonalRoomAndPawnBands) {
  TOwnedChessboard board = FENPosition("7k/8/5p2/8/3B4/8/1P6/K7 w - -", 9);
  // d4: e5 and the black pawn on f6; c5, b6, a7; e3, f2, g1; c3 (the white pawn on b2 stops).
  EXPECT_EQ(CountDiagonalMobility(board->m_Board, SquareOf("d4")), 2 + 3 + 3 + 1);
  EXPECT_TRUE(HasBlackPawnInFileBand(board->m_Board, 5, 5, 5));
  EXPECT_FALSE(HasBlackPawnInFileBand(board->m_Board, 5, 6, 5)) << "the band starts at its first rank";
  EXPECT_FALSE(HasBlackPawnInFileBand(board->m_Board, 0, 1, 4));
}

TEST(MainAnalysisPredicates, UnattackedNeighboursOfTheBlackKingAwayFromTheEdge) {
  // Black king h8: its only inner neighbour is g7, which the queen on g1 attacks.
  TOwnedChessboard covered = FENPosition("7k/8/8/8/8/8/8/K5Q1 w - -", 9);
  EXPECT_FALSE(covered->HasUnattackedBlackKingNeighbourOffEdge());
  TOwnedChessboard open = FENPosition("7k/8/8/8/8/8/8/K7 w - -", 9);
  EXPECT_TRUE(open->HasUnattackedBlackKingNeighbourOffEdge());
  EXPECT_FALSE(open->HasUnattackedBlackKingNeighbourInCentre()) << "g7 is not in c3-f6";
  TOwnedChessboard inner = FENPosition("8/6k1/8/8/8/8/8/K7 w - -", 9);
  EXPECT_TRUE(inner->HasUnattackedBlackKingNeighbourInCentre()) << "f6";
}

TEST(MainAnalysisBlackPawnRules, TheQueenBlocksTheRunningPawnAndShouldNotLeaveItsPath) {
  struct TCase {
    const char* m_szFen;
    const char* m_szMove;
    int8_t m_nPrimary;
  };
  const TCase cases[] = {
      {"7k/8/8/Q7/8/3p4/8/K7 w - -", "a5d2", -3},  // onto the square in front of the pawn
      {"7k/8/8/8/8/3p4/3Q4/K7 w - -", "d2a5", 1},  // away from it
  };
  for (const TCase& c : cases) {
    TScoredNode node(c.m_szFen, 9, c.m_szMove);
    // The value is set to the square in front of the pawn, not to the pawn's own d3.
    node.m_Values.m_nRunningBlackPawn = TSquare(SquareOf("d2"));
    node.Scoring().ScoreQueenEnding();
    EXPECT_EQ(node.Primary(), c.m_nPrimary) << c.m_szMove;
  }
}
