/*
 * Collects one white pawn's answers to a single check: taking the checker, stepping onto the line
 * between it and the king, or taking en passant. Each move is written only after its pin test.
 * Against a double check no pawn move helps, so the list stays empty.
 */
#include "board/chessboard.h"
#include "board/geometry.h"
#include "board/move_writer.h"

uint8_t TChessboard::GenerateWhitePawnCheckEvasions(int file, int rank, TMove* pMoves) const {
  if (m_WhiteKingChecker >= CHECKER_DOUBLE) return 0;
  TMove* out = pMoves;
  const int pawn = MakeSquare(file, rank);
  const int checker = m_WhiteKingChecker;
  const int king = m_WhiteKing.Square();

  if (RankOf(checker) == rank + 1 && Distance(FileOf(checker) - file) == 1 &&
      !IsFigurePinnedForMove<WHITE>(pawn, checker))
    WritePawnMove(out, pawn, checker, RankOf(checker) == 7);

  const int ahead = pawn + 8;
  if ((m_Board[checker] & (BISHOP | ROOK)) && FileOf(checker) != m_WhiteKing.m_File && m_Board[ahead] == EMPTY &&
      !IsFigurePinnedForMove<WHITE>(pawn, ahead)) {
    int step = StepTowards(checker, king);
    // With a checker on a5 and the king on e1 the walk visits b4, c3 and d2: a pawn on c2 blocks
    // on c3, one on b2 needs the double step to b4.
    for (int square = checker + step; square != king; square += step) {
      if (FileOf(square) != file) continue;
      if (square == ahead) WritePawnMove(out, pawn, ahead, rank == 6);
      else if (rank == 1 && square == pawn + 16 && m_Board[square] == EMPTY) WriteMove(out, pawn, square);
      break;
    }
  }

  // The captured pawn never stands on a line through the king and the
  // capturing pawn, so the pin test needs no lifted pawn.
  if (rank == 4 && RankOf(checker) == 4 && Distance(FileOf(checker) - file) == 1 &&
      m_Board[checker] == BLACK_PAWN && m_LastMove.m_From == checker + 16 && m_LastMove.m_To == checker &&
      !IsFigurePinnedForMove<WHITE>(pawn, checker + 8))
    WriteMove(out, pawn, checker + 8);
  return static_cast<uint8_t>(out - pMoves);
}
