#pragma once
// TSetupHistory: the made-up line above a position set up from a FEN text.
//
// A position keeps no castling or en-passant rights of its own; they follow
// from its line (see line_rights.h). A FEN text can name an en-passant square
// and can withhold castlings that the squares would allow, so the reader gives
// the position a short line that says the same:
//  - for an en-passant square, the pawn's double step is the position's last
//    move and its parent is the position before that step;
//  - above that, one null move per side that has castlings withheld, onto the
//    king's square when both are withheld, else onto the rook's corner.
// The positions of that line live in the search data of the position, so they
// live as long as its thread state and are copied with it (a clone re-links
// the copy and its new owner to its own line).

#include <cstdint>
#include <optional>

#include "board/chessboard.h"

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
