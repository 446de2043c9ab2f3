/*
 * Checks how ShowSearchResults steps through the hits in g_SearchResult and what it tells the user
 * on the way. No search is run: Found writes the hits into the global directly. The fake navigator
 * plays the window, so each problem it is sent to becomes the shown one from which the next step
 * starts.
 */
#include "view/dialogs/search_result.h"

#include <gtest/gtest.h>

namespace {

const std::string NONE = "No problem found that matches search criteria";

class TFakeNavigator final : public TSearchNavigator {
 public:
  // False until GoToProblem is called or a test sets m_bShown. The id is written in either case.
  bool ShownProblemId(int32_t& id) const override {
    id = m_nShown;
    return m_bShown;
  }
  void GoToProblem(int32_t id, const TUserText& statusText) override {
    m_nShown = id;
    m_bShown = true;
    m_sStatus = statusText.Current();
  }
  void Inform(const std::string& text) override { m_vBoxes.push_back(text); }
  void ClearLineDisplay() override { ++m_nCleared; }

  int32_t m_nShown = 0;
  bool m_bShown = false;
  std::string m_sStatus;
  std::vector<std::string> m_vBoxes;
  int m_nCleared = 0;
};

class SearchResults : public ::testing::Test {
 protected:
  void SetUp() override {
    // The result is global and would otherwise carry hits and criteria lines over from the test
    // before.
    ClearSearchResult();
    g_SearchResult.m_vCriteriaLines.clear();
  }
  // Replaces the hits and puts the index back to the first one. The message is left alone, so a
  // test sets it separately.
  void Found(std::set<int32_t> ids, TSearchResult::TSimilar similar = TSearchResult::TSimilar::No) {
    g_SearchResult.m_setIds = std::move(ids);
    g_SearchResult.m_nIndex = 0;
    g_SearchResult.m_Similar = similar;
  }
  TFakeNavigator m_Window;
};

}  // namespace

TEST_F(SearchResults, BeforeAnySearchNothingIsFound) {
  for (const TSearchStep step : {TSearchStep::Next, TSearchStep::Previous}) {
    EXPECT_FALSE(ShowSearchResults(m_Window, step, false));
  }
  EXPECT_EQ(m_Window.m_vBoxes, (std::vector<std::string>{NONE, NONE}));
  EXPECT_EQ(m_Window.m_nCleared, 2);

  g_SearchResult.m_vCriteriaLines = {"Search by FEN code: 8/8/8/8/8/8/8/8"};
  EXPECT_FALSE(ShowSearchResults(m_Window, TSearchStep::First, false));
  // The criteria lines follow after a blank line, each closed by a line break.
  EXPECT_EQ(m_Window.m_vBoxes.back(), NONE + "\n\nSearch by FEN code: 8/8/8/8/8/8/8/8\n");
}

TEST_F(SearchResults, StepsThroughTheHitsAndStopsAtTheEnds) {
  Found({3, 7, 12});
  ASSERT_TRUE(ShowSearchResults(m_Window, TSearchStep::First, false));
  EXPECT_EQ(m_Window.m_nShown, 3);
  EXPECT_EQ(m_Window.m_sStatus,
            "Found problems that match criteria: 3 (use F3/Shift+F3 to navigate to next/previous matching problem)");
  // A step beyond either end returns false, shows the same box as an empty result and leaves the
  // shown problem where it is.
  EXPECT_FALSE(ShowSearchResults(m_Window, TSearchStep::Previous, false));
  EXPECT_EQ(m_Window.m_vBoxes, std::vector<std::string>{NONE});
  EXPECT_EQ(m_Window.m_nShown, 3);

  // Two steps lead from 3 over 7 to 12, the last of the three hits.
  ASSERT_TRUE(ShowSearchResults(m_Window, TSearchStep::Next, false));
  ASSERT_TRUE(ShowSearchResults(m_Window, TSearchStep::Next, false));
  EXPECT_EQ(m_Window.m_nShown, 12);
  EXPECT_EQ(m_Window.m_sStatus, "Problem 3 of 3 that match criteria");
  EXPECT_FALSE(ShowSearchResults(m_Window, TSearchStep::Next, false));
  EXPECT_EQ(m_Window.m_nShown, 12);
  ASSERT_TRUE(ShowSearchResults(m_Window, TSearchStep::Previous, false));
  EXPECT_EQ(m_Window.m_sStatus, "Problem 2 of 3 that match criteria");
}

TEST_F(SearchResults, AProblemOutsideTheHitsMovesToItsNeighbours) {
  Found({3, 7, 12});
  m_Window.m_bShown = true;
  // Problem 8 is no hit and lies between 7 and 12, so each direction has a neighbour to go to.
  m_Window.m_nShown = 8;
  ASSERT_TRUE(ShowSearchResults(m_Window, TSearchStep::Next, false));
  EXPECT_EQ(m_Window.m_nShown, 12);
  EXPECT_EQ(g_SearchResult.m_nIndex, 0u);  // the index is not moved
  // The first step moved the window to 12. From there a step back would also give 7 and prove
  // nothing about problem 8.
  m_Window.m_nShown = 8;
  ASSERT_TRUE(ShowSearchResults(m_Window, TSearchStep::Previous, false));
  EXPECT_EQ(m_Window.m_nShown, 7);
}

TEST_F(SearchResults, ASingleHitHasNoHint) {
  Found({5});
  ASSERT_TRUE(ShowSearchResults(m_Window, TSearchStep::First, false));
  // With one hit there is nothing to step to, so the hint about F3 is left out.
  EXPECT_EQ(m_Window.m_sStatus, "Found problems that match criteria: 1");
}

TEST_F(SearchResults, SimilarPositionsAreToldOnceAtTheNextStep) {
  Found({4, 9}, TSearchResult::TSimilar::Untold);
  // The first display tells of similar problems in the status text only. The box comes with the
  // next step, and once, as the step back adds none.
  ASSERT_TRUE(ShowSearchResults(m_Window, TSearchStep::First, true));
  EXPECT_TRUE(m_Window.m_vBoxes.empty());
  EXPECT_TRUE(m_Window.m_sStatus.starts_with("Found similar problems: 2"));
  ASSERT_TRUE(ShowSearchResults(m_Window, TSearchStep::Next, false));
  ASSERT_TRUE(ShowSearchResults(m_Window, TSearchStep::Previous, false));
  EXPECT_EQ(m_Window.m_vBoxes, std::vector<std::string>{"Only similar positions found"});
}

TEST_F(SearchResults, AFailedSearchShowsItsMessageEveryTime) {
  Found({4});
  g_SearchResult.m_wsMessage = "Illegal regular expression.\n\nError details:\nbracket";
  // The message goes before the hits: problem 4 is never shown, and showing the message does not
  // use it up.
  for (int call = 0; call < 2; ++call) EXPECT_FALSE(ShowSearchResults(m_Window, TSearchStep::Next, false));
  EXPECT_EQ(m_Window.m_vBoxes.size(), 2u);
  EXPECT_EQ(m_Window.m_vBoxes[1], g_SearchResult.m_wsMessage);
  EXPECT_FALSE(m_Window.m_bShown);
}
