// The white king's walk to the target square of the sea-snake heuristic.
// The king must not only arrive: it must arrive on the right move, when the
// black key figure stands on the square that lets White mate. The plan gives
// the king's next step and whether the walk's parity fits the plies left;
// where it does not, the king loses a tempo on a longer path of the table.

#include <algorithm>
#include <mutex>

#include "board/record/search_data.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"
#include "search/probes/king_walks/king_walk_table.h"

namespace {

bool PlanKingWalkWithTempo(TChessboard& position, const TBoardPatternEntry& table, const TSquareSet& pawns, int length,
                           TSquare* pNextStep);

// A black pawn on the square can still advance: below it, past the black
// pawns of its file, the first square is free or holds the white king.
bool CanBlackPawnColumnAdvance(const TChessboard& position, int square) {
  int below = square - 8;
  while (below >= 0 && position.m_Board[below] == BLACK_PAWN) below -= 8;
  return below >= 0 && (position.m_Board[below] == EMPTY || position.m_Board[below] == WHITE_KING);
}

bool IsAllowedBlackPawn(const TChessboard& position, const TBoardPatternEntry& table, int square) {
  return table.m_aPlacement[square] != 0 && position.m_Board[square] == BLACK_PAWN;
}

// The problem's solving state asks the walk to give way (a pause, a
// redirect or a stop meant for this thread), read under its spin flag.
bool IsWalkInterrupted(const TChessboard& position) {
  if (!position.m_pProblem) return false;
  TProblem& problem = *position.m_pProblem;
  std::lock_guard guard(problem.m_spinSolvingState);
  const TSolvingState state = problem.GetSolvingState();
  const bool bMeant = state.m_shOwner == SOLVING_OWNER_ALL || state.m_shOwner == position.m_pSearchData->m_shWorkerId;
  return state.m_nState > SOLVING_PAUSE && bMeant;
}

}  // namespace

bool CollectAdvanceableBlackPawnsNearSquares(const TChessboard& position, uint8_t count, const TSquare* pSquares,
                                             const TBoardPatternEntry& table, TSquareSet& pawns) {
  for (uint8_t i = 0; i < count; ++i) {
    const int listed = pSquares[i];
    if (listed > 63) continue;
    if (IsAllowedBlackPawn(position, table, listed) && CanBlackPawnColumnAdvance(position, listed))
      pawns.AddUnique(TSquare(listed));
    for (int fileStep : {-1, 0, 1}) {
      for (int rankStep : {-1, 0, 1}) {
        const int file = FileOf(listed) + fileStep, rank = RankOf(listed) + rankStep;
        if ((fileStep == 0 && rankStep == 0) || !IsOnBoard(file, rank)) continue;
        const int square = MakeSquare(file, rank);
        if (IsAllowedBlackPawn(position, table, square) && CanBlackPawnColumnAdvance(position, square))
          pawns.AddUnique(TSquare(square));
      }
    }
  }
  return pawns.m_nCount != 0;
}

