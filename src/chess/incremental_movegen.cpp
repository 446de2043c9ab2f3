/*
 * Hands out white moves one figure at a time, builds Black's legal list in one go, and rebuilds
 * the lists of white figure squares that one of the bishop colour tests reads. Black's moves pass
 * through the legality filter last; White's are handed over without that step. Rebuilding sets the
 * valid flag, and without it the bishop test scans the board instead.
 */
#include "board/chessboard.h"
#include "board/move_writer.h"

bool TChessboard::GenerateNextWhiteFigureMoves(TMove* pMoves, uint8_t& count, uint8_t& resume) const {
  // In check all evasions come as one batch with result false, so count, not the result, shows
  // whether there are moves.
  if (m_WhiteKingChecker != CHECKER_NONE) {
    count += GenerateWhiteCheckEvasions(pMoves);
    return false;
  }
  for (int square = resume; square < 64; ++square) {
    if (!IsWhite(m_Board[square])) continue;
    const uint8_t written = GenerateWhiteFigureMoves(square, pMoves);
    if (written) {
      count = written;
      // A figure on square 10 gives resume 11, where the next call starts. When no figure is left,
      // count and resume keep their values.
      resume = static_cast<uint8_t>(square + 1);
      return true;
    }
  }
  return false;
}

uint8_t TChessboard::GenerateLegalBlackMoves(TMove* pMoves) {
  int count = 0;
  if (m_BlackKingChecker != CHECKER_NONE) {
    count = GenerateBlackCheckEvasions(pMoves);
  } else {
    for (int square = 0; square < 64; ++square)
      if (IsBlack(m_Board[square])) count += GenerateBlackFigureMoves(square, pMoves + count);
    if (m_OneColorPlayMode) {
      TMove* out = pMoves + count;
      // The king's move onto his own square lets Black stay put; it is added only out of check.
      WriteMove(out, m_BlackKing.Square(), m_BlackKing.Square());
      ++count;
    }
  }
  return FilterLegalBlackMoves(pMoves, static_cast<uint8_t>(count));
}

void TChessboard::RebuildFigureLists() {
  auto refill = [&](TSquare* list, int capacity, TFigureCode figure) {
    const int count = m_aFigureCounts[FigureCountIndex(figure)];
    if (!count) return;
    // Only as many slots as there are figures are touched: three knights fill both slots with the
    // lowest squares, a single one leaves the second slot as it was.
    for (int slot = 0; slot < capacity && slot < count; ++slot) list[slot] = NO_SQUARE;
    for (int square = 0, found = 0; square < 64 && found < capacity && found < count; ++square)
      if (m_Board[square] == figure) list[found++] = static_cast<TSquare>(square);
  };
  refill(&m_WhiteQueen, 1, WHITE_QUEEN);
  refill(m_aWhiteRooks, 2, WHITE_ROOK);
  refill(m_aWhiteBishops, 2, WHITE_BISHOP);
  refill(m_aWhiteKnights, 2, WHITE_KNIGHT);
  m_bFigureListsValid = 1;
}

bool TChessboard::AreWhiteBishopsOnSameColour() const {
  // Fewer than two bishops gives false here and in the next method, so neither is the negation of
  // the other.
  if (m_aFigureCounts[FC_WHITE_BISHOPS] < 2) return false;
  int first = -1;
  for (int square = 0; square < 64; ++square) {
    if (m_Board[square] != WHITE_BISHOP) continue;
    if (first < 0) first = square;
    else return SquareColour(first) == SquareColour(square);
  }
  return false;
}

bool TChessboard::HasWhiteBishopsOfBothColours() const {
  if (m_aFigureCounts[FC_WHITE_BISHOPS] < 2) return false;
  if (m_bFigureListsValid) return SquareColour(m_aWhiteBishops[0]) != SquareColour(m_aWhiteBishops[1]);
  int first = -1;
  for (int square = 0; square < 64; ++square) {
    if (m_Board[square] != WHITE_BISHOP) continue;
    if (first < 0) first = square;
    else if (SquareColour(first) != SquareColour(square)) return true;
  }
  return false;
}
