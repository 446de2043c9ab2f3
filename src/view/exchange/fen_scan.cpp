/*
 * Picks chess placements out of free text and reports those an index does not hold.
 * ScanForMissingFens cuts each line into pieces, FindFenPlacements tries PlacementLength at one
 * position of a piece after another, and each placement found is counted and then looked up by its
 * exact text.
 */
#include "view/exchange/fen_scan.h"

#include <cctype>

namespace {

constexpr size_t LINE_PIECE = 2047;
constexpr std::string_view FIGURE_LETTERS = "KQRBNPkqrbnp";

bool EndsPlacement(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The length of the placement that starts the text; 0 when none does.
size_t PlacementLength(std::string_view text) {
  int ranks = 1, squares = 0, whiteKings = 0, blackKings = 0;
  size_t i = 0;
  for (; i < text.size() && !EndsPlacement(text[i]); ++i) {
    const char c = text[i];
    if (c == '/') {
      // A slash closes a rank, so the rank must be full by then. The count goes up before the
      // test, so an eighth slash is refused.
      if (squares != 8 || ++ranks > 8) return 0;
      squares = 0;
    } else if (c >= '1' && c <= '8') {
      squares += c - '0';
    } else if (FIGURE_LETTERS.find(c) != std::string_view::npos) {
      ++squares;
      whiteKings += c == 'K';
      blackKings += c == 'k';
    } else {
      return 0;
    }
    if (squares > 8) return 0;
  }
  // The last rank has no slash behind it and is checked here: "8/8/8/8/8/8/8/Kk6" ends with 8
  // ranks and 1 + 1 + 6 = 8 squares.
  const bool bValid = ranks == 8 && squares == 8 && whiteKings == 1 && blackKings == 1;
  return bValid ? i : 0;
}

bool IsPlacementCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '/'; }

}  // namespace

std::vector<std::string> FindFenPlacements(std::string_view line) {
  std::vector<std::string> placements;
  for (size_t i = 0; i < line.size();) {
    if (EndsPlacement(line[i])) {
      ++i;
      continue;
    }
    const size_t length = PlacementLength(line.substr(i));
    if (length == 0) {
      ++i;
      continue;
    }
    placements.emplace_back(line.substr(i, length));
    while (i < line.size() && IsPlacementCharacter(line[i])) ++i;
  }
  return placements;
}

TFenScan ScanForMissingFens(std::istream& text, const std::unordered_map<std::string, int32_t>& index) {
  TFenScan scan;
  std::string line;
  while (std::getline(text, line)) {
    if (line.ends_with('\r')) line.pop_back();  // a line of a Windows text
    for (size_t start = 0; start < line.size(); start += LINE_PIECE) {
      const std::string_view piece = std::string_view(line).substr(start, LINE_PIECE);
      for (const std::string& placement : FindFenPlacements(piece)) {
        ++scan.m_nFound;
        // Only the placement is the key; whatever follows it on the line, such as the side to
        // move, plays no part.
        if (!index.contains(placement)) scan.m_vMissingLines.emplace_back(piece);
      }
    }
  }
  return scan;
}
