/*
 * Checks how a year, the word after a colon and a problem database key are picked out of free
 * source text, and what comes back when there is none.
 */
#include "board/text/position_text.h"

#include <gtest/gtest.h>

TEST(SourceText, FindsYearsAfterASeparator) {
  // The result is the index of the separator, here the space at 7, not of the first digit.
  EXPECT_EQ(FindYearInText("Tourney 1985-1986", 0), 7);
  EXPECT_EQ(FindYearInText("Tourney 1985-1986", 8), -1);  // '-' is no separator
  EXPECT_EQ(FindYearInText("Magazine (1912)", 0), 9);
  EXPECT_EQ(FindYearInText("x/2001 and 1999", 0), 1);
  EXPECT_EQ(FindYearInText("x/2001 and 1999", 2), 10);
  EXPECT_EQ(FindYearInText("1985", 0), -1);
  EXPECT_EQ(FindYearInText("Issue 3456", 0), -1);
  // The start index may lie past the end of the text.
  EXPECT_EQ(FindYearInText("1985", 9), -1);
}

TEST(SourceText, WordAfterTheColon) {
  EXPECT_EQ(GetWordAfterColon("Meson: 12345 (x)"), "12345");
  EXPECT_EQ(GetWordAfterColon("PDB:   P0001234"), "P0001234");
  // Without a colon the first word is returned.
  EXPECT_EQ(GetWordAfterColon("no colon"), "no");
  EXPECT_EQ(GetWordAfterColon("end:"), "");
}

TEST(SourceText, ProblemDatabaseKeys) {
  EXPECT_EQ(GetProblemDatabaseKey("PDB P1234567"), "P1234567");
  EXPECT_EQ(GetProblemDatabaseKey("Yacpdb 98765 "), "Y98765");
  EXPECT_EQ(GetProblemDatabaseKey("Meson: 42 (8/8/8/8/8/8/8/K6k w - - 0 1)"), "M42");
  // The number alone gives no key: this placement lacks a black king.
  EXPECT_EQ(GetProblemDatabaseKey("Meson: 42 (8/8/8/8/8/8/8/K6x w - - 0 1)"), "");
  EXPECT_EQ(GetProblemDatabaseKey("Meson: 42 (8/8/8/8/8/8/8/8 w - - 0 1)"), "");
  EXPECT_EQ(GetProblemDatabaseKey("Meson: 42 )8/8/8/8/8/8/8/K6k w - - 0 1("), "");
  EXPECT_EQ(GetProblemDatabaseKey("P"), "");
  EXPECT_EQ(GetProblemDatabaseKey("Smith, John"), "");
  EXPECT_EQ(GetProblemDatabaseKey(""), "");
}
