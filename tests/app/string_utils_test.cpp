/*
 * Checks the text helpers on small inputs worked out by hand, with most weight on empty input,
 * characters of more than one byte and groups of bits that cross a byte.
 */
#include "app/string_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TrimBlanks, RemovesOnlyOuterSpaces) {
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("\ta "), "\ta");
  EXPECT_EQ(TrimBlanks("   "), "");
}

TEST(ToAlphanum5, GroupsFiveBitsLeastSignificantFirst) {
  // Bits 1, 0, 1, 1, 0 | 1: the groups 13 and 1.
  const uint8_t bits[] = {0b101101};
  // The digits run from 0 to 9 and then from a to v, so 13 is d.
  EXPECT_EQ(ToAlphanum5(bits, 6), "d1");
  // Only the first three bits count: 1, 0, 1 give 5.
  EXPECT_EQ(ToAlphanum5(bits, 3), "5");
  EXPECT_EQ(ToAlphanum5(bits, 0), "");
  uint8_t full[40];
  std::fill(std::begin(full), std::end(full), 0xFF);
  // The 320 bits make 64 groups of 31, the highest digit, v.
  EXPECT_EQ(ToAlphanum5(full, 320), std::string(64, 'v'));
}

TEST(LetterCaseToAlphanum5, OneBitPerLetter) {
  EXPECT_EQ(LetterCaseToAlphanum5("Ab"), "1");
  EXPECT_EQ(LetterCaseToAlphanum5("abc"), "0");
  EXPECT_EQ(LetterCaseToAlphanum5("0(1)"), "");
  // Digits and brackets are skipped: A, B, c, D, E | F give 27 and 1.
  EXPECT_EQ(LetterCaseToAlphanum5("A1B(cDEF"), "r1");
}

TEST(NumberTexts, PaddingAndHex) {
  EXPECT_EQ(IntToZeroPaddedString(7, 3), "007");
  // The width is a minimum, so a longer number is not cut.
  EXPECT_EQ(IntToZeroPaddedString(1234, 2), "1234");
  EXPECT_EQ(IntToZeroPaddedString(5), "5");
  EXPECT_EQ(IntToZeroPaddedString(0xFFFFFFFF), "-1");  // read as signed, as settings are written
  EXPECT_EQ(ZeroPadToTwo(""), "00");
  EXPECT_EQ(ZeroPadToTwo("7"), "07");
  EXPECT_EQ(ZeroPadToTwo("123"), "123");
  EXPECT_EQ(GlobalFlagsToHexText(0x240), "240h");
  EXPECT_EQ(GlobalFlagsToHexText(0), "0h");
  EXPECT_EQ(GlobalFlagsToHexText(0xABCDEF12), "abcdef12h");
}

TEST(CharacterEdits, TrimAndRemoveWholeCharacters) {
  EXPECT_EQ(TrimCharacter("--a-b--", U'-'), "a-b");
  EXPECT_EQ(TrimCharacter("----", U'-'), "");
  // Trimming stops at the first other character, so the inner ą stays.
  EXPECT_EQ(TrimCharacter("ąaąbą", U'ą'), "aąb");
  // "ć" shares its first byte with "ą": only whole characters go.
  EXPECT_EQ(TrimCharacter("ćaą", U'ą'), "ća");
  std::string text = "a-b--c-";
  RemoveCharacter(text, U'-');
  EXPECT_EQ(text, "abc");
  text = "łąłkał";
  RemoveCharacter(text, U'ł');
  EXPECT_EQ(text, "ąka");
}

TEST(SplitString, KeepsEmptyFieldsAndAppends) {
  struct TCase {
    std::string text;
    std::vector<std::string> fields;
  };
  const TCase cases[] = {
      {"a,,b,", {"a", "", "b", ""}},
      {"abc", {"abc"}},
      {"", {""}},
      {",", {"", ""}},
      {std::string("a,b\0,c", 6), {"a", "b"}},  // up to the first zero character
  };
  for (const TCase& test : cases) {
    // The entry already present shows that the fields are appended and the vector is not cleared.
    std::vector<std::string> fields = {"kept"};
    SplitString(test.text, ',', fields);
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), test.fields.begin(), test.fields.end());
    EXPECT_EQ(fields, expected) << test.text;
  }
}

TEST(StringUtils, CopyValueAndTextOwnsItsText) {
  TValueAndText source{0x123456789abcdefULL, "Kb1 Qa2#"};
  TValueAndText destination{7, "old"};
  EXPECT_EQ(&CopyValueAndText(destination, source), &destination);
  // Changing the source after the copy shows that the destination does not share its text.
  source.m_Text = "changed";
  EXPECT_EQ(destination.m_nValue, 0x123456789abcdefULL);
  EXPECT_EQ(destination.m_Text, "Kb1 Qa2#");
  CopyValueAndText(destination, destination);
  EXPECT_EQ(destination.m_Text, "Kb1 Qa2#") << "a copy onto itself keeps the text";
}
