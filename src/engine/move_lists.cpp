#include "engine/move_lists.h"

#include <algorithm>

#include "app/string_utils.h"
#include "board/move_text.h"

namespace {

bool AllFoundIn(const TMoveList& moves, const TMoveList& in) {
  return std::all_of(moves.begin(), moves.end(), [&in](const TMove& move) {
    return std::any_of(in.begin(), in.end(), [&move](const TMove& other) { return other.IsSameMove(move); });
  });
}

}  // namespace

// Both directions: a list that names one move twice never equals a list
// with another move in its place.
bool TMoveList::SameMovesAnyOrder(const TMoveList& a, const TMoveList& b) {
  return a.size() == b.size() && AllFoundIn(a, b) && AllFoundIn(b, a);
}

TMoveList ParseWhiteMoveList(std::string_view text, bool bRefuseDuplicates) {
  TMoveList moves;
  moves.m_bRefuseDuplicates = bRefuseDuplicates;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
    const std::string word = TrimBlanks(text.substr(start, end - start));
    if (!word.empty()) moves.Add(String2Move(word, true));
    start = end + 1;
  }
  return moves;
}
