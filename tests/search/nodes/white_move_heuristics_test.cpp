#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

// The special heuristics' verdict on a white move as the deepening steps ask
// it, in whatever pass the node runs.
class WhiteMoveHeuristicsTest : public ::testing::Test {
 protected:
  void SetUpPosition(const char* fen, TSpecialHeuristics word, uint8_t passKind = 1) {
    m_pProblem = std::make_unique<TSearchProblem>(fen, 9, passKind);
    Node().m_SpecialHeuristics = word;
  }
  TChessboard& Node() { return m_pProblem->Root(); }
  TSearchData& Data() { return *Node().m_pSearchData; }
  bool IsRefused(const char* move, TSquare keySquare = NO_SQUARE) {
    const TPlayed played = Play(Node(), move);
    EXPECT_EQ(played.m_nResult, MM_MADE) << move;
    return played.m_pChild->TestWhiteMoveAgainstSpecialHeuristics(keySquare) == WHITE_MOVE_REFUSED;
  }

  std::unique_ptr<TSearchProblem> m_pProblem;
};

// Key bishop e5 on the long diagonal toward the black king h8 (pawn g7 in
// between); a second bishop c3 behind it on the same ray in the second one.
constexpr const char* KEY_BISHOP = "7k/6p1/8/4B3/8/8/8/K7 w - - 0 1";
constexpr const char* KEY_BISHOP_BACKED = "7k/6p1/8/4B3/8/2B5/8/K7 w - - 0 1";

TEST_F(WhiteMoveHeuristicsTest, KeyFigureStaysOnItsLineTowardTheBlackKing) {
  SetUpPosition(KEY_BISHOP, SH_KEYWHITEFIGURE);
  const TSquare e5 = 36;
  EXPECT_TRUE(IsRefused("e5d6", e5)) << "leaves the diagonal";
  EXPECT_FALSE(IsRefused("e5f6", e5)) << "toward the king";
  EXPECT_EQ(Data().m_sqKeySquare, 45) << "the key figure is followed to f6";
  EXPECT_FALSE(IsRefused("e5d4", e5)) << "away from the king, still on the line";
  EXPECT_FALSE(IsRefused("a1b1", e5)) << "another figure's move";
  EXPECT_EQ(Data().m_sqKeySquare, e5);

  Data().m_bKeyWhiteFigureIsRook = 1;
  EXPECT_FALSE(IsRefused("e5d6", e5)) << "a key rook's line must be a file or a rank";
}

TEST_F(WhiteMoveHeuristicsTest, KeyFigureMayLeaveWhenASecondLinePieceHoldsTheRay) {
  SetUpPosition(KEY_BISHOP_BACKED, SH_KEYWHITEFIGURE);
  EXPECT_FALSE(IsRefused("e5d6", 36));
}

TEST_F(WhiteMoveHeuristicsTest, NoKeySquareRefusesNothing) {
  SetUpPosition(KEY_BISHOP, SH_KEYWHITEFIGURE);
  EXPECT_FALSE(IsRefused("e5d6"));
  EXPECT_EQ(Data().m_sqKeySquare, NO_SQUARE);
}

// Black king e5 in the open; rook e1 behind knight e3.
constexpr const char* OPEN_KING = "8/8/8/4k3/8/4N3/8/K3R3 w - - 0 1";
// Black king h8 held to h7 by the rook g1.
constexpr const char* CORNERED_KING = "7k/8/8/8/8/2K5/8/6R1 w - - 0 1";

TEST_F(WhiteMoveHeuristicsTest, SurroundedKingRuleNeverRefusesADoubleCheck) {
  SetUpPosition(CORNERED_KING, SH_ASSERTBLACKKINGSURROUNDED);
  EXPECT_TRUE(IsRefused("g1b1")) << "the rook lets the king out of the corner";
  EXPECT_FALSE(IsRefused("c3c4")) << "the king keeps its one flight";
  SetUpPosition(OPEN_KING, SH_ASSERTBLACKKINGSURROUNDED);
  EXPECT_FALSE(IsRefused("e3c4")) << "double check";
  EXPECT_FALSE(IsRefused("e3g4")) << "double check";
  Data().m_bAssertBKSStrict = 1;
  EXPECT_TRUE(IsRefused("e3c4")) << "the strict form counts flights whatever the check";
}

TEST_F(WhiteMoveHeuristicsTest, RulesApplyInEveryPassTheNodeRuns) {
  for (const uint8_t passKind : {0, 1, 2}) {
    SetUpPosition(CORNERED_KING, SH_ASSERTBLACKKINGSURROUNDED, passKind);
    EXPECT_TRUE(IsRefused("g1b1")) << int(passKind);
  }
}

// Bishop d4 on the black king's long diagonal, pawn g7 between.
TEST_F(WhiteMoveHeuristicsTest, BishopMayNotLeaveTheBlackKingsDiagonal) {
  SetUpPosition("7k/6p1/8/8/3B4/8/8/K7 w - - 0 1", SH_KEEPKINGONTHEEDGE | SH_DONTLEAVEMAINDIAGONAL);
  Data().m_bKeepKingStrict = 1;
  EXPECT_TRUE(IsRefused("d4c5"));
  EXPECT_FALSE(IsRefused("d4e5")) << "along the diagonal";
  EXPECT_FALSE(IsRefused("d4b2")) << "along the diagonal, away from the king";
  Data().m_bKeepKingStrict = 0;
  EXPECT_FALSE(IsRefused("d4c5")) << "only while the king is held strictly";
}

}  // namespace
