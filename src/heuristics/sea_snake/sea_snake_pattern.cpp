// The sea-snake analysis: whether both sides are in the dual zugzwang the
// heuristic serves (a black pendulum, every other black figure tied, White's
// figures idle but for the king's tempo walk), and the record and pattern
// the candidate moves and the board-pattern cache then read.

#include <cstring>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"
#include "problems/problem.h"

namespace {

TSeaSnakeRecord KeepBishopRegionSquares(TSeaSnakeRecord& record, const TSquareSet& region);
void FindBishopPendulumRegion(TChessboard& position, TSeaSnakeRecord& record);

constexpr uint8_t UNKNOWN_PLACEMENT = 254;
constexpr int MAX_PENDULUM_SWAPS = 2;
// Kings this close: the white king first steps aside to its triangle.
constexpr int KINGS_NEAR = 2;
// A bishop region spreading over more files and ranks than this is no region.
constexpr uint8_t MAX_REGION_LINES = 2;
constexpr uint8_t WIDE_REGION_SQUARES = 3;

// Every field unset; the bishop region keeps its squares, only its count goes.
void ResetSeaSnakeRecord(TSeaSnakeRecord& record) {
  TSeaSnakeRecord fresh{};
  std::memcpy(fresh.m_BishopRegion.m_aSquares, record.m_BishopRegion.m_aSquares, sizeof fresh.m_BishopRegion.m_aSquares);
  record = fresh;
}

void CopyIdlePawns(TSeaSnakePattern& pattern, const TSquareSet& idlePawns) {
  pattern.m_nIdlePawns = std::min<uint8_t>(idlePawns.m_nCount, uint8_t(std::size(pattern.m_aIdlePawns)));
  std::memcpy(pattern.m_aIdlePawns, idlePawns.m_aSquares, pattern.m_nIdlePawns);
}

// The placement table of the record's pattern, without a route.
void FillSeaSnakePlacement(TChessboard& position, TSeaSnakePattern& pattern, TSeaSnakeRecord& record,
                           const TSquareSet& idlePawns, TKingStepMap& steps) {
  std::memset(pattern.m_aPlacement, UNKNOWN_PLACEMENT, sizeof pattern.m_aPlacement);
  pattern.m_nRouteLength = 0;
  position.FillSeaSnakePlacementTable(pattern.m_aPlacement, record, steps);
  CopyIdlePawns(pattern, idlePawns);
}

}  // namespace

TSeaSnakePattern& TChessboard::BuildSeaSnakePattern(TSeaSnakePattern& pattern, TSeaSnakeRecord& record,
                                                    const TSeaSnakeWorkLists& lists, const TSquareSet& idlePawns,
                                                    TKingStepMap& steps) {
  std::memset(pattern.m_aPlacement, UNKNOWN_PLACEMENT, sizeof pattern.m_aPlacement);
  pattern.m_nRouteLength = 0;
  CopyIdlePawns(pattern, idlePawns);
  const TSquare entryPendulum = record.m_nPendulumSquare;
  if (record.m_nPendulumOtherSquare == NO_SQUARE)
    record.m_nPendulumOtherSquare =
        FindPendulumOtherSquare(record.m_nPendulumSquare, lists.m_KeyWhiteFigures, lists.m_CaptureMateSquares);

  TSquare approach = FindWhiteKingApproachSquare(record.m_nPendulumSquare, record.m_nPendulumOtherSquare, record);
  if (approach == NO_SQUARE) approach = FindSeaSnakeApproachSquareAlt();
  if (approach == NO_SQUARE) approach = FindSeaSnakeApproachSquareFromRecord(record);
  record.m_nApproachSquare = approach;
  if (approach == NO_SQUARE) {
    record.m_nPendulumSquare = NO_SQUARE;
    return pattern;
  }
  // The square the king approaches is the pendulum's second square.
  if (SquareDistance(approach, record.m_nPendulumSquare) == 1)
    std::swap(record.m_nPendulumSquare, record.m_nPendulumOtherSquare);
  for (int swaps = 0;; ++swaps) {
    const TSquare other = record.m_nPendulumOtherSquare;
    if (other == NO_SQUARE || SquareDistance(approach, other) != 1) break;
    uint8_t attackers[MAX_SAFE_CAPTURERS];
    const uint8_t count = ListBlackAttackersOfSquare<King, MarkPinned, XRay>(FileOf(other), RankOf(other), attackers);
    int left = 0, last = NO_SQUARE;
    for (uint8_t i = 0; i < count; ++i)
      if ((attackers[i] & 63) != approach) {
        ++left;
        last = attackers[i] & 63;
      }
    if (left == 0 || (left == 1 && last == entryPendulum)) break;
    if (swaps + 1 == MAX_PENDULUM_SWAPS) {
      record.m_nPendulumSquare = NO_SQUARE;
      return pattern;
    }
    std::swap(record.m_nPendulumSquare, record.m_nPendulumOtherSquare);
  }

  FillSeaSnakePlacement(*this, pattern, record, idlePawns, steps);
  if (record.m_nTurnBackSquare != NO_SQUARE) {
    const uint8_t length =
        FindKingRoute(FileOf(record.m_nTurnBackSquare), RankOf(record.m_nTurnBackSquare), FileOf(approach),
                      RankOf(approach), reinterpret_cast<const int8_t*>(pattern.m_aPlacement), pattern.m_aRoute, 0,
                      nullptr, KING_ROUTE_NONE);
    if (length != KING_ROUTE_NONE) pattern.m_nRouteLength = length;
  }
  return pattern;
}

