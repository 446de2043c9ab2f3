#include "support/legal_moves.h"

int LegalMoves(TChessboard& position, bool white, TMove* moves) {
  uint8_t checker = white ? position.m_WhiteKingChecker : position.m_BlackKingChecker;
  int count = 0;
  if (checker != CHECKER_NONE) {
    count = white ? position.GenerateWhiteCheckEvasions(moves) : position.GenerateBlackCheckEvasions(moves);
  } else {
    for (int square = 0; square < 64; ++square)
      count += white ? position.GenerateWhiteFigureMoves(square, moves + count)
                     : position.GenerateBlackFigureMoves(square, moves + count);
  }
  return white ? position.FilterLegalWhiteMoves(moves, static_cast<uint8_t>(count))
               : position.FilterLegalBlackMoves(moves, static_cast<uint8_t>(count));
}
