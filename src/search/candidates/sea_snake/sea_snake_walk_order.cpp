// SH_SEASNAKE: the order of the king walk. The walk's candidates are mostly
// white king moves with a few pawn moves and captures; the search must try
// first the king step that keeps the approach to the pendulum on schedule,
// then the attacks on black pawns the king can really win, since every other
// move only wastes the tempo the manoeuvre lives on. Nothing is dropped
// here: the order only decides how soon the mating line is found.
//
// Two variants share one body: with pendulum square 1 free, a king step
// next to the pendulum is weighed against the black pawns' counterplay (a
// pawn step that reshapes the walk, a pawn the king could take instead);
// with it guarded such races cannot be won anyway and the leaner rules hold.

#include <algorithm>
#include <optional>

#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "search/nodes/node_control.h"
#include "search/screening/board_pattern_cache.h"

namespace {

// Reach of the pawn scans around the king: the walk never goes after a
// pawn farther away than this.
constexpr int PAWN_SCAN_REACH = 5;
// The route lengths of the pawn targets when there is none.
constexpr uint8_t NO_PAWN_ROUTE = 127;
// King steps that no square on the board is as far from: the distance to a
// square that is not set.
constexpr int UNSET_DISTANCE = 8;
// The deepest tempo path the walk plans (the king-walk maps hold no more).
constexpr int MAX_TEMPO_PATH = 32;

// Priorities of the two variants (smaller first). The guarded walk shifts
// its marks by one so that they stay apart from the base scores.
template <bool Free>
struct TWalkPriorities {
  static constexpr int8_t STEP_TO_PENDULUM = Free ? -127 : -128;
  static constexpr int8_t KING_TAKES_PAWN = Free ? -127 : -128;
  static constexpr int8_t PAWN_MOVE = Free ? -127 : -128;
  static constexpr int8_t FIGURE_RETURNS = Free ? -124 : -125;
  static constexpr int8_t PAWN_WON_AFTER_SWING = Free ? -125 : -126;
  static constexpr int8_t PAWN_ROUTE_BASE = Free ? -126 : -127;
  // Free only: the pawn's own step opens the king's way to it.
  static constexpr int8_t PAWN_STEP_OPENS_WALK = -128;
  // A pawn capture by a white figure: last, unless step 7 pulls it forward.
  static constexpr int8_t FIGURE_TAKES_PAWN = 127;
  // The pawn approach runs for king moves scored at least this.
  static constexpr int8_t APPROACH_FLOOR = Free ? -126 : -127;
};
// Score parts of a king move by its target square.
constexpr int USABLE_SQUARE_BONUS = 20;
constexpr int KEY_STEP_BONUS = 70;
constexpr int TARGET_DISTANCE_WEIGHT = 8;
constexpr int PENDULUM_CAPTURE_ON_STEP = 10;
constexpr int PENDULUM_CAPTURE_ELSEWHERE = 80;

int StepsBetween(int a, int b) { return a < 64 && b < 64 ? SquareDistance(a, b) : UNSET_DISTANCE; }

bool IsBlackOfficer(TFigureCode figure) { return IsBlack(figure) && figure != BLACK_KING && figure != BLACK_PAWN; }

// The black pawn on the square can be attacked from below: the first square
// under it that holds no black pawn is empty or is the white king's.
bool IsBlackPawnOpenFromBelow(const TChessboard& position, int square) {
  for (int below = square - 8; below >= 0; below -= 8) {
    const TFigureCode figure = position.m_Board[below];
    if (figure != BLACK_PAWN) return figure == EMPTY || figure == WHITE_KING;
  }
  return false;
}

// A black pawn stands on the square's file two or more ranks higher (the
// seventh rank at most): its advance could shut the king in.
bool HasBlackPawnHigherOnFile(const TChessboard& position, int square) {
  for (int rank = RankOf(square) + 2; rank <= 6; ++rank)
    if (position.m_Board[MakeSquare(FileOf(square), rank)] == BLACK_PAWN) return true;
  return false;
}

// The king would be caught on the pawn's square by a pawn advance behind it.
bool IsPawnSquareATrap(TChessboard& position, int square) {
  return HasBlackPawnHigherOnFile(position, square) &&
         position.CanWhiteKingBeTrappedOnSquare(FileOf(square), RankOf(square));
}

// A black pawn shifted one step down on the squares alone (counts
// untouched) for the walk's lookups of the pattern after its step; put back
// when the guard ends. A pawn stays a pawn on any rank: the lookup keys on
// the squares only.
class TShiftedBlackPawn {
 public:
  TShiftedBlackPawn(TChessboard& position, int from, int to) : m_Position(position), m_From(from), m_To(to) {
    m_Position.SetSquare(m_From, EMPTY);
    m_Position.SetSquare(m_To, BLACK_PAWN);
  }
  ~TShiftedBlackPawn() {
    m_Position.SetSquare(m_To, EMPTY);
    m_Position.SetSquare(m_From, BLACK_PAWN);
  }
  TShiftedBlackPawn(const TShiftedBlackPawn&) = delete;
  TShiftedBlackPawn& operator=(const TShiftedBlackPawn&) = delete;

