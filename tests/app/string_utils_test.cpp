#include "app/string_utils.h"

#include <gtest/gtest.h>

TEST(TrimBlanks, RemovesOnlyOuterSpaces) {
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("\ta "), "\ta");
  EXPECT_EQ(TrimBlanks("   "), "");
}

TEST(ToAlphanum5, GroupsFiveBitsLeastSignificantFirst) {
  // Bits 1, 0, 1, 1, 0 | 1: the groups 13 and 1.
  const uint8_t bits[] = {0b101101};
  EXPECT_EQ(ToAlphanum5(bits, 6), "d1");
  EXPECT_EQ(ToAlphanum5(bits, 3), "5");
  EXPECT_EQ(ToAlphanum5(bits, 0), "");
  uint8_t full[40];
  std::fill(std::begin(full), std::end(full), 0xFF);
  EXPECT_EQ(ToAlphanum5(full, 320), std::string(64, 'v'));
}

TEST(LetterCaseToAlphanum5, OneBitPerLetter) {
  EXPECT_EQ(LetterCaseToAlphanum5("Ab"), "1");
  EXPECT_EQ(LetterCaseToAlphanum5("abc"), "0");
  EXPECT_EQ(LetterCaseToAlphanum5("0(1)"), "");
  // Digits and brackets are skipped: A, B, c, D, E | F give 27 and 1.
  EXPECT_EQ(LetterCaseToAlphanum5("A1B(cDEF"), "r1");
}
