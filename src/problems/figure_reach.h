#pragma once
// Whether a figure reaches a square by the way its kind moves, on the
// squares alone (no pins, no checks).

#include "board/board_tables.h"
#include "board/chessboard.h"
#include "board/geometry.h"

// True when the figure of the code on `from` attacks `to`: a king step, a
// pawn's capture toward the enemy, a knight jump, or a line figure moving
// along its lines over empty squares.
inline bool AttacksByKind(const TFigureCode* board, TFigureCode code, int from, int to) {
  const int fileStep = FileOf(to) - FileOf(from), rankStep = RankOf(to) - RankOf(from);
  if (from == to) return false;
  switch (KindOf(code)) {
    case KING: return AreAdjacentOrEqual(from, to);
    case PAWN: return rankStep == (IsWhite(code) ? 1 : -1) && (fileStep == 1 || fileStep == -1);
    case KNIGHT:
      for (const auto& jump : g_abKnightJumps)
        if (jump[0] == fileStep && jump[1] == rankStep) return true;
      return false;
    case BISHOP: return ShareDiagonal(from, to) && IsPathEmpty(board, from, to);
    case ROOK: return (fileStep == 0 || rankStep == 0) && IsPathEmpty(board, from, to);
    case QUEEN: return ShareLine(from, to) && IsPathEmpty(board, from, to);
    default: return false;
  }
}

// True when the figure of the code on `from`, standing on a line with its own
// king, would leave that line by moving to `to` and so expose its king.
inline bool IsPinnedOffItsLine(const TChessboard& position, TFigureCode code, int from, int to) {
  const TKingSquare& king = IsWhite(code) ? position.m_WhiteKing : position.m_BlackKing;
  if (KindOf(code) == KING || !king.IsOnBoard() || !ShareLine(from, king.Square())) return false;
  if (IsAlongLine(king.Square(), from, FileOf(to) - FileOf(from), RankOf(to) - RankOf(from))) return false;
  return IsWhite(code) ? position.WouldVacatingSquareExposeWhiteKing(FileOf(from), RankOf(from))
                       : position.WouldVacatingSquareExposeBlackKing(FileOf(from), RankOf(from));
}

// True when a black figure other than the king, not pinned to its king,
// attacks the square.
inline bool HasUnpinnedBlackAttacker(const TChessboard& position, int square) {
  uint8_t attackers[64];
  return position.ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(square), RankOf(square), attackers) > 0;
}
