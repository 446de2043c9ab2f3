#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

// The position after White's move from a start position (White to move)
// searched in the given pass with the given special heuristics.
class WhiteMoveCutsTest : public ::testing::Test {
 protected:
  void SetUpPosition(const char* fen, TSpecialHeuristics word, uint8_t passKind = 1) {
    m_pProblem = std::make_unique<TSearchProblem>(fen, 9);
    Node().m_SpecialHeuristics = word;
    Node().m_nPass = passKind;
  }
  TChessboard& Node() { return m_pProblem->Root(); }
  TSearchData& Data() { return *Node().m_pSearchData; }
  // The move played; whether the cuts refuse it.
  bool IsCut(const char* move) {
    const TPlayed played = Play(Node(), move);
    EXPECT_EQ(played.m_nResult, MM_MADE) << move;
    m_pLast = played.m_pChild;
    return m_pLast->IsWhiteMoveCut();
  }

  std::unique_ptr<TSearchProblem> m_pProblem;
  TChessboard* m_pLast = nullptr;
};

// White rook d4, black pawn b5 and knight a8, black king h8.
constexpr const char* SWEEPING_ROOK = "n6k/8/8/1p6/3R4/8/8/6K1 w - - 0 1";

TEST_F(WhiteMoveCutsTest, SweepingRookStaysAboveBlacksPawnsAndOutOfReach) {
  SetUpPosition(SWEEPING_ROOK, SH_SWEEPINGWHITEROOK);
  EXPECT_FALSE(IsCut("d4d1")) << "a move to the first rank is never cut";
  EXPECT_TRUE(IsCut("d4d6")) << "quiet, and the lowest black pawn is below the rook";
  EXPECT_EQ(Data().m_nDoubtfulReason, int32_t(SH_SWEEPINGWHITEROOK));
  EXPECT_FALSE(IsCut("d4d3")) << "every black pawn above the rook";
  EXPECT_TRUE(IsCut("d4c4")) << "a black pawn attacks the rook";
  EXPECT_FALSE(IsCut("d4d8")) << "the rook steps onto the black king's edge line";
}

TEST_F(WhiteMoveCutsTest, SweepingRookNeedsABlackOfficerOrNoWhiteOne) {
  SetUpPosition("7k/8/8/1p6/3R4/8/8/6K1 w - - 0 1", SH_SWEEPINGWHITEROOK);
  EXPECT_FALSE(IsCut("d4d6"));
}

TEST_F(WhiteMoveCutsTest, SafeCaptureOfAnOfficerLiftsTheSweepingRook) {
  SetUpPosition("b6k/8/8/1p6/3R4/8/3n4/6K1 w - - 0 1", SH_SWEEPINGWHITEROOK);
  EXPECT_FALSE(IsCut("d4d2"));
  EXPECT_FALSE(m_pLast->m_SpecialHeuristics & SH_SWEEPINGWHITEROOK);
  EXPECT_TRUE(Node().m_SpecialHeuristics & SH_SWEEPINGWHITEROOK) << "only the line below the capture";
}

TEST_F(WhiteMoveCutsTest, NothingIsCutOutsideThePassesWithHeuristics) {
  for (const uint8_t passKind : {0, 2}) {
    SetUpPosition(SWEEPING_ROOK, SH_SWEEPINGWHITEROOK, passKind);
    EXPECT_FALSE(IsCut("d4d6")) << int(passKind);
    EXPECT_FALSE(IsCut("d4c4")) << int(passKind);
  }
}

TEST_F(WhiteMoveCutsTest, BishopMayNotLeaveTheBlackKingsDiagonalOnlyUnderBothHeuristicsStrictly) {
  const char* fen = "7k/6p1/8/8/8/8/1B6/4K3 w - - 0 1";
  SetUpPosition(fen, SH_KEEPKINGONTHEEDGE | SH_DONTLEAVEMAINDIAGONAL);
  Data().m_bKeepKingStrict = 1;
  EXPECT_FALSE(IsCut("b2c3"));
  EXPECT_TRUE(IsCut("b2a3"));
  Data().m_bKeepKingStrict = 0;
  EXPECT_FALSE(IsCut("b2a3"));
  SetUpPosition(fen, SH_DONTLEAVEMAINDIAGONAL);
  Data().m_bKeepKingStrict = 1;
  EXPECT_FALSE(IsCut("b2a3"));
}

TEST_F(WhiteMoveCutsTest, DoubleCheckIsNeverCutByTheSurroundRule) {
  // Ng6 checks, and uncovers the rook on the h-file.
  SetUpPosition("7k/8/8/8/7N/8/8/K6R w - - 0 1", SH_ASSERTBLACKKINGSURROUNDED);
  EXPECT_FALSE(IsCut("h4g6"));
  EXPECT_EQ(m_pLast->m_BlackKingChecker, CHECKER_DOUBLE);
}

// Black's king e5 in the open against White's queen: a quiet queen move that
// leaves it all its flights is cut, one that takes flights away is not.
TEST_F(WhiteMoveCutsTest, SurroundRuleCutsMovesThatLeaveTheKingItsFlights) {
  const char* fen = "8/8/8/4k3/8/8/8/1Q5K w - - 0 1";
  SetUpPosition(fen, SH_ASSERTBLACKKINGSURROUNDED);
  EXPECT_TRUE(IsCut("b1a2"));
  EXPECT_EQ(Data().m_nDoubtfulReason, int32_t(SH_ASSERTBLACKKINGSURROUNDED));
  EXPECT_FALSE(IsCut("b1d1"));
  SetUpPosition(fen, SH_ASSERTBLACKKINGSURROUNDED, 2);
  EXPECT_FALSE(IsCut("b1a2"));
}

TEST_F(WhiteMoveCutsTest, StrictSurroundRuleCutsEveryMoveLeavingThreeFlights) {
  SetUpPosition("8/8/8/4k3/8/8/8/1Q5K w - - 0 1", SH_ASSERTBLACKKINGSURROUNDED);
  Data().m_bAssertBKSStrict = 1;
  EXPECT_TRUE(IsCut("b1d1"));
  // The cornered king has no flight left.
  SetUpPosition("7k/6pp/8/8/8/8/8/Q6K w - - 0 1", SH_ASSERTBLACKKINGSURROUNDED);
  Data().m_bAssertBKSStrict = 1;
  EXPECT_FALSE(IsCut("a1a2"));
}

TEST_F(WhiteMoveCutsTest, BlockedFigureLeavingItsSquareCutsAfterAMarkedBlackMove) {
  SetUpPosition("7k/8/8/8/8/8/8/K5R1 w - - 0 1", SH_DONTLETFIGUREUNBLOCK);
  Node().m_LastMove.m_Promotion |= 0x80;
  Data().m_bPromotedMoveStrict = 1;
  Data().m_nDLFUSquares = 1;
  Data().m_aDLFUSquares[0] = 50;
  Node().m_aDLFUSquares[0] = 50;
  EXPECT_FALSE(IsCut("g1g2"));
  Node().m_aDLFUSquares[0] = 51;  // the figure moved on
  EXPECT_TRUE(IsCut("g1g2"));
  EXPECT_EQ(Data().m_nDoubtfulReason, int32_t(SH_DONTLETFIGUREUNBLOCK));
  Node().m_LastMove.m_Promotion &= 0x7F;
  EXPECT_FALSE(IsCut("g1g2")) << "only after a marked black move";
}

}  // namespace
