#pragma once
// Citations of a problem in online problem databases and web links in a
// description: "Y123" or "YACPDB=123" (Yacpdb), "P0001234" (Pdb), "A12"
// (Albrecht), "M4711" (Meson), "G9" (Gameknot), "S5" (chessStar) and
// "http://..." or "https://...". The description is split into segments,
// plain text and links with the address to open; joined in order the
// segments' texts give the description back unchanged.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/string_utils.h"

// The segment of a description line (its third text stays empty here).
using TLinkSegment = TDescriptionSegment;

// What follows a marker: its digits (possibly none), their value, and the
// position just behind the token.
struct TLinkToken {
  std::string m_sDigits;
  int64_t m_nValue = 0;
  size_t m_nEnd = 0;
};

// Splits the description by every database marker and web link (a web link
// ends at the first character that is no address character). True when at
// least one was found; the segments are appended to an empty list.
bool BuildProblemDatabaseUrls(std::string_view description, std::vector<TLinkSegment>& segments);

// The first web link of the description (it ends at a blank or the end) as a
// link segment between the plain texts around it; false and no segment when
// the description holds none.
bool FindProblemLinks(std::string_view description, std::vector<TLinkSegment>& segments);

// The segments of the description line: the database markers, or when there
// are none, its web link; empty for plain text.
std::vector<TLinkSegment> SegmentDescription(std::string_view description);

// The earliest qualifying marker at or behind from in the text; npos when
// there is none.
size_t FindNextProblemLinkMarker(std::string_view text, size_t from);
// The token at a marker found by FindNextProblemLinkMarker.
TLinkToken ReadProblemLinkToken(std::string_view text, size_t marker);

TLinkSegment MakeLinkSegment(std::string_view text, std::string_view url, std::string_view savedText = {});
void AppendLinkSegment(std::vector<TLinkSegment>& segments, TLinkSegment&& segment);

// Whether the code point is a letter or digit of any alphabet (outside ASCII:
// every code point but the punctuation and symbol blocks).
bool IsLetterOrDigit(char32_t code);
// The code point that ends just before the byte position of the UTF-8 text.
char32_t CodePointBefore(std::string_view text, size_t position);