 private:
  TChessboard& m_Position;
  const int m_From, m_To;
};

// The pattern's king-walk map with the board as it stands; null without one.
TBoardPatternEntryRef FindWalkMap(const TChessboard& position) {
  TBoardPatternCache* cache = BoardPatternCacheOf(position);
  if (!cache) return nullptr;
  const TSeaSnakeRecord& record = position.m_pSearchData->m_SeaSnakeRecord;
  return FindInBoardPatternCache(*cache, position, record.m_nPendulumSquare, record.m_nPendulumOtherSquare);
}

// The king route over the map written into route: its number of squares
// (both ends counted), -1 when there is none.
int RouteOverMap(const TChessboard& position, int from, int to, const TBoardPatternEntry& map, TSquare* route) {
  const uint8_t length = position.FindKingRoute(FileOf(from), RankOf(from), FileOf(to), RankOf(to), map.m_aPlacement,
                                                route, 0, &map.m_RouteCache, KING_ROUTE_NONE);
  return length == KING_ROUTE_NONE ? -1 : length;
}

// The tempo paths the walk may still take: one per white move left, within the map's reach.
int TempoPathLimit(const TChessboard& position) { return std::min(position.m_nMoves / 2 + 1, MAX_TEMPO_PATH); }

// The first square a tempo path of the fewest steps (1 up to the limit)
// from `square` reaches on the map toward target: the number of steps, 0 when none.
int FindShortestTempoPath(TChessboard& position, int square, const TBoardPatternEntry& map, int target,
                          TSquare& reached) {
  for (int steps = 1; steps < TempoPathLimit(position); ++steps) {
    reached = position.FindKingPathFirstStep(uint8_t(steps), square, map, TSquareList64{}, target, nullptr);
    if (reached != NO_SQUARE) return steps;
  }
  return 0;
}

}  // namespace

bool TChessboard::IsPendulumSquareOneUnguarded() {
  const TSeaSnakeRecord& record = m_pSearchData->m_SeaSnakeRecord;
  const TSquare square1 = record.m_nPendulumOtherSquare;
  if (square1 >= 64) return false;
  const TSquare pendulum = FindSeaSnakeKeySquare(record);
  // Only where the figure stands away from square 1 does lifting it tell anything.
  std::optional<TLiftedFigure> lifted;
  if (pendulum < 64 && pendulum != square1) lifted.emplace(*this, pendulum);
  return !IsSquareAttackedByBlack(FileOf(square1), RankOf(square1));
}

std::pair<TSquare, uint8_t> TChessboard::FindNearestAttackableBlackPawn(int kingFile, int kingRank) {
  const TBoardPatternEntryRef map = FindWalkMap(*this);
  if (!map) return {NO_SQUARE, NO_PAWN_ROUTE};
  for (int ring = 1; ring <= PAWN_SCAN_REACH; ++ring) {
    for (int file = std::max(kingFile - ring, 0); file <= std::min(kingFile + ring, 7); ++file) {
      for (int rank = std::max(kingRank - ring, 0); rank <= std::min(kingRank + ring, 7); ++rank) {
        if (SquareDistance(file, rank, kingFile, kingRank) != ring) continue;
        const int square = MakeSquare(file, rank);
        if (m_Board[square] != BLACK_PAWN || map->m_aPlacement[square] <= 0) continue;
        if (!IsBlackPawnOpenFromBelow(*this, square) || IsPawnSquareATrap(*this, square)) continue;
        if (ring == 1) return {TSquare(square), 1};
        const uint8_t route = MeasureKingRouteAvoidingBlockedSquares(kingFile, kingRank, file, rank, map->m_aPlacement);
        if (route != KING_ROUTE_NONE) return {TSquare(square), route};
      }
    }
  }
  return {NO_SQUARE, NO_PAWN_ROUTE};
}

