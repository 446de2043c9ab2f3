// The black king's safe route: a depth-first walk of the king from a square
// to the neighbourhood of a target over squares White does not attack,
// nearest candidate first, refusing detours (a step the king could have made
// from an earlier square of the walk). What it learns per square is kept in
// two caller-owned tables across the recursion and across calls. Beside it,
// the same kind of walk for a black bishop: its distance map.

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "search/probes/king_walks/king_route_walk.h"

namespace {

// An attack-table entry answers two questions, each tagged as known: White
// attacks the square with the black king lifted (the king's own steps), and
// with the king standing (the common neighbours of a detour). 255: nothing known.
constexpr uint8_t ATTACKS_UNKNOWN = 255;
constexpr uint8_t LIFTED_KNOWN = 0x01, LIFTED_ATTACKED = 0x02;
constexpr uint8_t STANDING_KNOWN = 0x04, STANDING_ATTACKED = 0x08;

template <uint8_t Known, uint8_t Attacked, typename Ask>
bool CachedAttack(uint8_t& entry, Ask ask) {
  if (entry == ATTACKS_UNKNOWN) entry = 0;
  if (!(entry & Known)) entry |= Known | (ask() ? Attacked : 0);
  return entry & Attacked;
}

// Steps of the black king's safe route.
bool IsRouteStepAttacked(TChessboard& position, int square, uint8_t* pAttacks) {
  return CachedAttack<LIFTED_KNOWN, LIFTED_ATTACKED>(pAttacks[square], [&] {
    TEmptiedSquare lifted(position, position.m_BlackKing.Square());
    return position.IsSquareAttackedByWhiteByRays(FileOf(square), RankOf(square));
  });
}

bool IsRouteDetour(TChessboard& position, int step, const TSquare* pPath, int depth, uint8_t* pAttacks) {
  for (int i = 0; i + 1 < depth; ++i) {
    const int earlier = pPath[i];
    if (SquareDistance(step, earlier) == 1) return true;
    if (SquareDistance(step, earlier) != 2 || i == depth - 2) continue;
    // A free square next to both: the king had a shorter way.
    for (TBitboard common = g_abbKingAttacks[step] & g_abbKingAttacks[earlier]; common;) {
      const int square = PopLowestSquare(common);
      if (IsBlack(position.m_Board[square])) continue;
      const bool attacked = CachedAttack<STANDING_KNOWN, STANDING_ATTACKED>(
          pAttacks[square], [&] { return position.IsSquareAttackedByWhite(FileOf(square), RankOf(square)); });
      if (!attacked) return true;
    }
  }
  return false;
}

}  // namespace

int8_t TChessboard::FindSafeBlackKingRoute(int depth, TSquare* pPath, int from, int target, uint8_t* pAttacks,
                                           int8_t* pResults) {
  const auto collect = [&](int square, int walked, TSquareSet& candidates) {
    for (TBitboard steps = g_abbKingAttacks[square] & ~FiguresOf(BLACK); steps;) {
      const int step = PopLowestSquare(steps);
      if (IsRouteStepAttacked(*this, step, pAttacks)) continue;
      if (std::find(pPath, pPath + walked, step) != pPath + walked) continue;
      if (!IsRouteDetour(*this, step, pPath, walked, pAttacks)) candidates.AddUnique(TSquare(step));
    }
  };
  const int8_t found = WalkKingDepthFirst<false>(*this, depth, pPath, from, target, pResults, collect);
  return found > 0 ? found : BLACK_KING_NO_ROUTE;
}

uint8_t TChessboard::FindSafeBlackKingRouteFromSquare(int from, int target, TSquare* pRoute) {
  TSquare path[66];
  uint8_t attacks[64];
  int8_t results[64];
  std::fill(std::begin(attacks), std::end(attacks), ATTACKS_UNKNOWN);
  std::fill(std::begin(results), std::end(results), int8_t(-1));
  path[0] = TSquare(from);
  const int8_t length = FindSafeBlackKingRoute(1, path, from, target, attacks, results);
  if (length < 0) return BLACK_KING_ROUTE_NONE;
  if (pRoute) std::copy(path, path + length + 1, pRoute);
  return uint8_t(length);
}

// The black bishop's distance map.

namespace {
constexpr int8_t kBishopSteps[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};

bool IsSafeBishopStop(TChessboard& position, int square, int bishop) {
  const int whiteKing = position.m_WhiteKing.Square();
  if (square == whiteKing) return false;
  if (position.CanWhiteWinOnSquareAfterMove(FileOf(square), RankOf(square), bishop, square)) return false;
  if (SquareDistance(square, whiteKing) != 1) return true;
  // Beside the white king the bishop needs another black guard.
  TEmptiedSquare lifted(position, bishop);
  return position.IsSquareAttackedByBlack(FileOf(square), RankOf(square));
}

}  // namespace

void TChessboard::FillBlackBishopDistanceMap(int8_t* pDistances, TSquareList64& frontier, int bishop) {
  while (frontier.m_nCount) {
    TSquareList64 next;
    for (int i = 0; i < frontier.m_nCount; ++i) {
      const int from = frontier.m_aSquares[i];
      for (const auto& step : kBishopSteps) {
        for (int file = FileOf(from) + step[0], rank = RankOf(from) + step[1]; IsOnBoard(file, rank);
             file += step[0], rank += step[1]) {
          const int square = MakeSquare(file, rank);
          const TFigureCode code = m_Board[square];
          if (IsBlack(code) && square != bishop) break;
          if (pDistances[square] < 0) {
            pDistances[square] = int8_t(pDistances[from] + 1);
            if (square == bishop || IsSafeBishopStop(*this, square, bishop)) next.AddUnique(TSquare(square));
          }
          // The walk passes on through the white king's square only.
          if (code != EMPTY && code != WHITE_KING) break;
        }
      }
    }
    frontier = next;
  }
}
