#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/search_problem_support.h"
#include "support/positions.h"

namespace {

// Black is walled in and may only pass (one-colour play on the light
// squares); White's king walks h1-g2-h1 and can never give check, so no
// line mates and every line can repeat.
constexpr const char* WALLED_IN = "kb6/p1p5/P1P5/8/8/8/8/7K w - - 0 1";

// The line h1g2, pass, g2h1, pass from a root with the given plies: W3 is
// White to move again, and its only move h1g2 repeats the position four
// plies up.
class NodeRepetitionTest : public ::testing::Test {
 protected:
  void PlayLine(uint16_t rootPlies, uint8_t passKind) {
    m_pProblem = std::make_unique<TSearchProblem>(WALLED_IN, rootPlies, passKind);
    TChessboard& root = m_pProblem->Root();
    root.m_OneColorPlayMode = 1;
    m_pB1 = Step(root, "h1g2");
    m_pW2 = Step(*m_pB1, "a8a8");
    m_pB2 = Step(*m_pW2, "g2h1");
    m_pW3 = Step(*m_pB2, "a8a8");
  }
  static TChessboard* Step(TChessboard& parent, const char* move) {
    const TPlayed played = Play(parent, move);
    EXPECT_EQ(played.m_nResult, MM_MADE) << move;
    return played.m_pChild;
  }
  int16_t PlyValue(const TChessboard& position) const {
    return position.m_pSearchData->m_ashPlyValue[position.m_nMoves];
  }
  int8_t WhiteNode(TChessboard& position) { return position.FindMate<NODE_KIND_SOLVING, 0, 1>(true); }
  int8_t BlackNode(TChessboard& position) { return position.FindMateBlackNode<NODE_KIND_SOLVING, 0>(); }

  std::unique_ptr<TSearchProblem> m_pProblem;
  TChessboard *m_pB1 = nullptr, *m_pW2 = nullptr, *m_pB2 = nullptr, *m_pW3 = nullptr;
};

TEST_F(NodeRepetitionTest, HeuristicPassSkipsTheRepetitionAndReportsHowFarUp) {
  PlayLine(7, 1);
  EXPECT_EQ(WhiteNode(*m_pW3), -3);
  EXPECT_EQ(PlyValue(*m_pW3), 6) << "the plies left of the repeated position";
}

TEST_F(NodeRepetitionTest, HeuristicCodeEndsAtTheRepeatedBlackNodeAsDoubtful) {
  PlayLine(7, 1);
  EXPECT_EQ(BlackNode(*m_pB2), -3) << "below the repeated position the code goes up";
  EXPECT_EQ(BlackNode(*m_pB1), -1);
}

TEST_F(NodeRepetitionTest, FinalPassSearchesTheRepetitionUpToThirteenPlies) {
  PlayLine(17, 2);
  EXPECT_EQ(WhiteNode(*m_pW3), 0);
  EXPECT_EQ(PlyValue(*m_pW3), 0);
}

TEST_F(NodeRepetitionTest, FinalPassSkipsTheRepetitionFromSixteenPliesAndStoresNothing) {
  PlayLine(21, 2);
  EXPECT_EQ(WhiteNode(*m_pW3), -3);
  EXPECT_EQ(PlyValue(*m_pW3), 20);
  EXPECT_EQ(BlackNode(*m_pB1), 0) << "the code ends as no mate at the repeated position";
  TProblem& problem = m_pProblem->Problem();
  EXPECT_EQ(problem.m_tempRegister.Lookup(17, m_pW3->m_Board, 0, 0), REGISTER_UNKNOWN);
}

}  // namespace
