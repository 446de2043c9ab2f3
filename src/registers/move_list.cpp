// TMoveList: adding a move, comparing two lists as sets, and the moves as
// numbered text.

#include "registers/move_list.h"

#include <algorithm>
#include <cstdio>

void TMoveList::Add(const TMove& move) {
  if (m_bRefuseDuplicates && Contains(move.m_From, move.m_To, move.m_Promotion)) return;
  push_back(move);
}

bool TMoveList::Contains(uint8_t from, uint8_t to, uint8_t promotion) const {
  const TMove wanted{TSquare(from), TSquare(to), promotion, 0};
  return std::any_of(begin(), end(), [&](const TMove& listed) { return listed.IsSameMove(wanted); });
}

namespace {

bool AllFoundIn(const TMoveList& moves, const TMoveList& in) {
  return std::all_of(moves.begin(), moves.end(), [&in](const TMove& move) {
    return std::any_of(in.begin(), in.end(), [&move](const TMove& other) { return other.IsSameMove(move); });
  });
}

}  // namespace

// Both directions: a list that names one move twice never equals a list
// with another move in its place, and an answer that repeats a key still
// names the same keys.
bool TMoveList::SameMovesAnyOrder(const TMoveList& a, const TMoveList& b) {
  return AllFoundIn(a, b) && AllFoundIn(b, a);
}

// The moves as numbered text.
namespace {

// From square, "-", to square, then the promoted figure's letter.
std::string CoordinateMoveText(const TMove& move) {
  char text[32];  // room for whatever two ints the format might print
  std::snprintf(text, sizeof text, "%c%d-%c%d", 'a' + FileOf(move.m_From), RankOf(move.m_From) + 1,
                'a' + FileOf(move.m_To), RankOf(move.m_To) + 1);
  std::string result = text;
  switch (move.PromotedKind()) {
    case 0: break;
    case KING: result += 'K'; break;
    case PAWN: result += ' '; break;
    case BISHOP: result += 'B'; break;
    case ROOK: result += 'R'; break;
    case QUEEN: result += 'Q'; break;
    case KNIGHT: result += 'N'; break;
    default: result += 'E'; break;
  }
  return result;
}

}  // namespace

std::string TMoveList::ToNumberedText(bool bNewLines) const {
  std::string text = bNewLines ? "\n" : "";
  for (size_t i = 0; i < size(); ++i) {
    text += std::to_string(i + 1) + ". " + CoordinateMoveText((*this)[i]);
    if (bNewLines) text += "\n";
  }
  return text;
}
