#pragma once
// The move lists the exact searches try: all of a side's moves in square
// order, or its check evasions while in check. Pseudo-legal: the move makers
// refuse the illegal ones.

#include "board/chessboard.h"
#include "search/search_data.h"

// Room for a whole side's moves and Black's pass.
constexpr int SIDE_MOVE_LIST_SIZE = MAX_SIDE_MOVES + 1;

// White to move: the evasions in check, else every white figure's moves from a1 to h8.
inline uint8_t GenerateWhiteMoveList(const TChessboard& position, TMove* moves) {
  if (position.m_WhiteKingChecker != CHECKER_NONE) return position.GenerateWhiteCheckEvasions(moves);
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) count += position.GenerateWhiteFigureMoves(square, moves + count);
  return count;
}

// Black to move: the evasions in check, else every black figure's moves from
// a1 to h8 and, while Black may pass, the pass (the king's square twice).
inline uint8_t GenerateBlackReplyList(const TChessboard& position, TMove* moves) {
  if (position.m_BlackKingChecker != CHECKER_NONE) return position.GenerateBlackCheckEvasions(moves);
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) count += position.GenerateBlackFigureMoves(square, moves + count);
  if (position.m_OneColorPlayMode != 0) {
    const TSquare king = TSquare(position.m_BlackKing.Square());
    moves[count++] = TMove{king, king, 0, 0};
  }
  return count;
}

// The position copied into its child slot of the ply stack, parent set.
inline TChessboard& CopyToChildSlot(TChessboard& position) {
  TChessboard& child = position.m_pSearchData->m_pPlyStack[position.m_nMoves];
  child = position;
  child.m_pParent = &position;
  return child;
}
