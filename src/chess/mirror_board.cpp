#include <algorithm>

#include "board/chessboard.h"

void TChessboard::MirrorBoardSwappingColours() {
  TFigureCode mirrored[64];
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[MakeSquare(FileOf(square), 7 - RankOf(square))];
    // The colour bits change places; the kind and the bit between stay.
    mirrored[square] =
        code == EMPTY ? EMPTY : static_cast<TFigureCode>((code & ~COLOUR_MASK) | (IsWhite(code) ? BLACK : WHITE));
  }
  std::copy(std::begin(mirrored), std::end(mirrored), m_Board);
}
