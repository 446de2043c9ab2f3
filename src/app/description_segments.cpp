/*
 * Walks the segments along the text, start being the length matched so far, and cuts the list at
 * the first mismatch.
 */
#include "app/description_segments.h"

#include <algorithm>

bool TrimSegmentsToText(std::vector<TDescriptionSegment>& segments, std::string_view text, bool bAllowLinks) {
  size_t start = 0;
  for (auto segment = segments.begin(); segment != segments.end(); ++segment) {
    const size_t end = start + segment->m_wsText.size();
    if (end <= text.size() && text.compare(start, segment->m_wsText.size(), segment->m_wsText) == 0) {
      start = end;
      continue;
    }
    const auto hasLink = [](const TDescriptionSegment& later) { return !later.m_sLink.empty(); };
    if (!bAllowLinks && std::any_of(segment + 1, segments.end(), hasLink)) return false;
    // With segments "abc" and "def" and the text "abcd.", start is 3 here and the second segment
    // becomes "d.".
    segment->m_wsText = text.substr(start);
    segments.erase(segment + 1, segments.end());
    return true;
  }
  return true;
}