uint8_t TChessboard::MaxKingRouteAfterPawnStep(int square) {
  // Unsigned 255 while no step gave a map; afterwards a signed maximum, with
  // 254 standing for a step that leaves the king no route.
  constexpr uint8_t NO_MAP_YET = 255, STEP_WITHOUT_ROUTE = 254;
  const TSquare approach = m_pSearchData->m_SeaSnakeRecord.m_nApproachSquare;
  uint8_t value = NO_MAP_YET;
  if (approach >= 64) return value;
  for (int pawn = 8; pawn < 56; ++pawn) {
    if (m_Board[pawn] != BLACK_PAWN || m_Board[pawn - 8] != EMPTY) continue;
    TShiftedBlackPawn step(*this, pawn, pawn - 8);
    const TBoardPatternEntryRef map = FindWalkMap(*this);
    if (!map) continue;
    TSquare reached = NO_SQUARE;
    if (!FindShortestTempoPath(*this, approach, *map, approach, reached)) continue;
    TSquare route[64];
    const int length = RouteOverMap(*this, square, reached, *map, route);
    if (value == NO_MAP_YET) {
      if (length > 0) value = uint8_t(length - 1);
    } else if (length < 0) {
      value = STEP_WITHOUT_ROUTE;
    } else if (length - 1 > int8_t(value)) {
      value = uint8_t(length - 1);
    }
  }
  return value;
}

uint8_t TChessboard::CountKingMovesAfterPawnAdvance(int kingSquare, int pawnSquare, int target) {
  constexpr uint8_t NONE = 255;
  TBoardPatternCache* cache = BoardPatternCacheOf(*this);
  const TBoardPatternEntryRef map = FindWalkMap(*this);
  if (!map || !cache || target >= 64 || pawnSquare < 8 || m_Board[pawnSquare] != BLACK_PAWN) return NONE;
  TSquare toPawn[64];
  const int toPawnLength = RouteOverMap(*this, kingSquare, pawnSquare, *map, toPawn);
  if (toPawnLength < 0) return NONE;

  // The map once the pawn has stepped down (or, blocked, is gone).
  const bool bCanStep = m_Board[pawnSquare - 8] == EMPTY;
  if (bCanStep && RankOf(pawnSquare) <= 1) return NONE;  // the step would promote
  // A missing map is built on this board: counts and lists must stay exact.
  TBoardPatternEntryRef advanced;
  {
    std::optional<TTrialMove> step;
    std::optional<TLiftedFigure> lifted;
    if (bCanStep)
      step.emplace(*this, TSquare(pawnSquare), TSquare(pawnSquare - 8), 0);
    else
      lifted.emplace(*this, TSquare(pawnSquare));
    const TSeaSnakeRecord& record = m_pSearchData->m_SeaSnakeRecord;
    advanced = FindOrBuildBoardPatternEntry(*cache, *this, record.m_nPendulumSquare, record.m_nPendulumOtherSquare);
  }
  if (!advanced) return NONE;
  TSquare onward[64];
  const int onwardLength = RouteOverMap(*this, pawnSquare, target, *advanced, onward);
  if (onwardLength < 0) return NONE;

  // The king may lose its tempo on any square of the way to the pawn.
  int best = NONE;
  for (int i = 1; i <= toPawnLength - 2; ++i) {
    TSquare reached = NO_SQUARE;
    const int steps = FindShortestTempoPath(*this, toPawn[i], *advanced, target, reached);
    if (steps) best = std::min(best, 2 * steps + toPawnLength + onwardLength - 4);
  }
  return uint8_t(best);
}

