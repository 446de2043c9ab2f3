// Where the white king may stand in the sea-snake plan, and where it heads
// for. The placement map judges every square by the sea-snake square test;
// a square whose bind holds only by further king steps stays pending until
// one of those steps is shown to lead on to the target. The first step of
// the walk then goes into the key-figure record. The approach square is the
// walk's target: a safe square beside the key figure's squares from which
// the king keeps Black bound.

#include <algorithm>
#include <map>
#include <optional>

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "platform/clock.h"
#include "problems/problem.h"
#include "search/probes/king_walks/king_walk_table.h"

namespace {

void ResolvePendingPlacements(TChessboard& position, int8_t* pMap, const TSeaSnakeRecord& record, TKingStepMap& pending,
                              TKingStepMap& steps);
void FindFirstStepOfWalk(TChessboard& position, const TBoardPatternEntry& entry, TSeaSnakeRecord& record,
                         const TClock& clock);
TSquare FindFallbackApproachSquare(TChessboard& position, TSquare a, TSquare b, int8_t* pMap);

// The first-step search deepens one step at a time; past this many steps a
// single try this slow ends it.
constexpr int FIRST_STEP_PATIENT_STEPS = 16;
constexpr uint64_t FIRST_STEP_SLOW_TRY_MS = 500;
constexpr int FIRST_STEP_MAX_STEPS = 32;

bool HasExtraWhiteKingSquares(const TChessboard& position) {
  return position.m_pProblem && !position.m_pProblem->m_mapExtraWhiteKingSquares.empty();
}

bool IsSquare(int square) { return square >= 0 && square <= 63; }

void PresetPlacementMap(int8_t* pMap, const TSeaSnakeRecord& record) {
  std::fill(pMap, pMap + 64, KING_ROUTE_AFTER_PAWNS);
  if (IsSquare(record.m_nApproachSquare)) pMap[record.m_nApproachSquare] = KING_ROUTE_OPEN;
  if (IsSquare(record.m_nPendulumSquare)) pMap[record.m_nPendulumSquare] = KING_ROUTE_BARRED;
  if (IsSquare(record.m_nPendulumOtherSquare)) pMap[record.m_nPendulumOtherSquare] = KING_ROUTE_BARRED;
}

template <class TVisit>
void ForEachNeighbour(int centre, TVisit&& visit) {
  for (int fileStep : {-1, 0, 1})
    for (int rankStep : {-1, 0, 1}) {
      const int file = FileOf(centre) + fileStep, rank = RankOf(centre) + rankStep;
      if ((fileStep || rankStep) && IsOnBoard(file, rank) && visit(MakeSquare(file, rank))) return;
    }
}

// Steps of the placement map and the approach square.
template <int L, bool bWithExtraSquares>
TKeyFigurePlacement& BuildPlacementMap(TChessboard& position, TKeyFigurePlacement& result, TSeaSnakeRecord& record,
                                       TKingStepMap& steps, const TClock& clock) {
  int8_t map[64];
  PresetPlacementMap(map, record);
  TSquareSet extraSquares;
  if constexpr (bWithExtraSquares) {
    if (HasExtraWhiteKingSquares(position)) position.ListExtraSeaSnakeSquares(extraSquares);
  }
  TKingStepMap pending;
  for (int file = 0; file < 8; ++file) {
    for (int rank = 0; rank < 8; ++rank) {
      const int square = MakeSquare(file, rank);
      if (extraSquares.Contains(TSquare(square))) {
        map[square] = KING_ROUTE_OPEN;
        continue;
      }
      if (square == record.m_nApproachSquare || square == record.m_nPendulumSquare || square == record.m_nPendulumOtherSquare) continue;
      TSquareSet followUps;
      uint8_t pawnFlag = 0;
      const uint8_t answer = position.CanWhiteKingStandOnSeaSnakeSquare<L>(file, rank, record, &followUps, &pawnFlag);
      map[square] = answer != 1 && pawnFlag ? KING_ROUTE_AFTER_PAWNS : int8_t(answer);
      if (answer == 1 && followUps.m_nCount != 0) {
        pending[int8_t(square)] = followUps;
        map[square] = KING_ROUTE_BARRED;
      }
    }
  }
  ResolvePendingPlacements(position, map, record, pending, steps);

  std::copy(map, map + 64, result.m_aMap);
  result.m_nRouteLength = 0;
  TBoardPatternEntryRef entry;
  if (TBoardPatternCache* cache = BoardPatternCacheOf(position)) {
    const TSquare a = record.m_nPendulumSquare, b = record.m_nPendulumOtherSquare, target = record.m_nApproachSquare;
    if constexpr (bWithExtraSquares) ComputeAndStoreBoardPattern(*cache, position, result.m_aMap, a, b, target, steps);
    else StoreInBoardPatternCache(*cache, position, result.m_aMap, a, b, target, steps);
    entry = FindInBoardPatternCache(*cache, position, a, b);
  }
  if (entry) FindFirstStepOfWalk(position, *entry, record, clock);
  else
    record.m_sqRouteStart = NO_SQUARE;
  if constexpr (!bWithExtraSquares) {
    if (record.m_sqRouteStart == NO_SQUARE && HasExtraWhiteKingSquares(position))
      return BuildPlacementMap<L, true>(position, result, record, steps, clock);
  }
  return result;
}

// A pending square resolves when one of its follow-up squares leads on to
// the target over the map as it stands; each resolution may open the way
// for another, so the scan starts again after every one.
void ResolvePendingPlacements(TChessboard& position, int8_t* pMap, const TSeaSnakeRecord& record, TKingStepMap& pending,
                              TKingStepMap& steps) {
  const int target = record.m_nApproachSquare;
  for (bool bResolved = true; bResolved;) {
    bResolved = false;
    for (auto entry = pending.begin(); entry != pending.end() && !bResolved; ++entry) {
      const TSquareSet& followUps = entry->second;
      for (int i = 0; i < followUps.m_nCount && !bResolved; ++i) {
        const int next = followUps.m_aSquares[i];
        TSquare route[64];
        bResolved =
            !IsSquare(target) || !(position.FindKingRoute(FileOf(next), RankOf(next), FileOf(target), RankOf(target),
                                                          pMap, route, 0, nullptr, KING_ROUTE_NONE) &
                                   0x80);
      }
      if (!bResolved) continue;
      pMap[entry->first] = KING_ROUTE_OPEN;
      steps[entry->first] = followUps;
      pending.erase(entry);
    }
  }
}

// The walk's first step, deepened one step at a time; a try that takes too
// long once the walk is long ends the search.
void FindFirstStepOfWalk(TChessboard& position, const TBoardPatternEntry& entry, TSeaSnakeRecord& record,
                         const TClock& clock) {
  const int limit = std::min(position.m_nMoves / 2 + 1, FIRST_STEP_MAX_STEPS);
  const int target = record.m_nApproachSquare;
  if (!IsSquare(target)) return;
  for (int steps = 1; steps < limit; ++steps) {
    const uint64_t start = clock.NowMs();
    record.m_sqRouteStart =
        position.FindKingPathFirstStep(uint8_t(steps), target, entry, TSquareList64{}, target, nullptr);
    if (record.m_sqRouteStart != NO_SQUARE) return;
    if (steps >= FIRST_STEP_PATIENT_STEPS && clock.NowMs() - start >= FIRST_STEP_SLOW_TRY_MS) return;
  }
}

}  // namespace

