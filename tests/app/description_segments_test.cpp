/*
 * Checks how TrimSegmentsToText fits a list of description segments to a shortened text, and when
 * it refuses because a link would be lost.
 */
#include "app/string_utils.h"

#include <gtest/gtest.h>

namespace {

// Joined, the texts read "J. Smith, Problem 12 (1990)". The middle segment has the link and the
// first a saved text, so a cut can fall before, inside or after the link.
std::vector<TDescriptionSegment> Segments() {
  return {{"J. Smith, ", "", "John Smith, "}, {"Problem 12", "https://example.org/12", ""}, {" (1990)", "", ""}};
}

std::vector<std::string> Texts(const std::vector<TDescriptionSegment>& segments) {
  std::vector<std::string> texts;
  for (const TDescriptionSegment& segment : segments) texts.push_back(segment.m_wsText);
  return texts;
}

TEST(TrimSegmentsToText, SegmentWhereTheTextDepartsTakesItsRest) {
  auto segments = Segments();
  EXPECT_TRUE(TrimSegmentsToText(segments, "J. Smith, Prob...", true));
  // "J. Smith, " matches whole, so the cut lies in the second segment: it takes "Prob..." and the
  // third is dropped.
  EXPECT_EQ(Texts(segments), (std::vector<std::string>{"J. Smith, ", "Prob..."}));
  EXPECT_EQ(segments[1].m_sLink, "https://example.org/12");
  EXPECT_EQ(segments[0].m_wsSavedText, "John Smith, ");

  segments = Segments();
  EXPECT_TRUE(TrimSegmentsToText(segments, "J. Sm...", true));
  EXPECT_EQ(Texts(segments), (std::vector<std::string>{"J. Sm..."}));
}

TEST(TrimSegmentsToText, TextHoldingAllSegmentsChangesNothing) {
  auto segments = Segments();
  EXPECT_TRUE(TrimSegmentsToText(segments, "J. Smith, Problem 12 (1990)", false));
  EXPECT_EQ(Texts(segments), Texts(Segments()));
  EXPECT_TRUE(TrimSegmentsToText(segments, "J. Smith, Problem 12 (1990) and more", false));
  EXPECT_EQ(Texts(segments), Texts(Segments()));
}

TEST(TrimSegmentsToText, LinksAfterTheCutNeedPermission) {
  auto segments = Segments();
  // The cut in the first segment would drop the linked one; without permission the list stays
  // untouched.
  EXPECT_FALSE(TrimSegmentsToText(segments, "J. Sm...", false));
  EXPECT_EQ(Texts(segments), Texts(Segments()));
  // Only plain text follows the cut.
  EXPECT_TRUE(TrimSegmentsToText(segments, "J. Smith, Problem 12 (19...", false));
  EXPECT_EQ(Texts(segments), (std::vector<std::string>{"J. Smith, ", "Problem 12", " (19..."}));
}

}  // namespace
