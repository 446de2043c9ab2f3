/*
 * Checks the table of chess theme names in several languages and the translation of a problem's
 * tags through it. Translating changes the problem's tags and the shared AllTags alike, so the
 * fixture empties AllTags before each test; tags the table does not know stay as they are.
 */
#include "problems/files/theme_tags.h"

#include <gtest/gtest.h>

#include "problems/problem.h"

namespace {

class ThemeTags : public testing::Test {
 protected:
  void SetUp() override {
    CompleteThemeTagTexts();
    AllTags.clear();
  }

  std::set<std::string> Translate(std::set<std::string> tags, int language) {
    TProblem problem;
    problem.m_setTags = tags;
    AllTags.insert(tags.begin(), tags.end());
    TranslateThemeTags(problem, language);
    return problem.m_setTags;
  }
};

using S = std::set<std::string>;

TEST_F(ThemeTags, TableHasItsRowsInEveryLanguage) {
  ASSERT_EQ(ThemeTagTable.size(), 52u);
  EXPECT_EQ(ThemeTagTable[27].m_wsText[0], "mat Beniowskiego");
  EXPECT_EQ(ThemeTagTable[27].m_wsText[2], "smothered mate");
  EXPECT_TRUE(ThemeTagTexts[0].contains("totalna bierność :)"));
  EXPECT_TRUE(ThemeTagTexts[2].contains("favourites"));
}

TEST_F(ThemeTags, TranslatesToTheFirstRowOfTheLanguage) {
  EXPECT_EQ(Translate({"roszada", "my collection"}, 1), (S{"castling", "my collection"}));
  EXPECT_EQ(AllTags, (S{"castling", "my collection"}));
  // Two Polish names share this English one. The way back takes the first row, while a tag already
  // in the wanted language keeps its wording.
  EXPECT_EQ(Translate({"stalemate avoidance"}, 0), (S{"unikanie pata"}));
  EXPECT_EQ(Translate({"zagrożenie patem"}, 0), (S{"zagrożenie patem"}));
  EXPECT_EQ(Translate({"zagrożenie patem"}, 1), (S{"stalemate avoidance"}));
  EXPECT_EQ(Translate({"roszada", "sea snake"}, 2), (S{"castling", "sea snake"}));
  EXPECT_EQ(Translate({"castling"}, 7), (S{"castling"}));  // any other language is English
}

}  // namespace