template <int L>
TKeyFigurePlacement& TChessboard::BuildKeyFigurePlacementMap(TKeyFigurePlacement& result, TSeaSnakeRecord& record,
                                                             TKingStepMap& steps, const TClock& clock) {
  return BuildPlacementMap<L, false>(*this, result, record, steps, clock);
}

template <int L>
TKeyFigurePlacement& TChessboard::BuildKeyFigurePlacementMapWithExtraSquares(TKeyFigurePlacement& result,
                                                                             TSeaSnakeRecord& record,
                                                                             TKingStepMap& steps, const TClock& clock) {
  return BuildPlacementMap<L, true>(*this, result, record, steps, clock);
}

template TKeyFigurePlacement& TChessboard::BuildKeyFigurePlacementMap<0>(TKeyFigurePlacement&, TSeaSnakeRecord&,
                                                                          TKingStepMap&, const TClock&);
template TKeyFigurePlacement& TChessboard::BuildKeyFigurePlacementMap<1>(TKeyFigurePlacement&, TSeaSnakeRecord&,
                                                                          TKingStepMap&, const TClock&);
template TKeyFigurePlacement& TChessboard::BuildKeyFigurePlacementMap<2>(TKeyFigurePlacement&, TSeaSnakeRecord&,
                                                                          TKingStepMap&, const TClock&);