bool TChessboard::ExpandKingRouteAvoidingSquares(int depth, TSquare* route, int target, uint8_t* blocked,
                                                 uint8_t* deadEnds) {
  // The route and the target still to be written must fit the buffer.
  if (depth + 2 >= 64 || (m_pProblem && IsStopMeantForThread(*this))) return false;
  auto isBlocked = [&](int square) {
    if (blocked[square] == KING_ROUTE_NONE)
      blocked[square] = IsSquareAttackedByBlack(FileOf(square), RankOf(square)) ? 1 : 0;
    return blocked[square] != 0;
  };
  auto isOpen = [&](int square) { return !IsWhite(m_Board[square]) && !isBlocked(square); };
  // A step beside an earlier square of the route than the current end, or
  // two steps from one earlier than the square before it over an open square
  // between, is a detour: a shorter way to the step was there already. (The
  // square before the end is two steps along the route as well: no detour.)
  auto isDetour = [&](int square) {
    for (int i = 0; i < depth; ++i) {
      const int earlier = route[i];
      const int distance = SquareDistance(earlier, square);
      if (distance <= 1) return true;
      if (distance != 2 || i == depth - 1) continue;
      for (int fileStep = -1; fileStep <= 1; ++fileStep)
        for (int rankStep = -1; rankStep <= 1; ++rankStep) {
          const int file = FileOf(square) + fileStep, rank = RankOf(square) + rankStep;
          if (!IsOnBoard(file, rank)) continue;
          const int between = MakeSquare(file, rank);
          if (SquareDistance(between, earlier) == 1 && isOpen(between)) return true;
        }
    }
    return false;
  };

  const int end = route[depth];
  TSquare steps[8];
  int count = 0;
  for (int fileStep = -1; fileStep <= 1; ++fileStep) {
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = FileOf(end) + fileStep, rank = RankOf(end) + rankStep;
      if ((fileStep == 0 && rankStep == 0) || !IsOnBoard(file, rank)) continue;
      const int square = MakeSquare(file, rank);
      if (!isOpen(square) || std::find(route, route + depth + 1, TSquare(square)) != route + depth + 1) continue;
      if (isDetour(square)) continue;
      steps[count++] = TSquare(square);
    }
  }
  auto nearer = [&](TSquare a, TSquare b) {
    const int da = SquareDistance(a, target), db = SquareDistance(b, target);
    if (da != db) return da < db;
    const int sa = std::abs(FileOf(a) - FileOf(target)) + std::abs(RankOf(a) - RankOf(target));
    const int sb = std::abs(FileOf(b) - FileOf(target)) + std::abs(RankOf(b) - RankOf(target));
    return sa < sb;
  };
  std::stable_sort(steps, steps + count, nearer);
  for (int i = 0; i < count; ++i) {
    const TSquare square = steps[i];
    route[depth + 1] = square;
    if (SquareDistance(square, target) == 1) {
      route[depth + 2] = TSquare(target);
      return true;
    }
    if (deadEnds[square]) continue;
    if (ExpandKingRouteAvoidingSquares(depth + 1, route, target, blocked, deadEnds)) return true;
    deadEnds[square] = 1;
  }
  return false;
}

uint8_t TChessboard::MeasureKingRouteAvoidingBlockedSquares(int fromFile, int fromRank, int toFile, int toRank,
                                                            const int8_t* placement) {
  const int from = MakeSquare(fromFile, fromRank), to = MakeSquare(toFile, toRank);
  const int distance = SquareDistance(from, to);
  if (distance <= 1) return uint8_t(distance);
  // Squares the table bars are blocked from the start; the rest learn on
  // first use whether Black attacks them once the king has left its square.
  uint8_t blocked[64], deadEnds[64] = {};
  for (int square = 0; square < 64; ++square) blocked[square] = placement[square] < 1 ? 1 : KING_ROUTE_NONE;
  TEmptiedSquare liftedKing(*this, m_WhiteKing.Square());
  TSquare route[64];
  std::fill(std::begin(route), std::end(route), NO_SQUARE);
  route[0] = TSquare(from);
  if (!ExpandKingRouteAvoidingSquares(0, route, to, blocked, deadEnds)) return KING_ROUTE_NONE;
  return uint8_t(std::find(route, route + 64, TSquare(to)) - route);
}

