// The king's routes over a table of allowed squares: the shortest walk of a
// king from one square to another, as the king-walk heuristics plan the
// white king's march toward the black king or into a closed pocket. A
// depth-first search with branch and bound: the eight steps are tried toward
// the target first, the best route found bounds the rest, routes too long
// for the plies left are cut, and long routes with a shortcut in them too.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/nodes/node_control.h"
#include "search/probes/king_walks/king_step_cache.h"
#include "search/probes/king_walks/king_walk_table.h"

namespace {

TSquare FindTempoStep(int square, const TBoardPatternEntry& table, int excluded, TSquare* pFirstStep);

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

bool IsBlackPawnAt(const TChessboard& position, int file, int rank) {
  return IsOnBoard(file, rank) && position.m_Board[MakeSquare(file, rank)] == BLACK_PAWN;
}

// The king may enter a square marked AFTER_PAWNS only past its pawn guards;
// when stepping off the route's start, only a guard on the start itself
// (which the king takes) is past.
bool IsGuardedByBlackPawnElsewhere(const TChessboard& position, int file, int rank, int start) {
  for (int side : {-1, +1})
    if (IsBlackPawnAt(position, file + side, rank + 1) && MakeSquare(file + side, rank + 1) != start) return true;
  return false;
}

// The side squares of a one-step walk that loses a tempo: the king steps from
// S to N through a square beside both, so that it arrives a move later.
TSquare FindSideSquareOfStep(const TBoardPatternEntry& table, int from, int to) {
  const int fileStep = FileOf(to) - FileOf(from), rankStep = RankOf(to) - RankOf(from);
  auto positive = [&](int square) { return table.m_aPlacement[square] > 0; };
  if (fileStep != 0 && rankStep != 0) {
    const int alongFile = MakeSquare(FileOf(from), RankOf(to)), alongRank = MakeSquare(FileOf(to), RankOf(from));
    if (positive(alongFile)) return TSquare(alongFile);
    if (positive(alongRank)) return TSquare(alongRank);
    return NO_SQUARE;
  }
  // A step along the file looks at the neighbouring files, one along the
  // rank at the neighbouring ranks: the start's neighbour first.
  const bool bAlongFile = fileStep == 0;
  const int side = bAlongFile ? 1 : 8;
  const int line = bAlongFile ? FileOf(from) : RankOf(from);
  const int candidates[4] = {from - side, to - side, from + side, to + side};
  for (int i = 0; i < 4; ++i) {
    if (i < 2 ? line == 0 : line == 7) continue;
    if (positive(candidates[i])) return TSquare(candidates[i]);
  }
  return NO_SQUARE;
}

}  // namespace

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

