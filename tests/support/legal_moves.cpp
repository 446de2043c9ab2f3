/*
 * Generates moves for either side, then optionally filters them in place to the legal ones.
 * Callers provide an array large enough for the unfiltered list.
 */
#include "support/legal_moves.h"

int PseudoLegalMoves(TChessboard& position, bool white, TMove* moves) {
  // A checker code other than CHECKER_NONE means check, where only evasions are generated.
  const uint8_t checker = white ? position.m_WhiteKingChecker : position.m_BlackKingChecker;
  if (checker != CHECKER_NONE)
    return white ? position.GenerateWhiteCheckEvasions(moves) : position.GenerateBlackCheckEvasions(moves);
  int count = 0;
  // Each square appends behind the moves already written.
  for (int square = 0; square < 64; ++square)
    count += white ? position.GenerateWhiteFigureMoves(square, moves + count)
                   : position.GenerateBlackFigureMoves(square, moves + count);
  return count;
}

int LegalMoves(TChessboard& position, bool white, TMove* moves) {
  const auto count = static_cast<uint8_t>(PseudoLegalMoves(position, white, moves));
  return white ? position.FilterLegalWhiteMoves(moves, count) : position.FilterLegalBlackMoves(moves, count);
}
