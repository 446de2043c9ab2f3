#pragma once
// The king-walk table of the sea-snake heuristic: what the board-pattern
// cache keeps per pattern for the white king's walk to its target square.
// The marks say where the king may stand (above 0: it may step there; 0: not;
// KING_ROUTE_AFTER_PAWNS: once the black pawns guarding the square are taken;
// KING_WALK_NO_CROSSING: a square the final walk must not cross), the route
// data give each square's distance to the target and the first step of its
// stored route, and the step cache holds the squares the king may step to
// next from the squares the placement map resolved.

#include <cstdint>
#include <map>

#include "board/chessboard.h"
#include "board/types.h"
#include "search/probes/king_step_cache.h"

// A square of the walk's region that the final walk must not cross.
constexpr int8_t KING_WALK_NO_CROSSING = 2;

struct TBoardPatternEntry {
  int8_t m_aPlacement[64];
  uint8_t m_aRouteLengths[64];  // KING_ROUTE_NONE where none was computed
  TSquare m_aRouteSteps[64];    // NO_SQUARE where none was computed
  TSquare m_aRegion[64];
  uint8_t m_nRegionCount = 0;
  uint8_t m_bProvisional = 0;
  TKingStepCache m_RouteCache;

  TBoardPatternEntry() {
    for (int square = 0; square < 64; ++square) {
      m_aPlacement[square] = -1;
      m_aRouteLengths[square] = 255;
      m_aRouteSteps[square] = NO_SQUARE;
      m_aRegion[square] = NO_SQUARE;
    }
  }
};

// The listed squares (and their neighbours) that the table allows and that
// hold a black pawn which can still advance: below it, past any black pawns
// of its file, the first square is empty or holds the white king. The squares
// go into pawns without duplicates; true when there is one.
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

// The board-pattern cache of the sea-snake heuristic: the entry for the
// position's pattern (built with key squares a and b), null when none; and
// the store of a placement map with its king steps, unless the pattern has
// an entry (the WithExtraSquares form replaces it).
const TBoardPatternEntry* FindInBoardPatternCache(const TChessboard& position, TSquare a, TSquare b);
void StoreInBoardPatternCache(const TChessboard& position, const TKeyFigurePlacement& placement, TSquare a, TSquare b,
                              TSquare target, const TKingStepMap& steps);
void StoreInBoardPatternCacheWithExtraSquares(const TChessboard& position, const TKeyFigurePlacement& placement,
                                              TSquare a, TSquare b, TSquare target, const TKingStepMap& steps);
