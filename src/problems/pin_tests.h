#pragma once
// Pins as the notation, mate-quality and sort-indication code ask about them.

#include "board/chessboard.h"
#include "board/geometry.h"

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
  uint8_t attacker;
  return position.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), attacker);
}
