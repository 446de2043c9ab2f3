#include <gtest/gtest.h>

#include "board/record/search_data.h"
#include "search/solve_support.h"

namespace {

struct TGeometryCase {
  const char* m_sName;
  const char* m_sFEN;
  bool m_bPins;
};

const TGeometryCase GEOMETRY_CASES[] = {
    {"one rook pinned beside the king", "7k/6r1/8/8/8/8/8/Q4K2 w - - 0 1", true},
    {"two rooks, the nearer beside the king", "7k/6r1/8/8/8/2r5/8/Q4K2 w - - 0 1", true},
    {"the queen beside the king", "7k/6Q1/8/8/8/8/8/5K2 b - - 0 1", false},
    {"the rook not beside the king", "7k/8/5r2/8/8/8/8/Q4K2 w - - 0 1", false},
    {"a knight between", "7k/6r1/8/8/3n4/8/8/Q4K2 w - - 0 1", false},
    {"no common diagonal", "7k/6r1/8/8/8/8/8/1Q3K2 w - - 0 1", false},
};

TEST(QueenPinQuickTest, RecognisesTheQueenPinningARookBesideTheKing) {
  for (const TGeometryCase& entry : GEOMETRY_CASES) {
    TSearchProblem problem(entry.m_sFEN, 21, 1);
    EXPECT_EQ(problem.Root().IsQueenPinningRookBesideBlackKing(), entry.m_bPins) << entry.m_sName;
  }
}

TEST(QueenPinQuickTest, ADirectMateLeavesThePatternUnrecorded) {
  // Qxg7 mates at once, so the threat and the direct search both mate.
  TSearchProblem problem("7k/6r1/7K/8/8/8/8/Q7 w - - 0 1", 21, 1);
  TChessboard& root = problem.Root();
  TSearchData& data = *root.m_pSearchData;
  const TSpecialHeuristics word = root.m_SpecialHeuristics;
  EXPECT_FALSE(root.QuickTestQueenPinsRookBesideBlackKing(nullptr));
  EXPECT_TRUE(data.m_pPlyStack[21].m_LastMove.IsPass());  // the threat search ran: White passed
  EXPECT_EQ(data.m_bQueenRookPatternStored, 0);
  EXPECT_FALSE(root.m_wFlags & F_ROOT_PREPARATION_MARK);
  EXPECT_EQ(data.m_shQueenPinTestDepth, -1);
  EXPECT_EQ(root.m_SpecialHeuristics, word);
  EXPECT_EQ(root.m_nMoves, 21);
}

TEST(QueenPinQuickTest, NeverRunsInTheFinalPassInCheckOrWithFewPlies) {
  TSearchProblem finalPass("7k/6r1/7K/8/8/8/8/Q7 w - - 0 1", 21, 2);
  EXPECT_FALSE(finalPass.Root().QuickTestQueenPinsRookBesideBlackKing(nullptr));
  TSearchProblem shortSearch("7k/6r1/7K/8/8/8/8/Q7 w - - 0 1", 19, 1);
  EXPECT_FALSE(shortSearch.Root().QuickTestQueenPinsRookBesideBlackKing(nullptr));
}

// The threat search lets White pass, re-bases a copy of that in the slot
// below to each depth i it tries, with i + 1 plies left: the deepest depth
// tried (0: none).
template <int nBlackNodeKind>
int DeepestThreatDepthTried(const char* fen, uint16_t plies) {
  TSearchProblem problem(fen, plies, 1);
  TChessboard& root = problem.Root();
  TChessboard& threat = root.m_pSearchData->m_pPlyStack[plies - 1];
  threat.m_LastMove = TMove{0, 8, 0, 0};
  EXPECT_FALSE(root.QuickTestQueenPinsRookBesideBlackKing<nBlackNodeKind>(nullptr));
  return threat.m_LastMove.IsPass() ? threat.m_nMoves - 1 : 0;
}

TEST(QueenPinQuickTest, TheThreatSearchReachesAThirdOfThePliesInEveryKind) {
  // White threatens nothing: depths 2, 4 ... (21 / 3 | 1) + 1 are tried.
  constexpr const char* NO_THREAT = "7k/6r1/8/8/8/8/8/Q4K2 w - - 0 1";
  EXPECT_EQ(DeepestThreatDepthTried<NODE_KIND_SOLVING>(NO_THREAT, 21), 8);
  EXPECT_EQ(DeepestThreatDepthTried<NODE_KIND_DEFENCE_REPORT>(NO_THREAT, 21), 8);
  EXPECT_EQ(DeepestThreatDepthTried<NODE_KIND_DEFENCE_PROOF>(NO_THREAT, 21), 8);
  // A queen beside the king never starts it.
  EXPECT_EQ(DeepestThreatDepthTried<NODE_KIND_DEFENCE_REPORT>("7k/6Q1/8/8/8/8/8/5K2 b - - 0 1", 21), 0);
}

}  // namespace
