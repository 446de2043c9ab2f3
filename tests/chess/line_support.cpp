/*
 * Plays a list of move texts as a chain of ply copies, each made from the position before it. The
 * parent's m_nMoves chooses the move maker, odd for White; an empty list returns the start itself.
 */
#include "line_support.h"

#include <stdexcept>

#include "board/owned_position_support.h"
#include "board/position_support.h"

TChessboard& PlayVariantLine(TChessboard& start, std::initializer_list<const char*> moves) {
  TChessboard* position = &start;
  for (const char* text : moves) {
    TChessboard& child = PlyCopy(*position);
    TMove move = MakeMove(text);
    const bool made = position->m_nMoves & 1 ? child.MakeWhiteMoveForVariant(move) == MM_MADE
                                              : child.MakeBlackMoveForVariant(move, false);
    if (!made) throw std::invalid_argument(text);
    position = &child;
  }
  return *position;
}
