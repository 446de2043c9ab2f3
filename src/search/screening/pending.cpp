#include "board/chessboard.h"
#include "search/probes/king_walk_table.h"

// Not yet built: the reduced defence screening; neutral behaviour: every legal reply kept in its order.
template <int bLogMoves, int bVerifyHeuristics>
int TChessboard::ScreenDefencesReduced(uint8_t count, TMove* moves, uint8_t* pFlag) {
  *pFlag = 0;
  return FilterLegalBlackMoves(moves, count);
}

template int TChessboard::ScreenDefencesReduced<0, 0>(uint8_t, TMove*, uint8_t*);
template int TChessboard::ScreenDefencesReduced<0, 1>(uint8_t, TMove*, uint8_t*);

// Not yet built: the board-pattern cache of the sea-snake heuristic; neutral behaviour: nothing is kept, no entry is found.
const TBoardPatternEntry* FindInBoardPatternCache(const TChessboard&, TSquare, TSquare) { return nullptr; }
void StoreInBoardPatternCache(const TChessboard&, const TKeyFigurePlacement&, TSquare, TSquare, TSquare,
                              const TKingStepMap&) {}

// Not yet built: the replacing store of a placement map with extra white-king squares; neutral behaviour: nothing is kept.
void StoreInBoardPatternCacheWithExtraSquares(const TChessboard&, const TKeyFigurePlacement&, TSquare, TSquare,
                                              TSquare, const TKingStepMap&) {}
