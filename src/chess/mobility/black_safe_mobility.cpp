// Black figures with a safe move, their squares collected: the mobility
// counts of the safe-mode decision. A move is safe when the move maker finds
// it ends White's attack, or when White then neither mates in one nor wins
// the moved figure at once.

#include "board/chessboard.h"
#include "board/record/search_data.h"

namespace {

// Pawn moves that count: pushes only where the count says so.
bool IsPawnPush(const TChessboard& position, const TMove& move) {
  return FileOf(move.m_From) == FileOf(move.m_To) && position.m_Board[move.m_To] == EMPTY;
}

}  // namespace

uint8_t TChessboard::CountBlackFiguresWithSafeMoveIntoSet(uint8_t, TSquareSet& squares) {
  return CountBlackFiguresWithSafeMoveInto(squares, false);
}

uint8_t TChessboard::CountBlackFiguresWithAnySafeMove(uint8_t, TSquareSet& squares) {
  return CountBlackFiguresWithSafeMoveInto(squares, true);
}

uint8_t TChessboard::CountBlackFiguresWithSafeMoveInto(TSquareSet& squares, bool bPawnPushes) {
  if (m_nMoves & 1) return PlayWhitePassOnNextPly().CountBlackFiguresWithSafeMoveInto(squares, bPawnPushes);
  // The figure that gave the check White's pass answered needs no test.
  const uint8_t checker = m_LastMove.IsPass() && m_pParent ? m_pParent->m_WhiteKingChecker : CHECKER_NONE;
  uint8_t counted = 0;
  TMove moves[MAX_SIDE_MOVES];
  for (int square = 0; square < 64; ++square) {
    if (!IsBlack(m_Board[square])) continue;
    bool bSafe = square == checker;
    const uint8_t count = bSafe ? 0 : GenerateBlackFigureMoves(square, moves);
    for (uint8_t i = 0; i < count && !bSafe; ++i) {
      if (m_Board[square] == BLACK_PAWN && !bPawnPushes && IsPawnPush(*this, moves[i])) continue;
      bool bDefends;
      bSafe = IsSafeBlackMove(moves[i], bDefends);
    }
    if (!bSafe) continue;
    ++counted;
    squares.AddUnique(TSquare(square));
  }
  return counted;
}

bool TChessboard::IsBlackKingLimitedToOneFlightSquare() const {
  return m_BlackKingChecker == CHECKER_NONE && CountBlackKingFlightSquares() == 1;
}
