#pragma once
// Test positions read from FEN that own their search data, as the start
// position of a search does, and ply copies made the way the search makes them.

#include <cstdint>

#include "board/chessboard.h"

class TFENPosition {
 public:
  // plies: plies left at the position; the side to move of the FEN raises it
  // by one when the parity differs. Throws on a text the reader refuses.
  explicit TFENPosition(const char* fen, uint16_t plies = 9);
  ~TFENPosition();
  TFENPosition(const TFENPosition&) = delete;
  TFENPosition& operator=(const TFENPosition&) = delete;

  TChessboard& operator*() { return m_Board; }
  TChessboard* operator->() { return &m_Board; }

 private:
  TChessboard m_Board{true};
};

// The parent copied into its child slot with the parent link set.
TChessboard& PlyCopy(TChessboard& parent);

// Plays the move text ("e2e4", "e7e8q", "e1e1" for a pass) on a ply copy of
// the parent with the search form of the side to move; the result and, when
// made, the child.
struct TPlayed {
  uint8_t m_nResult;
  TChessboard* m_pChild;
};
TPlayed Play(TChessboard& parent, const char* move);
