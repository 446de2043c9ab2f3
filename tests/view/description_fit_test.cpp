/*
 * Checks how a description line is shortened to a pixel width: names are abbreviated first, and
 * text that is still too wide is cut and ends in three dots. SegmentDescription splits the line
 * before fitting, and FitDescriptionLine then updates those segments, so that joined together they
 * still spell the fitted text.
 */
#include "view/description_fit.h"

#include <gtest/gtest.h>

#include "view/exchange/problem_links.h"

namespace {

// Every character 7 pixels wide.
int Measure(std::string_view text) {
  int characters = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "\xC5\x81"
  // measures 7, not 14.
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return 7 * characters;
}

TEST(DescriptionFitTest, NamesAreAbbreviatedUpToTheFirstEntryWithADigit) {
  EXPECT_EQ(AbbreviateName("John Ronald Smith"), "J. R. Smith");
  EXPECT_EQ(AbbreviateName("Smith"), "Smith");
  EXPECT_EQ(AbbreviateName(" Anna Lee-Moe"), " A. Lee-Moe");
  EXPECT_EQ(AbbreviateName("\xC5\x81ukasz Nowak"), "\xC5\x81. Nowak");
  EXPECT_EQ(AbbreviateAuthorList("John Ronald Smith, 1990 Anna Maria Lee", false), "J. R. Smith, 1990 Anna Maria Lee");
  EXPECT_EQ(AbbreviateAuthorList("Ann Bo, Cid Dee, Eve Fay, Gus Hal, Ian Jo, Magazine 1990", false),
            "Ann Bo et al., Magazine 1990");
}

TEST(DescriptionFitTest, FiveAuthorsFitOnceAbbreviatedWithTheFirstAsWritten) {
  const std::string description = "Ann Bo, Cid Dee, Eve Fay, Gus Hal, Ian Jo, Magazine 1990, Y123";
  std::vector<TDescriptionSegment> segments = SegmentDescription(description);
  ASSERT_EQ(segments.size(), 2u);
  // The whole text has 62 characters against a limit of 40; the shortened one has 34.
  const std::string fitted = FitDescriptionLine(description, Measure, 7 * 40, segments);
  EXPECT_EQ(fitted, "Ann Bo et al., Magazine 1990, Y123");
  EXPECT_EQ(segments[0].m_wsText + segments[1].m_wsText, fitted);
  EXPECT_EQ(segments[1].m_wsText, "Y123");
}

TEST(DescriptionFitTest, TooWideTextIsCutAndTheSegmentsFollow) {
  std::vector<TDescriptionSegment> plain;
  // Ten pixels hold one character, less than the dots need, and the text comes back uncut.
  EXPECT_EQ(FitDescriptionLine("abcdef", Measure, 10, plain), "abcdef");
  const std::string description = "Source Magazine 1990 see Y123456 and more";
  std::vector<TDescriptionSegment> segments = SegmentDescription(description);
  const std::string fitted = FitDescriptionLine(description, Measure, 7 * 30, segments);
  EXPECT_LE(Measure(fitted), 7 * 30);
  EXPECT_TRUE(fitted.ends_with("..."));
  std::string joined;
  for (const TDescriptionSegment& segment : segments) joined += segment.m_wsText;
  EXPECT_EQ(joined, fitted);
  EXPECT_EQ(segments.back().m_sLink.empty(), false);  // the cut runs through the link
}

}  // namespace