namespace {

// The analysis's steps.
bool PassesSeaSnakeAnalysisGate(TChessboard& position) {
  if (!position.IsSeaSnakeCandidate() || ((position.m_nMoves & 1) && position.m_WhiteKingChecker != CHECKER_NONE))
    return false;
  if (position.CanAnyBlackPawnMove() || position.CountMobileBlackOfficersUpToTwo() == 2) return true;
  if (CountFlightsWithKingLifted(position) == 0)
    for (TBitboard rooks = position.FiguresWithBits(BLACK, ROOK) & ~position.FiguresWithBits(BLACK, QUEEN); rooks;) {
      const int rook = PopLowestSquare(rooks);
      if (position.IsBlackFigurePinned(FileOf(rook), RankOf(rook))) return true;
    }
  return position.IsBlackKingBetweenTwoAdvancedWhitePawns();
}

TSeaSnakeRecord DetectSeaSnakePendulum(TChessboard& position, TSeaSnakeWorkLists& lists) {
  TSquare triangle = NO_SQUARE;
  if ((position.m_nMoves & 1) &&
      SquareDistance(position.m_WhiteKing.Square(), position.m_BlackKing.Square()) <= KINGS_NEAR)
    triangle = position.FindWhiteKingTriangleSquare();
  if (triangle == NO_SQUARE) return position.FindSeaSnakePendulum(lists);
  // The white king steps aside for the time of the detection.
  TChessboardRestorer restore(&position);
  if (!MoveFigureForTest(position, position.m_WhiteKing.Square(), triangle) ||
      position.IsSquareAttackedByWhite(position.m_BlackKing.m_File, position.m_BlackKing.m_Rank))
    return TSeaSnakeRecord{};
  return position.FindSeaSnakePendulum(lists);
}

}  // namespace

TSeaSnakeRecord TChessboard::DetectSettledSeaSnakePendulum(TSeaSnakeWorkLists& lists) {
  TSeaSnakeRecord record = DetectSeaSnakePendulum(*this, lists);
  if (record.m_nPendulumSquare != NO_SQUARE) record.m_nPendulumFigure = m_Board[record.m_nPendulumSquare];
  const TSquare other = record.m_nPendulumOtherSquare;
  // A white figure on the other square, or Black stalemated without the
  // pendulum: the pendulum cannot swing.
  if (record.m_nPendulumSquare != NO_SQUARE &&
      ((other != NO_SQUARE && IsWhite(m_Board[other])) || IsBlackStalematedWithoutFigure(record.m_nPendulumSquare)))
    record.m_nPendulumSquare = record.m_nPendulumOtherSquare = NO_SQUARE;
  if (record.m_nPendulumFigure == NO_FIGURE) {
    lists.m_OtherBlackFigures.Clear();
    lists.m_RookWork.Clear();
  }
  return record;
}