bool TChessboard::CanKingTakePawnAfterPendulumSwing(int pawnFile, int pawnRank) {
  const TSeaSnakeRecord& record = m_pSearchData->m_SeaSnakeRecord;
  const TSquare swingFrom = FindSeaSnakeKeySquare(record);
  if (swingFrom >= 64 || !IsBlack(m_Board[swingFrom])) return true;
  TSquare swingTo;
  if (swingFrom == record.m_nPendulumSquare)
    swingTo = record.m_nPendulumOtherSquare;
  else if (swingFrom == record.m_nPendulumOtherSquare)
    swingTo = record.m_nPendulumSquare;
  else
    return true;
  // A pendulum that cannot swing has to let the king have the pawn some other way.
  if (swingTo >= 64 || IsBlack(m_Board[swingTo]) || !IsPathEmpty(swingFrom, swingTo)) return true;

  TChessboard& swung = CopyToNextPly();
  TMove swing{swingFrom, swingTo, 0, 0};
  const uint8_t made = swung.MakeBlackMove(swing, false);
  if (made == MM_DEFENDS) return false;
  if (made == MM_NOTMADE) return true;
  const int pawn = MakeSquare(pawnFile, pawnRank);
  if (swung.IsSquareAttackedByBlack(pawnFile, pawnRank)) return false;
  TMove guards[MAX_FIGURE_GUARD_MOVES];
  const uint8_t count = swung.GenerateBlackFigureMovesGuardingSquare(swingTo, pawn, guards);
  if (count == 0) return true;

  TChessboard& taken = swung.CopyToNextPly();
  TMove capture{TSquare(swung.m_WhiteKing.Square()), TSquare(pawn), 0, 0};
  if (taken.MakeWhiteMove(capture) != MM_MADE) return false;
  for (int i = 0; i < count; ++i) {
    TChessboard& guarded = taken.CopyToNextPly();
    const uint8_t reply = guarded.MakeBlackMove(guards[i], false);
    if (reply == MM_DEFENDS) return false;
    if (reply == MM_MADE && !guarded.HasWhiteAnswerToGuardMove(guards[i])) return false;
  }
  return true;
}

// The guard is answered as any black move of the bind is at its shallowest
// level: a mate within three plies, or, unless the guard took something, a
// white move after which Black escapes only by taking the guard back.
bool TChessboard::HasWhiteAnswerToGuardMove(const TMove& guard) {
  return CanWhiteKeepSeaSnakeAfterBlackMove<0>(guard, nullptr, m_pSearchData->m_SeaSnakeRecord) != 0;
}

namespace {

// One ordering run over the candidate list.
template <bool Free>
class TKingWalkOrdering {
  using P = TWalkPriorities<Free>;

 public:
  TKingWalkOrdering(TChessboard& node, int target, int approach, int nextStep, const int8_t* placement)
      : m_Node(node),
        m_Record(node.m_pSearchData->m_SeaSnakeRecord),
        m_Target(target),
        m_Approach(approach),
        m_NextStep(nextStep),
        m_pPlacement(placement),
        m_King(node.m_WhiteKing.Square()),
        m_Alternative(FindAlternativeStep()) {}

  uint8_t Order(uint8_t count, TMove* moves) {
    int lowest = P::FIGURE_TAKES_PAWN;
    for (int i = 0; i < count; ++i) {
      moves[i].m_Priority = Score(moves[i]);
      lowest = std::min<int>(lowest, moves[i].m_Priority);
    }
    // A pawn a white figure can take is worth more than any king step.
    if (m_bFigureTakesPawn)
      for (int i = 0; i < count; ++i)
        if (CapturesBlackPawn(moves[i]) && moves[i].m_From != m_King) moves[i].m_Priority = int8_t(lowest - 1);
    std::sort(moves, moves + count, MoveScoreLess);
    if (count > 1 && moves[0].m_Priority == moves[1].m_Priority) BreakLeadingTie(count, moves);
    return count;
  }

 private:
  bool IsSet(int square) const { return square < 64; }
  bool IsUsable(int square) const { return m_pPlacement[square] >= 1; }

