#pragma once
// The description line above the board is drawn in segments: plain text and
// links to online problem databases. When the line is shortened to fit, the
// segments must follow the shortened text so that the link areas stay right.

#include <string>
#include <string_view>
#include <vector>

struct TDescriptionSegment {
  std::string m_wsText;       // visible text
  std::string m_sLink;        // address of the link; empty for plain text
  std::string m_wsSavedText;  // the visible text before abbreviation; empty until abbreviated
};

// Makes the segments spell the text. Segments whose texts in order are a
// prefix of it stay; the segment in which the text departs from them gets
// the rest of the text from its own start, and the segments after it go.
// Without bAllowLinks, a link among those that would go leaves everything
// unchanged and gives false; otherwise true.
bool TrimSegmentsToText(std::vector<TDescriptionSegment>& segments, std::string_view text, bool bAllowLinks);