uint8_t TChessboard::FindKingRoute(int fromFile, int fromRank, int toFile, int toRank, const int8_t* pTable,
                                   TSquare* pRoute, uint8_t lengthSoFar, const TKingStepCache* pCache,
                                   uint8_t bestLength) const {
  const int length = lengthSoFar + 1;
  pRoute[lengthSoFar] = TSquare(MakeSquare(fromFile, fromRank));
  if (fromFile == toFile && fromRank == toRank) return uint8_t(length);
  // A walk of more squares than half the plies left and one cannot arrive in
  // time: no further step when it would pass that length. Inside a
  // quicker-mate probe the plies say nothing about the walk.
  if (length + 1 > m_nMoves / 2 + 1 && m_pSearchData->m_nProbeNesting == 0) return KING_ROUTE_NONE;
  if (length >= SHORTCUT_CHECK_LENGTH && HasShortcut(pRoute, length, pCache)) return KING_ROUTE_NONE;
  // The steps the cache allows from here; without its entry (or a cache) any.
  bool bStepsLimited = false;
  TSquareSet allowedSteps{};
  if (pCache) {
    if (const std::optional<TSquareSet> found = pCache->FindSteps(pRoute[lengthSoFar])) {
      allowedSteps = *found;
      bStepsLimited = true;
    }
  }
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
    if (bStepsLimited && !allowedSteps.Contains(TSquare(square))) continue;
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

int8_t TChessboard::FindShortestWhiteKingRoute(int fromFile, int fromRank, int toFile, int toRank,
                                               const TBoardPatternEntry& table, TSquare* pRoute) {
  const int start = MakeSquare(fromFile, fromRank), target = MakeSquare(toFile, toRank);
  pRoute[0] = TSquare(start);
  if (start == target) return 1;
  const std::optional<TSquareSet> allowedSteps = table.m_RouteCache.FindSteps(start);
  if (MustRouteSearchGiveUp(*this)) return -1;

  const int sf = toFile >= fromFile ? 1 : -1, sr = toRank >= fromRank ? 1 : -1;
  const bool bFileOuter = fromFile != toFile;
  uint8_t best = KING_ROUTE_NONE;
  TSquare bestRoute[64];
  for (int outer : {1, 0, -1}) {
    for (int inner : {1, 0, -1}) {
      const int fileStep = (bFileOuter ? outer : inner) * sf, rankStep = (bFileOuter ? inner : outer) * sr;
      if (fileStep == 0 && rankStep == 0) continue;
      const int file = fromFile + fileStep, rank = fromRank + rankStep;
      if (!IsOnBoard(file, rank)) continue;
      const int square = MakeSquare(file, rank);
      if (best != KING_ROUTE_NONE && SquareDistance(square, target) >= best) continue;
      if (allowedSteps && !allowedSteps->Contains(TSquare(square))) continue;
      const int8_t mark = table.m_aPlacement[square];
      if (mark == KING_ROUTE_BARRED) continue;
      if (mark == KING_ROUTE_AFTER_PAWNS && IsGuardedByBlackPawnElsewhere(*this, file, rank, start)) continue;
      const uint8_t length = FindKingRoute(file, rank, toFile, toRank, table.m_aPlacement, pRoute, 1,
                                           &table.m_RouteCache, best);
      if ((length & 0x80) || (best != KING_ROUTE_NONE && length >= best)) continue;
      std::copy(pRoute, pRoute + length, bestRoute);
      best = length;
    }
  }
  if (best == KING_ROUTE_NONE) return -1;
  std::copy(bestRoute, bestRoute + best, pRoute);
  if (best > 2) PreferSecondSquareWithoutBlackCheck(table, pRoute);
  return int8_t(best);
}

// Of the squares beside the start that lead on to the route's third square,
// the king takes the first one where Black gets no check: a check would
// cost the walk a tempo.
void TChessboard::PreferSecondSquareWithoutBlackCheck(const TBoardPatternEntry& table, TSquare* pRoute) {
  const int start = pRoute[0];
  if (m_Board[start] != EMPTY && m_Board[start] != WHITE_KING) return;
  const bool bBlackToMove = m_nMoves % 2 == 0;
  if (bBlackToMove && m_BlackKingChecker != CHECKER_NONE) return;
  TSquareSet candidates;
  for (int square = 0; square < 64; ++square)
    if (table.m_aPlacement[square] > 0 && SquareDistance(square, start) == 1 && SquareDistance(square, pRoute[2]) == 1)
      candidates.AddUnique(TSquare(square));
  if (candidates.m_nCount < 2) return;

  TChessboardRestorer restorer(m_Board[start] == EMPTY ? this : nullptr);
  if (m_Board[start] == EMPTY) {
    SetSquare(m_WhiteKing.Square(), EMPTY);
    PutFigureOn(WHITE_KING, TSquare(start));
  }
  for (int i = 0; i < candidates.m_nCount; ++i) {
    const TChessboard& mover = bBlackToMove ? PlayBlackPassOnNextPly() : *this;
    TChessboard& child = mover.CopyToNextPly();
    TMove step{TSquare(start), candidates.m_aSquares[i], 0, 0};
    if (child.MakeWhiteMove(step) != MM_MADE || child.HasBlackCheckingMove()) continue;
    pRoute[1] = candidates.m_aSquares[i];
    return;
  }
}

TSquare TChessboard::FindKingPathFirstStep(uint8_t steps, int square, const TBoardPatternEntry& table,
                                            const TSquareList64& visited, int excluded, TSquare* pFirstStep) {
  if (m_pProblem && IsStopMeantForThread(*this)) return NO_SQUARE;
  const std::optional<TSquareSet> allowedSteps = table.m_RouteCache.FindSteps(square);
  const int file = FileOf(square), rank = RankOf(square);
  if (steps == 1) return FindTempoStep(square, table, excluded, pFirstStep);

  TSquareList64 passed = visited;
  passed.AddUnique(TSquare(square));
  const bool bOnBlackPawn = m_Board[square] == BLACK_PAWN;
  for (int fileStep : {-1, 0, 1}) {
    for (int rankStep : {-1, 0, 1}) {
      if ((fileStep == 0 && rankStep == 0) || !IsOnBoard(file + fileStep, rank + rankStep)) continue;
      const int next = MakeSquare(file + fileStep, rank + rankStep);
      if (allowedSteps && !allowedSteps->Contains(TSquare(next))) continue;
      // Standing on a black pawn the king has taken it: the squares that
      // pawn guarded open up.
      const bool bFreedByPawn = bOnBlackPawn && fileStep != 0 && rankStep == -1 &&
                                table.m_aPlacement[next] == KING_ROUTE_AFTER_PAWNS;
      if (table.m_aPlacement[next] <= 0 && !bFreedByPawn) continue;
      if (passed.Contains(TSquare(next))) continue;
      const TSquare reached = FindKingPathFirstStep(uint8_t(steps - 1), next, table, passed, excluded, nullptr);
      if (reached == NO_SQUARE) continue;
      if (pFirstStep) *pFirstStep = TSquare(next);
      return reached;
    }
  }
  return NO_SQUARE;
}

namespace {

// The last step of a path: the neighbour (or, through a side square, the
// square beside it) nearest the target by the table's distances.
TSquare FindTempoStep(int square, const TBoardPatternEntry& table, int excluded, TSquare* pFirstStep) {
  const int file = FileOf(square), rank = RankOf(square);
  TSquare answer = NO_SQUARE;
  for (int fileStep : {-1, 0, 1}) {
    for (int rankStep : {-1, 0, 1}) {
      if ((fileStep == 0 && rankStep == 0) || !IsOnBoard(file + fileStep, rank + rankStep)) continue;
      const int next = MakeSquare(file + fileStep, rank + rankStep);
      if (table.m_aPlacement[next] <= 0 || next == excluded) continue;
      const TSquare side = FindSideSquareOfStep(table, square, next);
      if (side == NO_SQUARE) continue;
      TSquare candidate = side;
      if (fileStep == 0 || rankStep == 0) {
        candidate = TSquare(next);
        if (std::abs(side - square) == (fileStep == 0 ? 1 : 8) && table.m_aRouteLengths[side] < table.m_aRouteLengths[next] &&
            side != excluded)
          candidate = side;
      }
      if (table.m_aRouteLengths[candidate] == KING_ROUTE_NONE) continue;
      if (answer == NO_SQUARE || table.m_aRouteLengths[candidate] < table.m_aRouteLengths[answer]) answer = candidate;
    }
  }
  if (answer != NO_SQUARE && pFirstStep) *pFirstStep = answer;
  return answer;
}

}  // namespace