  // A second king step beside the target, as far from the approach square
  // as the next-step square, for when the king is two steps from the target.
  TSquare FindAlternativeStep() const {
    if (!IsSet(m_NextStep) || !IsSet(m_Approach) || !IsSet(m_Target) || m_Target == m_Approach) return NO_SQUARE;
    if (SquareDistance(m_NextStep, m_Target) != 1 || SquareDistance(m_King, m_Target) != 2) return NO_SQUARE;
    const int targetFile = FileOf(m_Target), targetRank = RankOf(m_Target);
    int outerFile = -1, outerRank = -1;
    for (int file = std::max(targetFile - 1, 0); file <= std::min(targetFile + 1, 7); ++file) {
      for (int rank = std::max(targetRank - 1, 0); rank <= std::min(targetRank + 1, 7); ++rank) {
        const int square = MakeSquare(file, rank);
        if (square == m_Target || square == m_NextStep || !IsUsable(square)) continue;
        outerFile = file, outerRank = rank;
        break;
      }
    }
    if (outerFile < 0) return NO_SQUARE;
    const int wanted = SquareDistance(m_NextStep, m_Approach);
    for (int file = std::max(std::min(outerFile, targetFile) - 1, 0);
         file <= std::min(std::max(outerFile, targetFile) + 1, 7); ++file) {
      for (int rank = std::max(std::min(outerRank, targetRank) - 1, 0);
           rank <= std::min(std::max(outerRank, targetRank) + 1, 7); ++rank) {
        const int square = MakeSquare(file, rank);
        if (IsUsable(square) && SquareDistance(square, m_King) == 1 && square != m_NextStep &&
            SquareDistance(square, m_Approach) == wanted)
          return TSquare(square);
      }
    }
    return NO_SQUARE;
  }

  // The square of the black pawn the move takes (en passant too), NO_SQUARE when none.
  TSquare CapturedBlackPawn(const TMove& move) const {
    if (m_Node.m_Board[move.m_To] == BLACK_PAWN) return move.m_To;
    const bool bEnPassant = m_Node.m_Board[move.m_From] == WHITE_PAWN && m_Node.m_Board[move.m_To] == EMPTY &&
                            FileOf(move.m_From) != FileOf(move.m_To);
    return bEnPassant ? m_Node.m_LastMove.m_To : NO_SQUARE;
  }
  bool CapturesBlackPawn(const TMove& move) const { return CapturedBlackPawn(move) != NO_SQUARE; }

  bool IsDiagonallyAboveApproach(int pawn) const {
    if (!IsSet(m_Approach)) return false;
    return (pawn == m_Approach + 7 && FileOf(m_Approach) != 0) || (pawn == m_Approach + 9 && FileOf(m_Approach) != 7);
  }

  int8_t Score(const TMove& move) {
    const int to = move.m_To;
    const TFigureCode mover = m_Node.m_Board[move.m_From];
    const bool bKing = mover == WHITE_KING;
    int priority = StepsBetween(to, m_Approach) + TARGET_DISTANCE_WEIGHT * StepsBetween(to, m_Target);
    const bool bOnKeySquare = to == m_NextStep || to == m_Alternative;
    const bool bKeyStep = bKing && bOnKeySquare;
    if (IsUsable(to)) {
      priority -= USABLE_SQUARE_BONUS;
      if (bKeyStep) {
        if (IsStepBesidePendulum(to) && KeepsPaceWithPawns(move)) return P::STEP_TO_PENDULUM;
        priority -= KEY_STEP_BONUS;
      }
    }
    priority = ScoreCapture(move, {.bKing = bKing, .bOnKeySquare = bOnKeySquare}, priority);
    if (mover == WHITE_PAWN) return P::PAWN_MOVE;
    if (!bKing) return IsFigureReturning(move) ? P::FIGURE_RETURNS : int8_t(priority);
    if (m_pPlacement[to] > 0 && priority >= P::APPROACH_FLOOR) priority = ScorePawnApproach(move, priority);
    return int8_t(priority);
  }

  bool IsStepBesidePendulum(int to) const {
    const int distance = StepsBetween(to, m_Record.m_nPendulumOtherSquare);
    return distance < 2 || (distance == 2 && StepsBetween(to, m_Target) <= 1);
  }

