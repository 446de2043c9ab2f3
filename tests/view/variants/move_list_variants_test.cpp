#include "view/variants/move_list_variants.h"

#include <gtest/gtest.h>

#include "app/settings.h"
#include "board/chessboard.h"
#include "problems/problem.h"
#include "problems/variants/variant.h"
#include "view/answering_host.h"
#include "view/exchange/clipboard_exchange.h"
#include "view/shown_problem_support.h"
#include "view/view_state.h"

namespace {

TVariant Variant(const std::string& text) {
  TVariant variant;
  variant.Parse(text, false);
  return variant;
}

// One problem in the game's initial position, shown, with the main variant
// 1.e4 e5 2.Nf3 and the saved variants of the test.
class MoveListVariantsTest : public ShownProblemTest {
 protected:
  void SetUp() override {
    ShownProblemTest::SetUp();
    m_nSavedLanguage = g_nLanguageId;
    g_nLanguageId = 1;
    TProblem& problem = AddProblem(1);
    for (const char* text : {"{Main variant} e2-e4 e7-e5 Ng1-f3", "{Italian} e2-e4 e7-e5 Bf1-c4",
                             "{French} e2-e4 e7-e6 d2-d4"}) {
      TVariant variant = Variant(text);
      problem.m_mapVariants.emplace(variant.m_wsName, variant);
    }
    ShowFirstProblem();
  }
  void TearDown() override {
    ShownProblemTest::TearDown();
    g_nLanguageId = m_nSavedLanguage;
  }
  const TChessboard* Shown() { return g_pCurrentChessboard.load(); }

  TAnsweringHost m_Host;
  int32_t m_nSavedLanguage = 1;
};

// A listed move takes its comment in the main variant while the line
// follows it, else in the saved variant that follows the line longest; the
// moves stepped back over count as listed.
TEST_F(MoveListVariantsTest, AListedMoveBelongsToTheVariantThatFollowsTheLineThatFar) {
  Play("e4 e6 d4");
  EXPECT_EQ(FindCommentableMove(Problem(), Shown(), 0), (TVariantMoveRef{"Main variant", 0}));
  EXPECT_EQ(FindCommentableMove(Problem(), Shown(), 1), (TVariantMoveRef{"French", 1}));
  EXPECT_EQ(FindCommentableMove(Problem(), Shown(), 2), (TVariantMoveRef{"French", 2}));
  EXPECT_EQ(FindCommentableMove(Problem(), Shown(), 3), std::nullopt);

  StepBackDisplayedPosition(false, true);
  StepBackDisplayedPosition(false, true);
  EXPECT_EQ(ListedLine(Problem(), Shown()).size(), 3u);
  EXPECT_EQ(FindCommentableMove(Problem(), Shown(), 2), (TVariantMoveRef{"French", 2}));
}

TEST_F(MoveListVariantsTest, ACommentIsStoredWithoutItsBrackets) {
  EXPECT_TRUE(StoreMoveComment(Problem(), {"Italian", 2}, "[the] Italian]"));
  EXPECT_EQ(Problem().m_mapVariants.at("Italian").m_vMoves[2].m_wsComment, "[the Italian");
  EXPECT_FALSE(StoreMoveComment(Problem(), {"Italian", 2}, "quiet"));
  EXPECT_EQ(Problem().m_mapVariants.at("Italian").m_vMoves[2].m_wsComment, "quiet");
}

// The French leaves the line at Black's first move; the Italian and the
// main variant go on in two ways after the moves made.
TEST_F(MoveListVariantsTest, MarkersStandWhereVariantsLeaveOrSplitFromTheLine) {
  Play("e4 e5");
  const std::vector<TBranchMarker> markers = FindBranchMarkers(Problem(), Shown());
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0].m_nPly, 1u);
  EXPECT_EQ(markers[0].m_setVariants, std::set<std::string>{"French"});
  EXPECT_EQ(markers[1].m_nPly, 2u);
  EXPECT_EQ(markers[1].m_setVariants, (std::set<std::string>{"Italian", "Main variant"}));
}

TEST_F(MoveListVariantsTest, TheBranchMenuListsEachVariantThenEachMoveLabel) {
  const auto& variants = Problem().m_mapVariants;
  const std::vector<const TVariant*> candidates = {&variants.at("Italian"), &variants.at("Main variant")};
  const std::vector<TBranchMenuItem> items = BuildBranchMenu(candidates, 2, 2);
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].m_sText, "Variant Italian (2. Bf1-c4 etc.)");
  EXPECT_EQ(items[0].m_sLabel, "");
  EXPECT_TRUE(items[2].m_sText.empty());
  EXPECT_EQ(items[3].m_sText, "2. Bf1-c4 (Italian)");
  EXPECT_EQ(items[3].m_sLabel, "2. Bf1-c4");
  EXPECT_EQ(items[4].m_sVariant, "Main variant");

  g_nLanguageId = 0;
  EXPECT_EQ(BuildBranchMenu(candidates, 3, 2)[0].m_sText, "Wariant Italian (2...Bf1-c4 itd.)");
  g_nLanguageId = 1;

  // Ids run from 1900 to 1999: a hundred variants leave no room for labels.
  std::vector<const TVariant*> many(150, &variants.at("French"));
  const std::vector<TBranchMenuItem> full = BuildBranchMenu(many, 0, 0);
  EXPECT_EQ(full.size(), BRANCH_MENU_CAPACITY);
  EXPECT_FALSE(full.back().m_sText.empty());
  EXPECT_TRUE(full.back().m_sLabel.empty());
}

TEST(BranchLabel, StopsRightAfterTheMoveItNames) {
  EXPECT_EQ(BranchLabelStopPlies("3...Kc2", 9), 3);  // Black's move 3 at 9 plies
  EXPECT_EQ(BranchLabelStopPlies("3. Kc2", 9), 4);
  EXPECT_EQ(BranchLabelStopPlies("1. e4", 9), 8);
  EXPECT_EQ(BranchLabelStopPlies("", 9), std::nullopt);
  EXPECT_EQ(BranchLabelStopPlies("12", 9), std::nullopt);
}

}  // namespace
