#include <algorithm>

#include "registers/move_list.h"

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
