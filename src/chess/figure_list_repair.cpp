/*
 * Corrects the stored squares of White's knights, bishops, rooks and queen where they no longer
 * agree with the board, searching it only for a kind whose entries fail the check. A count of zero
 * leaves that kind's entries as they are.
 */
#include "board/chessboard.h"

void TChessboard::RepairWhiteFigureLists() {
  auto holds = [&](TSquare square, TFigureCode figure) { return square < 64 && m_Board[square] == figure; };
  auto repair = [&](TSquare* list, TFigureCode figure, uint8_t count) {
    if (count == 0) return;
    bool broken = !holds(list[0], figure);
    // Two equal entries would name one figure twice, so they count as broken; with count 1 the
    // second slot is not checked.
    if (count == 2) broken = broken || list[1] == list[0] || !holds(list[1], figure);
    if (!broken) return;
    list[0] = list[1] = NO_SQUARE;
    for (int square = 0, found = 0; square < 64 && found < 2; ++square)
      if (m_Board[square] == figure) list[found++] = static_cast<TSquare>(square);
  };
  repair(m_aWhiteKnights, WHITE_KNIGHT, m_aFigureCounts[FC_WHITE_KNIGHTS]);
  repair(m_aWhiteBishops, WHITE_BISHOP, m_aFigureCounts[FC_WHITE_BISHOPS]);
  repair(m_aWhiteRooks, WHITE_ROOK, m_aFigureCounts[FC_WHITE_ROOKS]);
  if (m_aFigureCounts[FC_WHITE_QUEENS] && !holds(m_WhiteQueen, WHITE_QUEEN)) {
    m_WhiteQueen = NO_SQUARE;
    for (int square = 0; square < 64; ++square)
      if (m_Board[square] == WHITE_QUEEN) {
        m_WhiteQueen = static_cast<TSquare>(square);
        break;
      }
  }
}