TSeaSnakeRecord TChessboard::AnalyseSeaSnake(TSeaSnakeRecord& record, TSeaSnakePattern& pattern,
                                             std::vector<TSeaSnakeRouteStep>& route) {
  ResetSeaSnakeRecord(record);
  if (IsSeaSnakeBarredByBruteForce() || !PassesSeaSnakeAnalysisGate(*this)) return record;
  TSearchData& data = *m_pSearchData;
  TSeaSnakeWorkLists lists;
  const TSquareSet regionSquares = record.m_BishopRegion;
  record = DetectSettledSeaSnakePendulum(lists);
  if (record.m_nPendulumSquare == NO_SQUARE) return KeepBishopRegionSquares(record, regionSquares);

  TSquareSet idlePawns{};
  TSeaSnakeFigureSquares figureSquares;
  if (!ClassifyWhiteFiguresForSeaSnake(record, lists, idlePawns, figureSquares, route)) {
    record.m_nPendulumSquare = NO_SQUARE;
    return KeepBishopRegionSquares(record, regionSquares);
  }
  TKingStepMap steps;
  if (record.m_nPinnedRookSquare < 0) {
    BuildSeaSnakePattern(pattern, record, lists, idlePawns, steps);
  } else {
    record.m_nApproachSquare = route.size() >= 2 ? route[route.size() - 2].m_Square : NO_SQUARE;
    // The pattern left by an earlier analysis belongs to another position:
    // it is rebuilt for this one before it is filed.
    TSeaSnakeRecord placementRecord = record;
    TKingStepMap unused;
    FillSeaSnakePlacement(*this, pattern, placementRecord, idlePawns, unused);
  }
  if (record.m_nPendulumSquare == NO_SQUARE) {
    data.m_bSeaSnakeInconclusive = 1;
    return KeepBishopRegionSquares(record, regionSquares);
  }

  data.m_TiedBlackFigures = lists.m_TiedFigures;
  data.m_SeaSnakeKeyWhiteFigures = lists.m_KeyWhiteFigures;
  data.m_SeaSnakePawnRaceSquares = lists.m_PawnRaceSquares;
  data.m_SeaSnakePawnMateSquares = lists.m_PawnMateSquares;
  data.m_nSeaSnakeExtraDepth = lists.m_nExtraDepth;
  if (m_pProblem) {
    m_pProblem->m_mapSeaSnakeFigureSquares = figureSquares;
    StoreSeaSnakePatternInCache(pattern.m_aPlacement, record, steps);
  }
  CollectPawnsBesideEntombedBlackBishop();

  TSquare pendulum, unusedOther;
  if (LocatePendulumFigure(record, pendulum, unusedOther))
    record.m_bMateWithoutPendulum = IsMateWithinThreePliesWithoutFigure(pendulum) > 0;
  record.m_bKingBetweenPawns = IsBlackKingBetweenTwoAdvancedWhitePawns();
  record.m_bWideBishopRegion = 0;
  if (record.m_nPendulumFigure == BLACK_BISHOP && !record.m_bMateWithoutPendulum) {
    record.m_BishopRegion = regionSquares;
    FindBishopPendulumRegion(*this, record);
  } else {
    KeepBishopRegionSquares(record, regionSquares);
  }
  return record;
}

