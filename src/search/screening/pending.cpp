#include "board/chessboard.h"

// Not yet built: the reduced defence screening; neutral behaviour: every legal reply kept in its order.
template <int bLogMoves, int bVerifyHeuristics>
int TChessboard::ScreenDefencesReduced(uint8_t count, TMove* moves, uint8_t* pFlag) {
  *pFlag = 0;
  return FilterLegalBlackMoves(moves, count);
}

template int TChessboard::ScreenDefencesReduced<0, 0>(uint8_t, TMove*, uint8_t*);
template int TChessboard::ScreenDefencesReduced<0, 1>(uint8_t, TMove*, uint8_t*);

// Not yet built: the white figure's move test against Black's attacks; neutral behaviour: false (no safe move found).
bool TChessboard::TestWhiteFigureMovesAgainstBlackAttacks(uint8_t, uint8_t) { return false; }

// i39: the board-pattern cache's build step and region update.
#include "board/search_data.h"
#include "search/screening/board_pattern_cache.h"

// Not yet built: the key-figure placement analysis of the sea-snake heuristic; neutral behaviour: no route (first step 255, nothing to store).
TKeyFigurePlacement AnalyseKeyFigurePlacement(TChessboard&, TKeyFigureRecord& record, TKingStepCache&) {
  record.m_sqRouteStart = NO_SQUARE;
  TKeyFigurePlacement placement;
  placement.fill(-1);
  return placement;
}

// Not yet built: the king-region flood and routes of a pattern entry; neutral behaviour: the white king's own square joins the region, no route is computed.
void ComputeKingRegionEntry(const TChessboard& board, TBoardPatternEntry& entry, TSquare) {
  if (board.m_WhiteKing.IsOnBoard()) entry.AddRegionSquare(board.m_WhiteKing.Square());
}
