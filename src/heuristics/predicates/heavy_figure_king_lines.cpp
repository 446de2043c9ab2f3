// Whether a white queen or rook standing two lines from the black king can
// step along its own line onto the king's rank or file: the move that cuts
// the king off or checks it along the edge.

#include <cstdlib>

#include "board/chessboard.h"
#include "board/squares/bitboards.h"
#include "board/squares/geometry.h"

bool TChessboard::TestWhiteHeavyFigureLinesToBlackKing() {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  // Queens and rooks alike: both carry the rook bit.
  TBitboard heavy = FiguresWithBits(WHITE, ROOK);
  while (heavy) {
    const int square = PopLowestSquare(heavy);
    const int file = FileOf(square), rank = RankOf(square);
    if (std::abs(file - kingFile) == 2 &&
        (rank == kingRank || IsPathEmpty(square, MakeSquare(file, kingRank))))
      return true;
    if (std::abs(rank - kingRank) == 2 &&
        (file == kingFile || IsPathEmpty(square, MakeSquare(kingFile, rank))))
      return true;
  }
  return false;
}
