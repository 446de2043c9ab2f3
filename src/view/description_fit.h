#pragma once
// The description line above the board in the width it has: the author
// names before the first link are abbreviated first ("John Ronald Smith"
// becomes "J. R. Smith", four authors or more the first one and " et al."),
// then the text is cut and ended with "...". The segments follow the
// shortened text so that the link areas stay where their texts are drawn.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/string_utils.h"

// The width in pixels of a text drawn in one line.
using TMeasureText = std::function<int(std::string_view text)>;

// The text to draw in the width; the segments are changed to spell it. A
// description without segments counts as one plain segment.
std::string FitDescriptionLine(const std::string& description, const TMeasureText& measure, int width,
                               std::vector<TDescriptionSegment>& segments);

// Abbreviates the author lists before the first link; the joined texts.
std::string ShortenSegments(std::vector<TDescriptionSegment>& segments);
// Comma-separated names, each abbreviated; from an entry with a digit in
// it (a year, a source) on, everything stays. With bKeepFirstName, and for
// four authors or more, the first author and " et al.".
std::string AbbreviateAuthorList(std::string_view text, bool bKeepFirstName);
// The initials of the names before the surname.
std::string AbbreviateName(std::string_view name);
