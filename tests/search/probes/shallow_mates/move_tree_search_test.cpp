#include <gtest/gtest.h>

#include <sstream>

#include "app/settings.h"
#include "board/record/search_data.h"
#include "search/analysis/move_lists/move_tree_log.h"
#include "search/search_problem_support.h"
#include "support/positions.h"
#include "support/scoped_setting.h"

namespace {

constexpr const char* MATE_IN_TWO = "3k1K2/8/8/1B6/8/2Q5/8/8 w - - 0 1";
// The black king h8 is shut in by its own rook and pawns; Qxd4 takes the
// knight, which no pawn can take back.
constexpr const char* KNIGHT_TAKEN = "6rk/6pp/8/8/3n4/8/8/3Q2K1 w - - 0 1";

std::string Tree(const TMoveTreeNode& tree) {
  std::ostringstream text;
  tree.WriteTree(text, 0);
  return text.str();
}

}  // namespace

TEST(MoveTreeSearch, DeepensToTheMateAndKeepsTheLinesThatWork) {
  TSearchProblem problem(MATE_IN_TWO, 3);
  TChessboard& position = problem.Root();
  TMove out{};
  TMoveTreeNode tree;
  EXPECT_EQ(position.FindMateWithMoveTree(1, out, true, &tree), RESULT_NO_MATE) << "one ply: a mate in one only";
  EXPECT_TRUE(tree.m_Children.empty());
  EXPECT_EQ(position.FindMateWithMoveTree(3, out, true, &tree), RESULT_MATE);
  EXPECT_EQ(MoveText(out), "f8g7");
  ASSERT_EQ(tree.m_Children.size(), 1u);
  EXPECT_EQ(MoveText(tree.m_Children[0]->m_Move), "f8g7");
  EXPECT_FALSE(tree.m_Children[0]->m_Children.empty()) << Tree(tree);  // every black reply with its mate
}

TEST(MoveTreeSearch, BlackNodeMatedStalematedOrRefuting) {
  struct Case {
    const char* fen;
    bool bMated;
  } cases[] = {
      {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", true},     // checkmated already
      {"k7/8/1QK5/8/8/8/8/8 b - - 0 1", false},     // stalemated
      {"3k4/6K1/8/1B6/8/2Q5/8/8 b - - 0 1", true},  // every reply mated in one
      {"4k3/8/8/8/8/8/8/R3K3 b - - 0 1", false},    // no mate in one after Kd7
  };
  for (const Case& c : cases) {
    TSearchProblem problem(c.fen, 2);
    TMoveTreeNode tree;
    EXPECT_EQ(problem.Root().FindMateWithMoveTreeBlackNode(2, false, &tree), c.bMated) << c.fen;
    if (!c.bMated) {
      EXPECT_TRUE(tree.m_Children.empty()) << c.fen;
    }
  }
}

TEST(MoveTreeSearch, TheKnightCaptureRule) {
  // Without the screening the shut-in king is taken on trust: a score, not a
  // mate, with its move.
  TSearchProblem trusted(KNIGHT_TAKEN, 1);
  TMove out{};
  EXPECT_EQ(trusted.Root().FindMateWithMoveTree(1, out, false, nullptr), RESULT_UNPROVED_MATE);
  EXPECT_EQ(MoveText(out), "d1d4");
  // With it the black node must prove the mate, and here it cannot.
  TSearchProblem screened(KNIGHT_TAKEN, 1);
  EXPECT_EQ(screened.Root().FindMateWithMoveTree(1, out, true, nullptr), RESULT_NO_MATE);
  // A knight a pawn takes back is searched like any other capture.
  TSearchProblem recaptured("6rk/6pp/8/4p3/3n4/8/8/3Q2K1 w - - 0 1", 1);
  EXPECT_EQ(recaptured.Root().FindMateWithMoveTree(1, out, false, nullptr), RESULT_NO_MATE);
}

TEST(MoveTreeSearch, ResultsGoToTheRegisterOnlyDeepInALongSearchAndFailuresOnlyToTheSubregister) {
  // The older rule: the register only in searches of more than 9 plies.
  const TScopedSetting longSearchesOnly(g_bTempRegisterAboveNinePliesOnly, 1);
  // Below the root of a long search: the mate is stored and read back.
  TSearchProblem mate(MATE_IN_TWO, 3);
  TChessboard& position = mate.Root();
  position.m_nRootMoves = 11;
  TMove out{};
  EXPECT_EQ(position.FindMateWithMoveTree(3, out, true, nullptr), RESULT_MATE);
  EXPECT_EQ(position.LookupInTempRegister(3, 3), REGISTER_MATE);
  TMoveTreeNode tree;
  EXPECT_EQ(position.FindMateWithMoveTree(3, out, true, &tree), RESULT_MATE);
  ASSERT_EQ(tree.m_Children.size(), 1u);
  EXPECT_TRUE(tree.m_Children[0]->IsTempRegisterMarker()) << "the register answered";

  // A failure is a doubtful no-mate of the heuristics in force only, which
  // the final pass does not take.
  TSearchProblem failure(MATE_IN_TWO, 3);
  failure.Root().m_nRootMoves = 11;
  EXPECT_EQ(failure.Root().FindMateWithMoveTree(1, out, true, nullptr), RESULT_NO_MATE);
  EXPECT_EQ(failure.Root().LookupInTempRegister(3, 3), REGISTER_DOUBTFUL_NO_MATE);
  EXPECT_EQ(failure.Root().FindMateWithMoveTree(3, out, true, nullptr), RESULT_MATE) << "the final pass searches";

  // A short problem stores nothing.
  TSearchProblem shortProblem(MATE_IN_TWO, 3);
  shortProblem.Root().m_nRootMoves = 9;
  EXPECT_EQ(shortProblem.Root().FindMateWithMoveTree(3, out, true, nullptr), RESULT_MATE);
  shortProblem.Root().m_nRootMoves = 11;
  EXPECT_EQ(shortProblem.Root().LookupInTempRegister(3, 3), REGISTER_UNKNOWN);
}
