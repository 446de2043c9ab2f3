#pragma once
// TOwnedChessboard: a position that owns its search data, as the start of a
// search and each worker's copy do. The position lives on the heap, so its
// address (which its search data and a FEN's made-up line point back to)
// stays put when the handle moves; the search data goes with the position.
// Defined in position.cpp.

#include <cstdint>
#include <memory>
#include <string_view>

#include "board/chessboard.h"

class TOwnedChessboard {
 public:
  // An empty board with a new search data record of its own.
  TOwnedChessboard();
  // Owns nothing yet: a slot that gets its position later.
  TOwnedChessboard(std::nullptr_t) noexcept {}
  // A copy of the position owning a clone of record: a worker's copy of its
  // thread's position, with the line that led to it.
  TOwnedChessboard(const TChessboard& position, const TSearchData& record);

  // The position read from the FEN text with plies left (the side to move
  // adds one when the parity differs), which are also its root plies; the
  // castling and en-passant rights live in the record's made-up line.
  // Nothing for a text the reader refuses.
  static TOwnedChessboard FromFEN(std::string_view fen, uint16_t plies);

  TChessboard& operator*() const noexcept { return *m_pPosition; }
  TChessboard* operator->() const noexcept { return m_pPosition.get(); }
  TChessboard* get() const noexcept { return m_pPosition.get(); }
  explicit operator bool() const noexcept { return m_pPosition != nullptr; }
  // Gives the position up with its search data, which are no longer freed.
  TChessboard* release() noexcept { return m_pPosition.release(); }

 private:
  struct TDeleter {
    void operator()(TChessboard* position) const;
  };
  std::unique_ptr<TChessboard, TDeleter> m_pPosition;
};
