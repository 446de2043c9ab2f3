#pragma once
// Castling and en-passant rights. A position record stores neither: a castling
// is possible while king and rook stand on their squares here and in the
// owner position of the search data and no last move of the move chain ended
// on either square; an en-passant capture answers a pawn's double step that
// was the last move. Here also: the made-up line that gives a position set up
// from a FEN text the rights the text names, and the black pass marker that
// keeps the squares alone telling positions apart where Black may pass.

#include <cstdint>
#include <optional>

#include "board/chessboard.h"
#include "board/types.h"

// Castling rights as bits, in the order of their FEN letters "KQkq".
constexpr uint8_t CASTLING_WHITE_SHORT = 1;
constexpr uint8_t CASTLING_WHITE_LONG = 2;
constexpr uint8_t CASTLING_BLACK_SHORT = 4;
constexpr uint8_t CASTLING_BLACK_LONG = 8;
constexpr uint8_t CASTLING_WHITE = CASTLING_WHITE_SHORT | CASTLING_WHITE_LONG;
constexpr uint8_t CASTLING_BLACK = CASTLING_BLACK_SHORT | CASTLING_BLACK_LONG;

struct TCastling {
  uint8_t m_Right;
  char m_Letter;
  TFigureCode m_King;
  TSquare m_KingSquare;
  TFigureCode m_Rook;
  TSquare m_RookSquare;
};

inline constexpr TCastling g_aCastlings[4] = {
    {CASTLING_WHITE_SHORT, 'K', WHITE_KING, 4, WHITE_ROOK, 7},
    {CASTLING_WHITE_LONG, 'Q', WHITE_KING, 4, WHITE_ROOK, 0},
    {CASTLING_BLACK_SHORT, 'k', BLACK_KING, 60, BLACK_ROOK, 63},
    {CASTLING_BLACK_LONG, 'q', BLACK_KING, 60, BLACK_ROOK, 56},
};

// TSetupHistory: the made-up line above a position set up from a FEN text.
//
// A position keeps no castling or en-passant rights of its own; they follow
// from its line (see above). A FEN text can name an en-passant square
// and can withhold castlings that the squares would allow, so the reader gives
// the position a short line that says the same:
//  - for an en-passant square, the pawn's double step is the position's last
//    move and its parent is the position before that step;
//  - above that, one null move per side that has castlings withheld, onto the
//    king's square when both are withheld, else onto the rook's corner.
// The positions of that line live in the search data of the position, so they
// live as long as its thread state and are copied with it (a clone re-links
// the copy and its new owner to its own line).
class TSetupHistory {
 public:
  // The position before a double step and one null move per side.
  static constexpr int CAPACITY = 3;

  // Gives the position the line that takes away the withheld castlings
  // (CASTLING_* bits) and makes the double step, when given, its last move.
  // The position's squares and plies are final; the line above it is built
  // from them. A previous line is dropped.
  void Build(TChessboard& position, uint8_t withheldCastlings, const std::optional<TMove>& doubleStep);

  bool Holds(const TChessboard* position) const { return IndexOf(position) >= 0; }

  // Copies the source line for a clone of its search data: the copies belong
  // to searchData, and links into the source line (the copies' own and that
  // of the new owner) are moved to this one.
  void CopyFrom(const TSetupHistory& source, TSearchData* searchData, TChessboard* newOwner);

 private:
  // Puts a copy of child above it, reached by move.
  TChessboard& AddAbove(TChessboard& child, const TMove& move);
  int IndexOf(const TChessboard* position) const;
  TChessboard* Rebased(const TSetupHistory& source, TChessboard* position);

  TChessboard m_aPositions[CAPACITY];
  uint8_t m_nPositions = 0;
};

// The black pass marker. The registers key positions by their squares alone,
// yet a position in which Black may pass a move (one-colour play with the
// black bishop taken off, pass bits 1 or 2) is a different search problem
// from the same placement without that right. While such a position is looked
// up or stored, a black bishop stands on the first empty square of 1, 3, 5 ...
// (pass bits 1) or 0, 2, 4 ... (pass bits 2); bits 0 and 3 place nothing.

// The marker square for the squares and pass bits; NO_SQUARE for none.
TSquare FindBlackPassMarkerSquare(const TFigureCode* board, uint8_t passBits);
// The position's key can tell its pass right: no marker is asked for, or the
// marker has its square. Without one the key would be the bare board's.
inline bool CanCarryBlackPassMarker(const TChessboard& position) {
  const uint8_t bits = position.m_OneColorPlayMode;
  return (bits != 1 && bits != 2) || FindBlackPassMarkerSquare(position.m_Board, bits) != NO_SQUARE;
}

// Places the marker on the position for the guard's lifetime.
class TBlackPassMarker {
 public:
  explicit TBlackPassMarker(TChessboard& position)
      : m_Position(position), m_Square(FindBlackPassMarkerSquare(position.m_Board, position.m_OneColorPlayMode)) {
    if (m_Square != NO_SQUARE) m_Position.SetSquare(m_Square, BLACK_BISHOP);
  }
  ~TBlackPassMarker() {
    if (m_Square != NO_SQUARE) m_Position.SetSquare(m_Square, EMPTY);
  }
  TBlackPassMarker(const TBlackPassMarker&) = delete;
  TBlackPassMarker& operator=(const TBlackPassMarker&) = delete;

 private:
  TChessboard& m_Position;
  TSquare m_Square;
};