template TKeyFigurePlacement& TChessboard::BuildKeyFigurePlacementMapWithExtraSquares<0>(
    TKeyFigurePlacement&, TSeaSnakeRecord&, TKingStepMap&, const TClock&);
template TKeyFigurePlacement& TChessboard::BuildKeyFigurePlacementMapWithExtraSquares<1>(
    TKeyFigurePlacement&, TSeaSnakeRecord&, TKingStepMap&, const TClock&);
template TKeyFigurePlacement& TChessboard::BuildKeyFigurePlacementMapWithExtraSquares<2>(
    TKeyFigurePlacement&, TSeaSnakeRecord&, TKingStepMap&, const TClock&);

// The approach square

TSquare TChessboard::FindWhiteKingApproachSquare(TSquare a, TSquare b, const TSeaSnakeRecord& record) {
  TSeaSnakeRecord trial = record;
  int8_t map[64];
  for (int file = 0; file < 8; ++file)
    for (int rank = 0; rank < 8; ++rank) {
      TSquareSet followUps;
      const bool bUsable = !IsSquareAttackedByBlack(file, rank) &&
                           CanWhiteKingStandOnSeaSnakeSquare<2>(file, rank, trial, &followUps, nullptr) != 0;
      map[MakeSquare(file, rank)] = bUsable ? KING_ROUTE_OPEN : KING_ROUTE_BARRED;
    }
  if (IsSquare(a)) map[a] = KING_ROUTE_BARRED;
  if (IsSquare(b)) map[b] = KING_ROUTE_BARRED;

  const int king = m_WhiteKing.Square();
  TSquare kept = NO_SQUARE;
  for (TSquare centre : {a, b}) {
    if (!IsSquare(centre)) continue;
    ForEachNeighbour(centre, [&](int candidate) {
      if (IsApproachCandidate(candidate, centre, a, b, trial, map) &&
          (kept == NO_SQUARE || SquareDistance(candidate, king) < SquareDistance(kept, king)))
        kept = TSquare(candidate);
      return false;
    });
  }
  return kept != NO_SQUARE ? kept : FindFallbackApproachSquare(*this, a, b, map);
}

// A square beside the key square centre: safe for the king (at least once
// the key figure has moved on, Black bound there), reachable over the map,
// and with the key figure gone Black guards the centre with nothing but a
// black pawn on the candidate itself.
bool TChessboard::IsApproachCandidate(int candidate, int centre, TSquare a, TSquare b, TSeaSnakeRecord& trial,
                                      int8_t* pMap) {
  const TFigureCode standing = m_Board[candidate];
  if (IsWhite(standing) && standing != WHITE_KING) return false;
  const int file = FileOf(candidate), rank = RankOf(candidate);
  if (IsSquareAttackedByBlack(file, rank) && !JudgeGuardedApproachSquare(candidate, a, b, trial, pMap)) return false;
  bool bOpenNeighbour = false;
  ForEachNeighbour(candidate, [&](int square) { return bOpenNeighbour = pMap[square] != KING_ROUTE_BARRED; });
  if (!bOpenNeighbour) return false;
  TSquare route[64];
  const int king = m_WhiteKing.Square();
  if (FindKingRoute(FileOf(king), RankOf(king), file, rank, pMap, route, 0, nullptr, KING_ROUTE_NONE) & 0x80)
    return false;
  std::optional<TLiftedFigure> keyFigure;
  if (IsSquare(trial.m_nPendulumSquare) && m_Board[trial.m_nPendulumSquare] != EMPTY) keyFigure.emplace(*this, trial.m_nPendulumSquare);
  uint8_t guards[32];
  const uint8_t count = ListBlackAttackersOfSquare<King, MarkPinned, NoXRay>(FileOf(centre), RankOf(centre), guards);
  return count == 0 || (count == 1 && guards[0] == candidate && m_Board[candidate] == BLACK_PAWN);
}