  // Free walk: the step beside the pendulum is taken first only when no
  // black pawn the king could go for instead wins the race.
  bool KeepsPaceWithPawns(const TMove& move) {
    if constexpr (!Free) {
      return true;
    } else {
      const auto [pawn, pawnRoute] = PawnTarget();
      if (pawn == NO_SQUARE) return true;
      const int toSquare1 = StepsBetween(move.m_To, m_Record.m_nPendulumOtherSquare);
      const uint8_t bound = uint8_t(2 * PawnStepBound() + toSquare1 + 1);
      const uint8_t counted = m_Node.CountKingMovesAfterPawnAdvance(move.m_From, pawn, m_Target);
      int moves = counted == 255 ? NO_PAWN_ROUTE : toSquare1 + counted;
      // A pawn high on the board can go on stepping and gain the king two
      // moves, unless a stuck black pawn two ranks below closes its file.
      const int twoBelow = pawn - 16;
      const bool bFileClosed = RankOf(pawn) <= 2 || (m_Node.m_Board[twoBelow] == BLACK_PAWN &&
                                                     m_Node.m_Board[twoBelow - 8] != EMPTY);
      if (!bFileClosed) moves -= 2;
      if (moves >= bound) return true;
      TSquare route[64];
      const uint8_t length = m_Node.FindKingRoute(FileOf(move.m_To), RankOf(move.m_To), FileOf(pawn), RankOf(pawn),
                                                  m_pPlacement, route, 0, nullptr, KING_ROUTE_NONE);
      return (length == KING_ROUTE_NONE ? NO_PAWN_ROUTE : length) - 1 < pawnRoute;
    }
  }

  // What the capture's priority takes from the move.
  struct TCaptureMover {
    bool bKing = false;        // the white king moves
    bool bOnKeySquare = false; // to the next step of the route or its alternative
  };

  int ScoreCapture(const TMove& move, TCaptureMover mover, int priority) {
    const int to = move.m_To;
    if (IsBlackOfficer(m_Node.m_Board[to]) &&
        (to == m_Record.m_nPendulumSquare || to == m_Record.m_nPendulumOtherSquare))
      return priority - (mover.bOnKeySquare ? PENDULUM_CAPTURE_ON_STEP : PENDULUM_CAPTURE_ELSEWHERE);
    const TSquare pawn = CapturedBlackPawn(move);
    if (pawn == NO_SQUARE) return priority;
    // Once a capture is recorded on the line only the pawns that guard the
    // approach square are still worth a special place.
    const bool bGuardsApproach = IsDiagonallyAboveApproach(pawn);
    if ((m_Node.m_wFlags & F_CANDIDATE_CAPTURE_RECORDED) && !bGuardsApproach) return priority;
    if (!mover.bKing) {
      m_bFigureTakesPawn = true;
      return P::FIGURE_TAKES_PAWN;
    }
    if (m_pPlacement[to] != 0 && (IsBlackPawnOpenFromBelow(m_Node, pawn) || bGuardsApproach))
      return P::KING_TAKES_PAWN;
    return priority;
  }

  // The figure goes back where White's last move came from, or White has
  // just walked the king twice: a figure move now breaks the rhythm least.
  bool IsFigureReturning(const TMove& move) const {
    const TChessboard* parent = m_Node.m_pParent;
    if (!parent) return false;
    if (parent->m_LastMove.m_To == move.m_From) return true;
    const TChessboard* before = parent->m_pParent ? parent->m_pParent->m_pParent : nullptr;
    auto kingMoved = [](const TChessboard& after) {
      return !after.m_LastMove.IsPass() && after.m_Board[after.m_LastMove.m_To] == WHITE_KING;
    };
    return before && kingMoved(*parent) && kingMoved(*before);
  }

  // King moves toward a black pawn the king can win: the nearest by a route
  // shorter than from where it stands.
  int ScorePawnApproach(const TMove& move, int priority) {
    const int to = move.m_To, toFile = FileOf(to), toRank = RankOf(to);
    int shortest = -1;
    for (int file = std::max(toFile - PAWN_SCAN_REACH, 0); file <= std::min(toFile + PAWN_SCAN_REACH, 7); ++file) {
      for (int rank = std::max(toRank - PAWN_SCAN_REACH, 0); rank <= std::min(toRank + PAWN_SCAN_REACH, 7); ++rank) {
        const int pawn = MakeSquare(file, rank);
        if (m_Node.m_Board[pawn] != BLACK_PAWN || m_pPlacement[pawn] <= 0) continue;
        if (!IsBlackPawnOpenFromBelow(m_Node, pawn) || IsPawnSquareATrap(m_Node, pawn)) continue;
        const int distance = SquareDistance(pawn, to);
        if (distance == 1) {
          if (CanTakePawnAfterSwing(move, pawn)) return P::PAWN_WON_AFTER_SWING;
          continue;
        }
        if (distance == 0) continue;
        const uint8_t route = m_Node.MeasureKingRouteAvoidingBlockedSquares(toFile, toRank, file, rank, m_pPlacement);
        if (route == KING_ROUTE_NONE) continue;
        if constexpr (Free) {
          const uint8_t fromHere = m_Node.MeasureKingRouteAvoidingBlockedSquares(FileOf(move.m_From), RankOf(move.m_From),
                                                                                 file, rank, m_pPlacement);
          if (route >= fromHere) continue;
          if (DoesPawnStepOpenWalk(pawn)) return P::PAWN_STEP_OPENS_WALK;
        }
        if (shortest < 0 || route < shortest) shortest = route;
      }
    }
    return shortest < 0 ? priority : shortest + P::PAWN_ROUTE_BASE;
  }

