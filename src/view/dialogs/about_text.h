#pragma once
// The text of the about window and its cutting into plain pieces and links.

#include <string>
#include <vector>

// The product, its version and build, its web link, and the credits.
std::string GetAboutText();

// Consecutive pieces that together give the text: each is plain text or one
// link, which runs from "http://" or "https://" (any case) to the next blank
// or line break, or to the end of the text.
std::vector<std::string> SplitTextAtLinks(const std::string& text);
bool IsLinkPiece(const std::string& piece);