// A candidate Black attacks: usable only when the key figure, gone to its
// other square, no longer attacks it and Black is bound with the king there
// and the key figure on B. The bind's answer goes into the map.
bool TChessboard::JudgeGuardedApproachSquare(int candidate, TSquare a, TSquare b, TSeaSnakeRecord& trial,
                                             int8_t* pMap) {
  const TFigureCode key = trial.m_nPendulumFigure;
  int keySquare = NO_SQUARE, otherSquare = NO_SQUARE;
  if (IsSquare(a) && IsSquare(b)) {
    if (m_Board[a] == key) keySquare = a, otherSquare = b;
    else if (m_Board[b] == key) keySquare = b, otherSquare = a;
  }
  // Without the key figure nothing moves off the candidate: Black would take
  // the king there.
  if (keySquare == NO_SQUARE || candidate == otherSquare) return false;
  {
    TTrialMove shuttle(*this, TSquare(keySquare), TSquare(otherSquare), 0);
    if (IsSquareAttackedByBlack(FileOf(candidate), RankOf(candidate))) return false;
  }
  const TFigureCode standing = m_Board[candidate];
  if (standing != EMPTY && standing != WHITE_KING && standing != BLACK_PAWN) return true;
  TChessboardRestorer restorer(this);
  if (keySquare == a) {
    const TSquare from = a, to = b;
    MoveFigureForApproachTest(from, to);
  }
  TSquareSet followUps;
  pMap[candidate] = DoAllBlackMovesLoseWithWhiteKingOn<2>(FileOf(candidate), RankOf(candidate), trial, &followUps)
                        ? KING_ROUTE_OPEN
                        : KING_ROUTE_BARRED;
  return true;
}

// The key figure put on B for the bind test; a blocked-figure entry of A
// follows it.
void TChessboard::MoveFigureForApproachTest(TSquare from, TSquare to) {
  const TFigureCode figure = m_Board[from];
  TakeFigureOff(from);
  if (m_Board[to] != EMPTY) TakeFigureOff(to);
  PutFigureOn(figure, to);
  if (m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)
    for (uint8_t& listed : m_aDLFUSquares)
      if (listed == from) listed = to;
}

namespace {

// No candidate: beside a key square a black figure next to the black king
// that White attacks; a free square beside it Black does not attack, where
// the king stands already or which it can reach. A knight as key figure
// gets no such square.
TSquare FindFallbackApproachSquare(TChessboard& position, TSquare a, TSquare b, int8_t* pMap) {
  const int keySquare = IsSquare(a) && position.m_Board[a] != EMPTY ? a : b;
  if (IsSquare(keySquare) && position.m_Board[keySquare] == BLACK_KNIGHT) return NO_SQUARE;
  const int king = position.m_WhiteKing.Square(), blackKing = position.m_BlackKing.Square();
  TSquare found = NO_SQUARE;
  for (TSquare centre : {a, b}) {
    if (!IsSquare(centre) || found != NO_SQUARE) continue;
    ForEachNeighbour(centre, [&](int near) {
      if (!IsBlack(position.m_Board[near]) || SquareDistance(near, blackKing) != 1 ||
          !position.IsSquareAttackedByWhite(FileOf(near), RankOf(near)))
        return false;
      ForEachNeighbour(near, [&](int square) {
        if (position.m_Board[square] != EMPTY && position.m_Board[square] != WHITE_KING) return false;
        if (position.IsSquareAttackedByBlack(FileOf(square), RankOf(square))) return false;
        TSquare route[64];
        if (square == king || !(position.FindKingRoute(FileOf(king), RankOf(king), FileOf(square), RankOf(square), pMap,
                                                       route, 0, nullptr, KING_ROUTE_NONE) &
                                0x80))
          found = TSquare(square);
        return found != NO_SQUARE;
      });
      return found != NO_SQUARE;
    });
  }
  return found;
}

}  // namespace
