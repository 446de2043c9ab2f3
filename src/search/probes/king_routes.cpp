// The king's routes over a table of allowed squares: the shortest walk of a
// king from one square to another, as the king-walk heuristics plan the
// white king's march toward the black king or into a closed pocket. A
// depth-first search with branch and bound: the eight steps are tried toward
// the target first, the best route found bounds the rest, routes too long
// for the plies left are cut, and long routes with a shortcut in them too.

#include <algorithm>
#include <cstring>
#include <optional>

#include "board/geometry.h"
#include "board/search_data.h"
#include "problems/problem.h"
#include "search/nodes/node_control.h"
#include "search/probes/king_step_cache.h"

namespace {

// A paused problem holds the route search in steps of this length.
constexpr uint32_t ROUTE_PAUSE_MS = 100;
// Below this many squares a route is too short to hold a worthwhile shortcut.
constexpr int SHORTCUT_CHECK_LENGTH = 12;

bool IsOnRoute(const TSquare* pRoute, int length, int square) {
  return std::find(pRoute, pRoute + length, TSquare(square)) != pRoute + length;
}

// Two route squares at least two steps apart along the route but a king's
// step apart on the board: the walk took a detour. With a step cache a
// square whose next steps the cache prescribes may detour.
bool HasShortcut(const TSquare* pRoute, int length, const TKingStepCache* pCache) {
  std::optional<TReaderLockGuard> reader;
  if (pCache) reader.emplace(pCache->m_Lock);
  for (int i = 0; i + 2 < length; ++i) {
    if (pCache && pCache->m_mapSteps.contains(static_cast<int8_t>(pRoute[i]))) continue;
    for (int j = i + 2; j < length; ++j)
      if (SquareDistance(pRoute[i], pRoute[j]) <= 1) return true;
  }
  return false;
}

// A square the king may enter only after taking the black pawns that guard
// it: every black pawn on its capture squares must lie on the route already.
bool ArePawnGuardsTaken(const TChessboard& position, int file, int rank, const TSquare* pRoute, int length) {
  if (rank > 6) return true;
  for (int side : {-1, +1}) {
    const int pawnFile = file + side;
    if (pawnFile < 0 || pawnFile > 7) continue;
    const int pawn = MakeSquare(pawnFile, rank + 1);
    if (position.m_Board[pawn] == BLACK_PAWN && !IsOnRoute(pRoute, length, pawn)) return false;
  }
  return true;
}

// The solving state as the route search obeys it: a stop meant for this
// thread, or a redirect above the redirect's depth, ends the search.
bool MustRouteSearchGiveUp(const TChessboard& position) {
  if (!position.m_pProblem) return false;
  switch (PollSolvingState(position, ROUTE_PAUSE_MS)) {
    case TNodeControl::Search: return false;
    case TNodeControl::Stop: return true;
    case TNodeControl::Redirect: return position.m_nMoves < position.m_pProblem->m_shRedirectMoves;
  }
  return false;
}

}  // namespace

uint8_t TChessboard::FindKingRoute(int fromFile, int fromRank, int toFile, int toRank, const int8_t* pTable,
                                   TSquare* pRoute, uint8_t lengthSoFar, const TKingStepCache* pCache,
                                   uint8_t bestLength) {
  const int length = lengthSoFar + 1;
  pRoute[lengthSoFar] = TSquare(MakeSquare(fromFile, fromRank));
  if (fromFile == toFile && fromRank == toRank) return uint8_t(length);
  // A walk of more squares than half the plies left and one cannot arrive in
  // time: no further step when it would pass that length. Inside a
  // quicker-mate probe the plies say nothing about the walk.
  if (length + 1 > m_nMoves / 2 + 1 && m_pSearchData->m_nProbeNesting == 0) return KING_ROUTE_NONE;
  if (length >= SHORTCUT_CHECK_LENGTH && HasShortcut(pRoute, length, pCache)) return KING_ROUTE_NONE;
  const std::optional<TSquareSet> allowedSteps = pCache ? pCache->FindSteps(pRoute[lengthSoFar]) : std::nullopt;
  if (MustRouteSearchGiveUp(*this)) return KING_ROUTE_NONE;

  const int sx = toFile >= fromFile ? 1 : -1, sy = toRank >= fromRank ? 1 : -1;
  int steps[8][2];
  if (fromFile != toFile) {
    const int order[8][2] = {{sx, sy}, {sx, 0}, {sx, -sy}, {0, sy}, {0, -sy}, {-sx, sy}, {-sx, 0}, {-sx, -sy}};
    std::memcpy(steps, order, sizeof(steps));
  } else {
    const int order[8][2] = {{1, sy}, {0, sy}, {-1, sy}, {1, 0}, {-1, 0}, {1, -sy}, {0, -sy}, {-1, -sy}};
    std::memcpy(steps, order, sizeof(steps));
  }

  uint8_t best = bestLength;
  TSquare bestRoute[64];
  bool bFound = false;
  for (const auto& step : steps) {
    const int file = fromFile + step[0], rank = fromRank + step[1];
    if (!IsOnBoard(file, rank)) continue;
    if (best != KING_ROUTE_NONE && length + SquareDistance(file, rank, toFile, toRank) > best) continue;
    const int square = MakeSquare(file, rank);
    if (allowedSteps && !allowedSteps->Contains(TSquare(square))) continue;
    const int8_t mark = pTable[square];
    if (mark == KING_ROUTE_BARRED) continue;
    if (mark == KING_ROUTE_AFTER_PAWNS && !ArePawnGuardsTaken(*this, file, rank, pRoute, length)) continue;
    if (IsOnRoute(pRoute, length, square)) continue;
    const uint8_t result = FindKingRoute(file, rank, toFile, toRank, pTable, pRoute, uint8_t(length), pCache, best);
    if ((result & 0x80) || (best != KING_ROUTE_NONE && result >= best)) continue;
    std::copy(pRoute, pRoute + result, bestRoute);
    best = result;
    bFound = true;
  }
  if (bFound) std::copy(bestRoute, bestRoute + best, pRoute);
  return best;
}

uint8_t TChessboard::FindKingRouteLength(int fromFile, int fromRank, int toFile, int toRank, TBitboard allowed) const {
  const int target = MakeSquare(toFile, toRank);
  TBitboard reached = SquareBit(MakeSquare(fromFile, fromRank));
  if (reached & SquareBit(target)) return 0;
  TBitboard frontier = reached;
  for (uint8_t steps = 1; frontier; ++steps) {
    TBitboard next = 0;
    for (TBitboard remaining = frontier; remaining;) next |= g_abbKingAttacks[PopLowestSquare(remaining)];
    frontier = next & allowed & ~reached;
    if (frontier & SquareBit(target)) return steps;
    reached |= frontier;
  }
  return KING_ROUTE_NONE;
}
