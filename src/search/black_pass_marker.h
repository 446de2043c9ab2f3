#pragma once
// The black pass marker. The registers key positions by their squares alone,
// yet a position in which Black may pass a move (one-colour play with the
// black bishop taken off, pass bits 1 or 2) is a different search problem
// from the same placement without that right. While such a position is looked
// up or stored, a black bishop stands on the first empty square of 1, 3, 5 ...
// (pass bits 1) or 0, 2, 4 ... (pass bits 2); bits 0 and 3 place nothing.

#include "board/chessboard.h"

// The marker square for the squares and pass bits; NO_SQUARE for none.
TSquare FindBlackPassMarkerSquare(const TFigureCode* board, uint8_t passBits);

// Places the marker on the position for the guard's lifetime.
class TBlackPassMarker {
 public:
  explicit TBlackPassMarker(TChessboard& position)
      : m_Position(position), m_Square(FindBlackPassMarkerSquare(position.m_Board, position.m_OneColorPlayMode)) {
    if (m_Square != NO_SQUARE) m_Position.m_Board[m_Square] = BLACK_BISHOP;
  }
  ~TBlackPassMarker() {
    if (m_Square != NO_SQUARE) m_Position.m_Board[m_Square] = EMPTY;
  }
  TBlackPassMarker(const TBlackPassMarker&) = delete;
  TBlackPassMarker& operator=(const TBlackPassMarker&) = delete;

 private:
  TChessboard& m_Position;
  TSquare m_Square;
};
