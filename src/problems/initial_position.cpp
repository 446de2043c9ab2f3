// The figures of the initial position of a game.

#include "board/chessboard.h"

// Writes the home ranks of both sides, the king squares and the no-check state; the four middle
// ranks are left as they are, so they must already be empty.
void TChessboard::SetInitialPosition() {
  static constexpr uint8_t BACK_RANK[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
  for (int file = 0; file < 8; ++file) {
    m_Board[MakeSquare(file, 0)] = WHITE | BACK_RANK[file];
    m_Board[MakeSquare(file, 1)] = WHITE_PAWN;
    m_Board[MakeSquare(file, 6)] = BLACK_PAWN;
    m_Board[MakeSquare(file, 7)] = BLACK | BACK_RANK[file];
  }
  m_WhiteKing = {4, 0};
  m_BlackKing = {4, 7};
  m_WhiteKingChecker = m_BlackKingChecker = CHECKER_NONE;
}
