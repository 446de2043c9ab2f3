/*
 * Checks the two helpers that take pasted text apart: splitting at a set of separators, and
 * reducing move text to the bare moves.
 */
#include "app/string_utils.h"

#include <gtest/gtest.h>

namespace {

using L = std::vector<std::string>;

TEST(SplitStringAtAnyOf, EmptyPiecesInsideButNoneAtTheEnd) {
  std::vector<std::string> pieces{"old"};
  SplitStringAtAnyOf("a,,b,", pieces, ",");
  EXPECT_EQ(pieces, (L{"a", "", "b"}));
  // The separators are single characters, so "\r\n" counts as two and leaves an empty piece
  // between them.
  SplitStringAtAnyOf("a\r\nb", pieces, "\r\n");
  EXPECT_EQ(pieces, (L{"a", "", "b"}));
  SplitStringAtAnyOf("", pieces, ",");
  EXPECT_TRUE(pieces.empty());
}

TEST(StripMoveTextDecorations, DropsNumbersCommentsAndSigns) {
  // The spaces around a dropped comment both stay, and an unclosed parenthesis removes the rest of
  // the text.
  const std::pair<const char*, const char*> cases[] = {
      {"1. e4 e5 2. Nf3+ (best) Nc6!", " e4 e5  Nf3  Nc6"},
      {"1...e5", "..e5"},
      {"1.e4", "e4"},
      {"10. Qxh7#", " Qh7"},
      {"0-0 e4 (open", "0-0 e4 "},
      {"Nf3?!\r\nRe1", "Nf3Re1"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(StripMoveTextDecorations(text), expected) << text;
}

}  // namespace
