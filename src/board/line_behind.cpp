/*
 * Looks past a square, away from a king, for a rook, bishop or queen of the given colour that
 * would attack the king if the square were vacated.
 */
#include "board/chessboard.h"
#include "board/geometry.h"

TSquare TChessboard::FindLineFigureBehind(uint8_t colour, int square, int kingSquare) const {
  if (square == kingSquare || !ShareLine(square, kingSquare) || !IsPathEmpty(m_Board, square, kingSquare))
    return NO_SQUARE;
  const int file = FileOf(square), rank = RankOf(square);
  // With the king on 4 and the square on 28 the search starts at 36.
  const int fileStep = Sign(file - FileOf(kingSquare)), rankStep = Sign(rank - RankOf(kingSquare));
  const bool straight = fileStep == 0 || rankStep == 0;
  if (colour == WHITE)
    return straight ? FindWhiteRookOrQueenOnRay(file, rank, fileStep, rankStep)
                    : FindWhiteBishopOrQueenOnRay(file, rank, fileStep, rankStep);
  return straight ? FindBlackRookOrQueenOnRay(file, rank, fileStep, rankStep)
                  : FindBlackBishopOrQueenOnRay(file, rank, fileStep, rankStep);
}
