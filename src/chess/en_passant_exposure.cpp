/*
 * Tells whether an en passant capture bares the capturing side's own king by taking the enemy pawn
 * off a diagonal, or both pawns off the king's rank. The board is read as it stands before the
 * capture. A king on the captured pawn's file is not tested, since the capturing pawn lands on
 * that file.
 */
#include "board/chessboard.h"
#include "board/geometry.h"

template <uint8_t Side>
bool TChessboard::DoesEnPassantExposeKing(const TMove& move) const {
  constexpr uint8_t enemy = Opponent(Side);
  const TKingSquare& king = Side == WHITE ? m_WhiteKing : m_BlackKing;
  const int from = move.m_From;
  const int captured = MakeSquare(FileOf(move.m_To), RankOf(from));
  const int fileStep = Sign(FileOf(captured) - king.m_File), rankStep = Sign(RankOf(captured) - king.m_Rank);

  if (ShareDiagonal(captured, king.Square())) {
    if (!IsPathEmpty(m_Board, captured, king.Square())) return false;
    TSquare beyond = FirstFigureOnRay(m_Board, FileOf(captured), RankOf(captured), fileStep, rankStep);
    return beyond != NO_SQUARE && IsBishopOrQueenOf(enemy, m_Board[beyond]);
  }
  if (king.m_Rank != RankOf(from)) return false;
  // Both pawns leave the rank: look along it as if the capturing pawn were gone.
  auto occupied = [&](int square) { return square != from && m_Board[square] != EMPTY; };
  // White king a5, pawns d5 and e5, black rook h5, d5 takes on e6: d5 is skipped, c5 and b5 are
  // empty, then f5 and g5, and the rook gives true.
  for (int square = captured - fileStep; square != king.Square(); square -= fileStep)
    if (occupied(square)) return false;
  for (int file = FileOf(captured) + fileStep; file >= 0 && file <= 7; file += fileStep) {
    int square = MakeSquare(file, RankOf(from));
    if (occupied(square)) return IsRookOrQueenOf(enemy, m_Board[square]);
  }
  return false;
}

template bool TChessboard::DoesEnPassantExposeKing<WHITE>(const TMove&) const;
template bool TChessboard::DoesEnPassantExposeKing<BLACK>(const TMove&) const;

bool TChessboard::DoesWhiteEnPassantExposeKing(const TMove& move) const { return DoesEnPassantExposeKing<WHITE>(move); }
bool TChessboard::DoesBlackEnPassantExposeKing(const TMove& move) const { return DoesEnPassantExposeKing<BLACK>(move); }
