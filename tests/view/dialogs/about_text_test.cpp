/*
 * Checks that text is split at its web links into pieces that join up to the original, and that
 * the about text names its version.
 */
#include "view/dialogs/about_text.h"

#include <gtest/gtest.h>

TEST(AboutText, PiecesAndLinks) {
  using TPieces = std::vector<std::string>;
  EXPECT_EQ(SplitTextAtLinks("see https://a.org/x"), (TPieces{"see ", "https://a.org/x"}));  // a link at the end
  EXPECT_EQ(SplitTextAtLinks("no links here"), TPieces{"no links here"});
  EXPECT_EQ(SplitTextAtLinks("HTTP://A.ORG\nand http://b.org c"),
            (TPieces{"HTTP://A.ORG", "\nand ", "http://b.org", " c"}));
  // Empty text still gives one piece, an empty one.
  EXPECT_EQ(SplitTextAtLinks(""), TPieces{""});
  EXPECT_TRUE(IsLinkPiece("Https://x"));
  EXPECT_FALSE(IsLinkPiece("see "));
  const std::string about = GetAboutText();
  EXPECT_TRUE(about.starts_with("Corvanel 8.0"));
  EXPECT_NE(about.find("Ver. 8.0 rev. 0 64bit"), std::string::npos);
}