  bool CanTakePawnAfterSwing(const TMove& move, int pawn) {
    TChessboard& child = m_Node.CopyToNextPly();
    TMove played = move;
    return child.MakeWhiteMove(played) == MM_MADE && child.CanKingTakePawnAfterPendulumSwing(FileOf(pawn), RankOf(pawn));
  }

  // Free walk: the pawn stepping down lands on a square of its new map where
  // the king can stand without being shut in.
  bool DoesPawnStepOpenWalk(int pawn) {
    const int below = pawn - 8;
    if (RankOf(pawn) < 2 || m_Node.m_Board[below] != EMPTY || !IsBlackPawnOpenFromBelow(m_Node, below)) return false;
    TBoardPatternEntryRef map;
    {
      TShiftedBlackPawn step(m_Node, pawn, below);
      map = FindWalkMap(m_Node);
    }
    return map && map->m_aPlacement[below] >= 1 && !m_Node.CanWhiteKingBeTrappedOnSquare(FileOf(below), RankOf(below));
  }

  // Equal leaders: a move after which Black still has a legal move goes
  // behind one that leaves Black none.
  void BreakLeadingTie(uint8_t count, TMove* moves) {
    const int8_t leading = moves[0].m_Priority;
    int group = 0;
    while (group < count && moves[group].m_Priority == leading) ++group;
    for (int i = 0; i < group; ++i) {
      TChessboard& child = m_Node.CopyToNextPly();
      TMove played = moves[i];
      if (child.MakeWhiteMove(played) == MM_MADE && child.HasBlackLegalMove())
        moves[i].m_Priority = int8_t(moves[i].m_Priority + 1);
    }
    std::sort(moves, moves + group, MoveScoreLess);
  }

  // The pawn target and the pawn-step bound, asked only when a key step needs them.
  std::pair<TSquare, uint8_t> PawnTarget() {
    if (!m_PawnTarget) m_PawnTarget = m_Node.FindNearestAttackableBlackPawn(m_Node.m_WhiteKing.m_File, m_Node.m_WhiteKing.m_Rank);
    return *m_PawnTarget;
  }
  uint8_t PawnStepBound() {
    if (!m_PawnStepBound) m_PawnStepBound = IsSet(m_Target) ? m_Node.MaxKingRouteAfterPawnStep(m_Target) : NO_PAWN_ROUTE;
    return *m_PawnStepBound;
  }

  TChessboard& m_Node;
  const TSeaSnakeRecord& m_Record;
  const int m_Target, m_Approach, m_NextStep;
  const int8_t* m_pPlacement;
  const int m_King;
  const TSquare m_Alternative;
  bool m_bFigureTakesPawn = false;
  std::optional<std::pair<TSquare, uint8_t>> m_PawnTarget;
  std::optional<uint8_t> m_PawnStepBound;
};

}  // namespace

uint8_t TChessboard::OrderKingWalkMovesFreeApproach(uint8_t count, TMove* moves, int target, int approach, int nextStep,
                                                    const int8_t* placement, int, bool) {
  return TKingWalkOrdering<true>(*this, target, approach, nextStep, placement).Order(count, moves);
}

uint8_t TChessboard::OrderKingWalkMovesGuardedApproach(uint8_t count, TMove* moves, int target, int approach,
                                                       int nextStep, const int8_t* placement, int, bool) {
  return TKingWalkOrdering<false>(*this, target, approach, nextStep, placement).Order(count, moves);
}