bool TChessboard::PlanWhiteKingWalkToKeySquare(const TBoardPatternEntry* pTable, int square, bool& bWhitePawnOnWay,
                                               TSquare* pNextStep) {
  const TSeaSnakeRecord& record = m_pSearchData->m_SeaSnakeRecord;
  const int keyB = record.m_nPendulumOtherSquare, target = record.m_nApproachSquare, king = m_WhiteKing.Square();
  const int plies = m_nMoves;
  auto setStep = [&](int step) {
    if (pNextStep) *pNextStep = TSquare(step);
  };
  setStep(NO_SQUARE);
  if (target > 63 || keyB > 63) return false;
  // The key figure must stand on B when the king arrives: its distance to
  // the square the caller names, or whether it is there now, sets the parity.
  int odd = IsBlack(m_Board[keyB]) ? 1 : 0;
  if (record.m_bWideBishopRegion && square <= 63) odd = SquareDistance(keyB, square) % 2 == 0 ? 1 : 0;
  if (odd && king == target) {
    setStep(keyB);
    return false;
  }
  auto plainParity = [&] { return (odd + SquareDistance(king, target) + plies) % 2 == 1; };
  if (!pTable) return plainParity();
  const TBoardPatternEntry& table = *pTable;

  const TSquareList64& watched = m_pSearchData->m_KingWalkPawns;
  TSquareSet pawns;
  const bool bPawnsCollected =
      CollectAdvanceableBlackPawnsNearSquares(*this, watched.m_nCount, watched.m_aSquares, table, pawns);
  bWhitePawnOnWay = std::any_of(watched.m_aSquares, watched.m_aSquares + watched.m_nCount,
                                [&](TSquare listed) { return listed <= 63 && m_Board[listed] == WHITE_PAWN; });

  int length = table.m_aRouteLengths[king];
  int firstStep = table.m_aRouteSteps[king];
  TSquare route[64];
  if (length == KING_ROUTE_NONE || firstStep == NO_SQUARE) {
    const int8_t found = FindShortestWhiteKingRoute(FileOf(king), RankOf(king), FileOf(target), RankOf(target), table, route);
    if (found < 0) return plainParity();
    length = found;
    firstStep = found > 1 ? route[1] : NO_SQUARE;
    bWhitePawnOnWay = std::any_of(route, route + found, [&](TSquare on) { return m_Board[on] == WHITE_PAWN; });
  }
  if (firstStep == NO_SQUARE) return plainParity();
  if ((odd + length - 1 + plies) % 2 == 0 && (!bPawnsCollected || m_pSearchData->m_bKingWalkIgnoresPawns)) {
    setStep(firstStep);
    return false;
  }
  return PlanKingWalkWithTempo(*this, table, pawns, length, pNextStep);
}

namespace {

// The parity does not fit, or black pawns near the walk may still change it:
// the walk either goes for those pawns first or loses a tempo on a path of
// the table that brings it to the target a move later.
bool PlanKingWalkWithTempo(TChessboard& position, const TBoardPatternEntry& table, const TSquareSet& pawns, int length,
                           TSquare* pNextStep) {
  const TSeaSnakeRecord& record = position.m_pSearchData->m_SeaSnakeRecord;
  const int target = record.m_nApproachSquare, king = position.m_WhiteKing.Square();
  TSquare route[64];
  const int found =
      position.FindShortestWhiteKingRoute(FileOf(king), RankOf(king), FileOf(target), RankOf(target), table, route);
  if (IsWalkInterrupted(position)) return false;
  bool bOk = found >= 0;
  for (int i = 1; bOk && i < std::min(length, found); ++i) bOk = table.m_aPlacement[route[i]] != KING_WALK_NO_CROSSING;

  if (pawns.m_nCount != 0) {
    const bool bPawnBesideKing = std::any_of(pawns.m_aSquares, pawns.m_aSquares + pawns.m_nCount,
                                             [&](TSquare pawn) { return SquareDistance(pawn, route[0]) <= 1; });
    if (!bPawnBesideKing) {
      if (pNextStep) {
        TSquare toPawn[64];
        const int pawn = pawns.m_aSquares[0];
        const uint8_t steps = position.FindKingRoute(FileOf(king), RankOf(king), FileOf(pawn), RankOf(pawn),
                                                     table.m_aPlacement, toPawn, 0, nullptr, KING_ROUTE_NONE);
        if (!(steps & 0x80) && steps > 1) *pNextStep = toPawn[1];
      }
      return true;
    }
  }
  if (!bOk) {
    if (pNextStep && found > 1) *pNextStep = route[1];
    return false;
  }
  TSquare step = NO_SQUARE;
  const int limit = std::min(position.m_nMoves / 2 + 1, 32);
  for (int steps = 1; steps < limit; ++steps) {
    TSquare first = NO_SQUARE;
    const TSquare reached =
        position.FindKingPathFirstStep(uint8_t(steps), king, table, TSquareList64{}, target, &first);
    if (reached == NO_SQUARE) continue;
    step = first;
    // The tempo path leaves the shortest route: keep to the route when its
    // second square leads just as well to a square far from this path's end.
    if (found > 1 && first != route[1]) {
      TSquareList64 visited;
      visited.AddUnique(TSquare(king));
      const TSquare other = position.FindKingPathFirstStep(uint8_t(steps), route[1], table, visited, target, nullptr);
      if (other != NO_SQUARE && SquareDistance(other, reached) > 1) step = route[1];
    }
    break;
  }
  if (pNextStep) *pNextStep = step;
  return true;
}

}  // namespace
