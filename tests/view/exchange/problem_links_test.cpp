/*
 * Descriptions are cut into plain and linked segments, and the tests compare whole splits at once
 * by flattening each segment with Pieces, where nothing after the bar means plain text.
 * BuildProblemDatabaseUrls is tried on database markers and web addresses, FindProblemLinks and
 * SegmentDescription on web addresses, and the token reader and marker search on their own.
 */
#include "view/exchange/problem_links.h"

#include <gtest/gtest.h>

#include "app/settings.h"

namespace {

// The segments as "text|address" pieces.
std::vector<std::string> Pieces(const std::vector<TLinkSegment>& segments) {
  std::vector<std::string> pieces;
  for (const TLinkSegment& segment : segments) pieces.push_back(segment.m_wsText + "|" + segment.m_sLink);
  return pieces;
}

std::string Yacpdb(const std::string& digits) { return "http://" + GetProblemDatabaseHost('Y') + "/?id=" + digits; }

TEST(ProblemDatabaseUrlsTest, MarkersBecomeLinksBetweenPlainTexts) {
  const std::string pdb = "https://" + GetProblemDatabaseHost('P') + "/search.jsp?expression=PROBID='P";
  const std::string meson = "http://" + GetProblemDatabaseHost('M') + "/meson/pidsearch.pl?pid=4711&type=search";
  struct TCase {
    const char* m_sDescription;
    std::vector<std::string> m_vPieces;
  };
  // An empty list stands for a call that returns false and leaves no segments. A marker needs its
  // capital letter directly before the digits, or yacpdb= in either case, and no letter in front:
  // XP123 is none. Y12 behind an accented letter is none either, while the dash before Y13 lets
  // that one through, so the character before a marker has to be read as UTF-8 and not as a byte.
  const TCase cases[] = {
      {"p123 y45", {}},
      {"see yAcPdB=77", {"see |", "yAcPdB=77|" + Yacpdb("77")}},
      {"XP123", {}},
      {"(P123)", {"(|", "P123|" + pdb + "123'", ")|"}},
      {"ends with Y", {}},
      {"Yacpdb", {}},
      {"Y123abc", {"Y123|" + Yacpdb("123"), "abc|"}},
      {"M4711", {"M4711|" + meson}},
      {"Y1 Y2", {"Y1|" + Yacpdb("1"), " |", "Y2|" + Yacpdb("2")}},
      {"HTTP www", {}},
      {"Source: P0001234, see Y12",
       {"Source: |", "P0001234|" + pdb + "0001234'", ", see |", "Y12|" + Yacpdb("12")}},
      {"at http://a.org/x?q=1, more", {"at |", "http://a.org/x?q=1|http://a.org/x?q=1", ", more|"}},
      {"\xC3\xA9Y12 \xE2\x80\x94Y13", {"\xC3\xA9Y12 \xE2\x80\x94|", "Y13|" + Yacpdb("13")}},
      {"no markers here", {}},
  };
  for (const TCase& c : cases) {
    std::vector<TLinkSegment> segments;
    EXPECT_EQ(BuildProblemDatabaseUrls(c.m_sDescription, segments), !c.m_vPieces.empty()) << c.m_sDescription;
    EXPECT_EQ(Pieces(segments), c.m_vPieces) << c.m_sDescription;
    // The segments must join back to the description, with no text lost or doubled. Without a link
    // there are no segments, and nothing to join.
    std::string joined;
    for (const TLinkSegment& segment : segments) joined += segment.m_wsText;
    if (!segments.empty()) {
      EXPECT_EQ(joined, c.m_sDescription);
    }
  }
}

TEST(ProblemDatabaseUrlsTest, WebLinksEndDifferentlyInTheTwoSplits) {
  std::vector<TLinkSegment> byMarkers;
  ASSERT_TRUE(BuildProblemDatabaseUrls("x https://a.org/p,q:r s", byMarkers));
  // Segment 0 is the plain text before the link. Here the comma ends the address, while the split
  // by FindProblemLinks below keeps the comma and colon and stops at the blank.
  EXPECT_EQ(byMarkers[1].m_wsText, "https://a.org/p");
  std::vector<TLinkSegment> byLink;
  ASSERT_TRUE(FindProblemLinks("x https://a.org/p,q:r s", byLink));
  EXPECT_EQ(Pieces(byLink), (std::vector<std::string>{"x |", "https://a.org/p,q:r|https://a.org/p,q:r", " s|"}));
  // Behind a letter the link is no marker, but it is still a web link.
  EXPECT_EQ(SegmentDescription("abchttp://a.org").size(), 2u);
  std::vector<TLinkSegment> none;
  EXPECT_FALSE(FindProblemLinks("plain text", none));
  EXPECT_TRUE(none.empty());
}

TEST(ProblemDatabaseUrlsTest, TokenReadsDigitsAndValue) {
  // The digits keep their leading zeros and the value drops them. The end is the offset behind the
  // last digit: 7 characters of YACPDB= and 4 digits make 11.
  const TLinkToken token = ReadProblemLinkToken("YACPDB=0042x", 0);
  EXPECT_EQ(token.m_sDigits, "0042");
  EXPECT_EQ(token.m_nValue, 42);
  EXPECT_EQ(token.m_nEnd, 11u);
  // The Y at offset 1 has a letter before it and is passed over, so the search goes on to the G at
  // offset 4.
  EXPECT_EQ(FindNextProblemLinkMarker("aY1 G7", 0), 4u);
}

}  // namespace
