// The double-check resource of the black-king-surrounded rules: a double
// check can only be met by a king move, so a king left with fewer than three
// flights after one is close to mate even where it looked free before.

#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// The white figures other than the king that alone stand between the black
// king and a white line piece aimed at it: moving off the line, each
// uncovers a check.
int CollectMaskingFigures(const TChessboard& position, int* pSquares) {
  int count = 0;
  const int file = position.m_BlackKing.m_File, rank = position.m_BlackKing.m_Rank;
  for (const auto& step : g_abQueenDirections) {
    const bool bDiagonal = step[0] != 0 && step[1] != 0;
    int mask = NO_SQUARE;
    for (int f = file + step[0], r = rank + step[1]; IsOnBoard(f, r); f += step[0], r += step[1]) {
      const TFigureCode figure = position.m_Board[MakeSquare(f, r)];
      if (figure == EMPTY) continue;
      if (mask == NO_SQUARE) {
        if (!IsWhite(figure) || figure == WHITE_KING) break;
        mask = MakeSquare(f, r);
        continue;
      }
      const bool bAimed = bDiagonal ? (figure == WHITE_BISHOP || figure == WHITE_QUEEN)
                                    : (figure == WHITE_ROOK || figure == WHITE_QUEEN);
      if (bAimed) pSquares[count++] = mask;
      break;
    }
  }
  return count;
}

}  // namespace

bool TChessboard::HasWhiteDoubleCheckLeavingFewFlights() {
  if (m_WhiteKingChecker == CHECKER_DOUBLE) return false;
  if (m_aFigureCounts[FC_WHITE_QUEENS] + m_aFigureCounts[FC_WHITE_ROOKS] + m_aFigureCounts[FC_WHITE_BISHOPS] == 0)
    return false;
  int masks[8];
  const int maskCount = CollectMaskingFigures(*this, masks);
  for (int i = 0; i < maskCount; ++i) {
    TMove moves[MAX_SIDE_MOVES];
    const uint8_t count = GenerateWhiteFigureMoves(masks[i], moves);
    for (uint8_t j = 0; j < count; ++j) {
      TChessboard& child = CopyToNextPly();
      if (child.MakeWhiteMove(moves[j]) != MM_MADE || child.m_BlackKingChecker != CHECKER_DOUBLE) continue;
      if (child.CountBlackKingFlightSquaresKingLifted() < 3) return true;
    }
  }
  return false;
}
