/*
 * Checks conversion between UTF-8 and code page 1250, then the repair, cutting and escaping of
 * UTF-8 text. Broken input is expected to give marks or escapes in place, with the text around it
 * kept. Some literals are split, as in "\xFF" "b", because a hex escape would otherwise take the
 * following letter b as another digit.
 */
#include "platform/text.h"

#include <gtest/gtest.h>


namespace {

TEST(TextCodePage, CentralEuropeanLettersRoundTrip) {
  // Polish, Czech, Slovak, Hungarian, Slovenian and Romanian letters of the code page.
  const std::string letters = "Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ Příliš žluťoučký kůň ďábel Ľubomír "
                              "Őrült Űrhajós šđčćž ŠĐČĆŽ Ţară ăâî €„”–";
  const std::string cp1250 = Utf8ToCp1250(letters);
  EXPECT_EQ(cp1250.find('?'), std::string::npos);
  EXPECT_EQ(Cp1250ToUtf8(cp1250), letters);
  EXPECT_EQ(Utf8ToCp1250("ąęłńóśźż"), "\xB9\xEA\xB3\xF1\xF3\x9C\x9F\xBF");
  EXPECT_EQ(Utf8ToCp1250("ĄĘŁŃÓŚŹŻ"), "\xA5\xCA\xA3\xD1\xD3\x8C\x8F\xAF");
}

TEST(TextCodePage, UnrepresentableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1250("Основний"), "????????");
  // The last letter is in the code page, as E9, and the four-byte emoji gives a single mark.
  EXPECT_EQ(Utf8ToCp1250("ñ 中 😀 é"), "? ? ? \xE9");
}

TEST(TextCodePage, IllFormedUtf8BecomesOneQuestionMarkPerBrokenPiece) {
  EXPECT_EQ(Utf8ToCp1250(std::string("a\xFF" "b")), "a?b");
  EXPECT_EQ(Utf8ToCp1250(std::string("a\xC5")), "a?");            // cut at the end
  EXPECT_EQ(Utf8ToCp1250(std::string("\xE2\x82" "x")), "?x");      // cut in the middle
  // C0 can't start a character, so both bytes count separately, while the cut but valid starts
  // above count as one piece.
  EXPECT_EQ(Utf8ToCp1250(std::string("\xC0\xAF")), "??");          // overlong
  EXPECT_EQ(Utf8ToCp1250(std::string("\xED\xA0\x80")), "???");     // surrogate
  EXPECT_EQ(Utf8ToCp1250(std::string("x\0y", 3)), std::string("x\0y", 3));
}

TEST(TextCodePage, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
  const std::string utf8 = Cp1250ToUtf8(all);
  EXPECT_EQ(ToValidUtf8(utf8), utf8);
  EXPECT_EQ(Utf8ToCp1250(utf8), all);
  // Byte 81 has no letter in the page and maps to U+0081, which lets it survive the round trip.
  EXPECT_EQ(Cp1250ToUtf8("\x81"), "\xC2\x81");
}

TEST(Utf8, BrokenPiecesAreReplacedAndTheRestKept) {
  EXPECT_EQ(ToValidUtf8("żółw"), "żółw");
  EXPECT_EQ(ToValidUtf8(std::string("a\xF0\x9F\x98" "b\x80")), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

TEST(Utf8, TextsAreCutForShowingAtACharacterBoundary) {
  struct TCase {
    std::string text;
    size_t limit;
    std::string shown;
  };
  // The limit counts bytes of the text kept, and the ellipsis comes on top: "ab" and a four-byte
  // emoji fit in 6 but not in 5.
  const TCase cases[] = {
      {"short", 6, "short"},
      {"sixsix", 6, "sixsix"},
      {"abcdefghijk", 6, "abcdef\u2026"},
      {"abcde\u017C", 6, "abcde\u2026"},  // the two bytes of the last letter would pass the limit
      {"ab\xF0\x9F\x98\x80" "cd", 5, "ab\u2026"},
      {"ab\xF0\x9F\x98\x80" "cd", 6, "ab\xF0\x9F\x98\x80\u2026"},
  };
  for (const TCase& test : cases) EXPECT_EQ(CutTextForShowing(test.text, test.limit), test.shown) << test.text;
}

// A description that clears the screen and retitles the terminal shows as text.
TEST(Utf8, ControlCharactersAndBrokenBytesAreShownEscaped) {
  EXPECT_EQ(EscapeControlCharacters("\x1B[2J\x1B]0;T\x07 żółw"), "\\x1B[2J\\x1B]0;T\\x07 żółw");
  // C2 9B is a well-formed control character and is shown by its code point; EF BB is incomplete
  // and shown byte by byte.
  EXPECT_EQ(EscapeControlCharacters(std::string("a\0\x7F\xC2\x9B\xEF\xBB" "b", 8)), "a\\x00\\x7F\\u009B\\xEF\\xBB" "b");
  EXPECT_EQ(EscapeControlCharacters("line\n\tnext\r"), "line\\x0A\\x09next\\x0D");
  EXPECT_EQ(EscapeControlCharacters("line\n\tnext\r", TLineBreaks::Keep), "line\n\tnext\\x0D");
}

}  // namespace
