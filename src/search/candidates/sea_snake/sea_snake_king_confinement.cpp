// SH_SEASNAKE: whether the walking white king can be shut in on a square.
// A black pawn is worth approaching only when the king, once beside or on
// it, cannot be cut off from the approach square by a pawn advance; the
// pendulum figure is taken off for the question, since it only swings
// between its squares and must not count as a guard of the king's route.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "search/screening/board_pattern_cache.h"

std::pair<TSquare, TFigureCode> TChessboard::LiftPendulumFigure() {
  const TSeaSnakeRecord& record = m_pSearchData->m_SeaSnakeRecord;
  const TFigureCode figure = record.m_nPendulumFigure;
  if (!(m_SpecialHeuristics & SH_SEASNAKE) || !IsBlack(figure) || figure == BLACK_KING || figure == BLACK_PAWN ||
      figure == NO_FIGURE)
    return {NO_SQUARE, EMPTY};
  for (const TSquare square : {record.m_nPendulumSquare, record.m_nPendulumOtherSquare}) {
    if (square >= 64 || m_Board[square] != figure) continue;
    TakeFigureOff(square);
    return {square, figure};
  }
  return {NO_SQUARE, EMPTY};
}

namespace {

// The black pawn moves on the file above the square: each pawn's single
// step onto an empty square, and a pawn at home with both squares free its
// double step too (no pawn above it can move then).
uint8_t CollectBlackPawnStepsAbove(const TChessboard& board, int file, int rank, TMove* moves) {
  uint8_t count = 0;
  for (int up = rank + 1; up <= 7; ++up) {
    const int square = MakeSquare(file, up);
    if (board.m_Board[square] != BLACK_PAWN || board.m_Board[square - 8] != EMPTY) continue;
    moves[count++] = TMove{TSquare(square), TSquare(square - 8), 0, 0};
    if (up == 6 && board.m_Board[square - 16] == EMPTY) {
      moves[count++] = TMove{TSquare(square), TSquare(square - 16), 0, 0};
      break;
    }
  }
  return count;
}

}  // namespace

bool TChessboard::CanWhiteKingBeTrappedOnSquare(int file, int rank) {
  const int square = MakeSquare(file, rank);
  if (m_Board[square] != EMPTY && m_Board[square] != BLACK_PAWN)
    throw ChessException("Error in CanWhiteKingBeTrappedOnSquare");
  // Everything below changes the record in place; the restorer puts the
  // king, the square, the pendulum figure, the counts and the word back.
  TChessboardRestorer restorer(this);
  LiftPendulumFigure();
  THeuristicsScope scope(*this, m_SpecialHeuristics & ~SH_DONTLETFIGUREUNBLOCK);
  if (m_Board[square] == BLACK_PAWN) TakeFigureOff(TSquare(square));
  TakeFigureOff(TSquare(m_WhiteKing.Square()));
  PutFigureOn(WHITE_KING, TSquare(square));

  if (IsSquareAttackedByBlack(file, rank)) return true;
  TMove steps[8];
  const uint8_t count = CollectBlackPawnStepsAbove(*this, file, rank, steps);
  const TSeaSnakeRecord& record = m_pSearchData->m_SeaSnakeRecord;
  TBoardPatternCache* cache = BoardPatternCacheOf(*this);
  for (int i = 0; i < count; ++i) {
    // Black is to move in the trial: White passes first when it is White's turn.
    const TChessboard& before = (m_nMoves & 1) ? PlayWhitePassOnNextPly() : *this;
    TChessboard& after = before.CopyToNextPly();
    if (after.MakeBlackMove(steps[i], false) != MM_MADE || record.m_nApproachSquare >= 64 || !cache) continue;
    const TBoardPatternEntryRef map =
        FindOrBuildBoardPatternEntry(*cache, after, record.m_nPendulumSquare, record.m_nPendulumOtherSquare);
    if (!map) continue;
    TSquare route[64];
    if (after.FindKingRoute(file, rank, FileOf(record.m_nApproachSquare), RankOf(record.m_nApproachSquare),
                            map->m_aPlacement, route, 0, &map->m_RouteCache, KING_ROUTE_NONE) == KING_ROUTE_NONE)
      return true;
  }
  return false;
}