namespace {

TSeaSnakeRecord KeepBishopRegionSquares(TSeaSnakeRecord& record, const TSquareSet& region) {
  std::memcpy(record.m_BishopRegion.m_aSquares, region.m_aSquares, sizeof region.m_aSquares);
  record.m_BishopRegion.m_nCount = region.m_nCount;
  return record;
}

void FindBishopPendulumRegion(TChessboard& position, TSeaSnakeRecord& record) {
  const TSquare first = record.m_nPendulumSquare, second = record.m_nPendulumOtherSquare;
  TSquareSet region{};
  TSquareList64 queue{};
  uint8_t files = 0, ranks = 0;  // bit sets
  auto add = [&](TSquare square) {
    region.AddUnique(square);
    queue.AddUnique(square);
    files |= uint8_t(1u << FileOf(square));
    ranks |= uint8_t(1u << RankOf(square));
  };
  add(first);
  if (second != NO_SQUARE) add(second);
  const int bishop = position.m_Board[first] == BLACK_BISHOP ? first : second;
  TBitboard visited = 0;
  for (int q = 0; q < queue.m_nCount; ++q) {
    const int square = queue.m_aSquares[q];
    for (int df : {-1, 1})
      for (int dr : {-1, 1}) {
        const int f = FileOf(square) + df, r = RankOf(square) + dr;
        if (!IsOnBoard(f, r)) continue;
        const int n = MakeSquare(f, r);
        if (HasSquare(visited, n) || IsBlack(position.m_Board[n]) || position.IsSquareAttackedByUnpinnedWhitePawn(f, r))
          continue;
        // Near the turn-back square the region ends where Black no longer
        // guards without the bishop.
        if (record.m_nTurnBackSquare != NO_SQUARE && SquareDistance(n, record.m_nTurnBackSquare) <= 1 &&
            bishop != NO_SQUARE) {
          TLiftedFigure lifted(position, TSquare(bishop));
          if (!position.IsSquareAttackedByBlack(f, r)) continue;
        }
        add(TSquare(n));
        if (std::popcount(files) > MAX_REGION_LINES && std::popcount(ranks) > MAX_REGION_LINES) {
          record.m_bWideBishopRegion = 0;
          return;
        }
      }
    visited |= SquareBit(square);
  }
  record.m_BishopRegion = region;
  record.m_bWideBishopRegion = region.m_nCount > WIDE_REGION_SQUARES;
}

}  // namespace

// The pendulum's other square and the looser approach rules

TSquare TChessboard::FindPendulumOtherSquare(TSquare pendulum, const TSquareSet& keyWhite,
                                             const TSquareSet& captureMates) {
  if (pendulum == NO_SQUARE || !IsBlack(m_Board[pendulum])) return NO_SQUARE;
  TSeaSnakeWorkLists scratch;
  scratch.m_KeyWhiteFigures = keyWhite;
  TMove steps[MAX_FIGURE_MOVES];
  const uint8_t count = GenerateBlackFigureMoves(pendulum, steps);
  // The swing White does not punish; a square where a capture mates, or a
  // key white figure taken, is no swing but the end of the pattern.
  for (uint8_t i = 0; i < count; ++i) {
    const TSquare target = steps[i].m_To;
    if (captureMates.Contains(target) || keyWhite.Contains(target)) continue;
    if (!IsBlackStepPunished(steps[i], scratch)) return target;
  }
  return NO_SQUARE;
}

TSquare TChessboard::FindSeaSnakeApproachSquareAlt() {
  // The approach square typed by hand, while it is still one the king can use.
  const TSearchData& data = *m_pSearchData;
  const TSquare typed = data.m_SeaSnakeRecord.m_nApproachSquare;
  if (!data.m_bSeaSnakeByHand || typed == NO_SQUARE) return NO_SQUARE;
  const TFigureCode standing = m_Board[typed];
  if ((IsWhite(standing) && standing != WHITE_KING) || IsSquareAttackedByBlack(FileOf(typed), RankOf(typed)))
    return NO_SQUARE;
  return typed;
}

TSquare TChessboard::FindSeaSnakeApproachSquareFromRecord(const TSeaSnakeRecord& record) {
  // Beside the pendulum's squares (its other square first) the square the
  // white king reaches soonest over squares Black does not attack.
  TBitboard safe = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode standing = m_Board[square];
    if ((standing == EMPTY || standing == WHITE_KING) && !IsSquareAttackedByBlack(FileOf(square), RankOf(square)))
      safe |= SquareBit(square);
  }
  const int king = m_WhiteKing.Square();
  TSquare best = NO_SQUARE;
  uint8_t bestLength = KING_ROUTE_NONE;
  for (const TSquare centre : {record.m_nPendulumOtherSquare, record.m_nPendulumSquare}) {
    if (centre == NO_SQUARE) continue;
    for (TBitboard near = g_abbKingAttacks[centre] & safe; near;) {
      const int square = PopLowestSquare(near);
      const uint8_t length =
          square == king ? 0 : FindKingRouteLength(FileOf(king), RankOf(king), FileOf(square), RankOf(square), safe);
      if (length < bestLength) best = TSquare(square), bestLength = length;
    }
    if (best != NO_SQUARE) return best;
  }
  return NO_SQUARE;
}
