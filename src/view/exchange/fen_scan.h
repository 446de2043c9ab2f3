#pragma once
// The scan of a text file of any format for FEN placements that the open
// problem file lacks: the placements of each line, and the lines that name
// a position no problem of the open file starts from.

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The FEN placements of a line, in order. A placement starts at any
// character that is not a blank, a tab or a line break: eight ranks joined
// by "/", each adding up to exactly eight squares (a digit 1-8 counts its
// value, each of KQRBNPkqrbnp one), exactly one "K" and one "k", and then
// the end of the line, a blank, a tab or a line break. After a placement
// the scan goes on behind its letters, digits and "/"; after anything else
// at the next character.
std::vector<std::string> FindFenPlacements(std::string_view line);

struct TFenScan {
  size_t m_nFound = 0;                      // placements in the whole text
  std::vector<std::string> m_vMissingLines;  // a line once for each placement the index lacks
};

// Every line of the text (a longer line is read in pieces of 2047
// characters) against the index of placements.
TFenScan ScanForMissingFens(std::istream& text, const std::unordered_map<std::string, int32_t>& index);
