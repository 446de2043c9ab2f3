/*
 * Reads a FEN without testing for check and throws when the handle comes back empty.
 */
#include "support/illegal_positions.h"

#include <stdexcept>

TOwnedChessboard IllegalFENPosition(const std::string& fen, uint16_t plies) {
  TOwnedChessboard position = TOwnedChessboard::FromFEN(fen, plies);
  if (!position) throw std::invalid_argument(fen);
  return position;
}
