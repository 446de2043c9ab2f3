#pragma once
// The king-walk table of the sea-snake heuristic: the board-pattern cache's
// entry read as the white king's walk to its target square. The marks say where the king may stand (above 0: it may step there; 0: not;
// KING_ROUTE_AFTER_PAWNS: once the black pawns guarding the square are taken;
// KING_WALK_NO_CROSSING: a square the final walk must not cross), the route
// data give each square's distance to the target and the first step of its
// stored route, and the step cache holds the squares the king may step to
// next from the squares the placement map resolved.

#include <cstdint>
#include <map>

#include "board/chessboard.h"
#include "board/types.h"
#include "search/probes/king_walks/king_step_cache.h"
#include "search/screening/board_pattern_cache.h"

// A square of the walk's region that the final walk must not cross.
constexpr int8_t KING_WALK_NO_CROSSING = 2;

// A square the king may enter only after taking the black pawns that guard
// it: true when every black pawn on its capture squares lies on the route's
// first length squares (king_routes.cpp).
bool ArePawnGuardsTaken(const TChessboard& position, int file, int rank, const TSquare* pRoute, int length);

// The listed squares (and their neighbours) that the table allows and that
// hold a black pawn which can still advance: below it, past any black pawns
// of its file, the first square is empty or holds the white king. The squares
// go into pawns without duplicates; true when there is one
// (king_walk_plan.cpp).
bool CollectAdvanceableBlackPawnsNearSquares(const TChessboard& position, uint8_t count, const TSquare* pSquares,
                                             const TBoardPatternEntry& table, TSquareSet& pawns);

// The placement record of the key-figure placement map: per square whether
// the white king may stand there in the sea-snake plan (1), not (0), or once
// it has taken the black pawns guarding the square (KING_ROUTE_AFTER_PAWNS),
// with room for a route the board-pattern cache derives from it.
struct TKeyFigurePlacement {
  int8_t m_aMap[64];
  TSquare m_aRoute[64];
  uint16_t m_nRouteLength = 0;
};
