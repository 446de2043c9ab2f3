/*
 * Two scope guards change a position to try something out and put it back when they go out of
 * scope. The constructors take figures off the board and out of the counts, and the destructors
 * undo this. The position must therefore outlive the guard, and nested guards must end in reverse
 * order.
 */
#include "board/figure_guards.h"

namespace {

bool IsKing(TFigureCode code) { return code == WHITE_KING || code == BLACK_KING; }

// The figure a move leaves on its target square.
TFigureCode PlacedFigure(TFigureCode moving, TSquare to, uint8_t promotedKind) {
  // Kind 0 stands for a queen: a white pawn, 0x42, reaching rank 7 becomes 0x40 | 12 = 0x4C.
  uint8_t kind = promotedKind ? promotedKind : QUEEN;
  if (moving == WHITE_PAWN && RankOf(to) == 7) return WHITE | kind;
  if (moving == BLACK_PAWN && RankOf(to) == 0) return BLACK | kind;
  return moving;
}

// Moves a king's file and rank without its edge distance.
void SetKingSquare(TChessboard& position, TFigureCode king, TSquare square) {
  TKingSquare& kingSquare = king == WHITE_KING ? position.m_WhiteKing : position.m_BlackKing;
  kingSquare = {static_cast<int8_t>(FileOf(square)), static_cast<int8_t>(RankOf(square))};
}

}  // namespace

TLiftedFigure::TLiftedFigure(TChessboard& position, TSquare square)
    : m_Position(position), m_Square(square), m_Figure(position.m_Board[square]) {
  m_Position.m_Board[square] = EMPTY;
  m_Position.UncountFigure(m_Figure, square);
}

TLiftedFigure::~TLiftedFigure() {
  m_Position.m_Board[m_Square] = m_Figure;
  // Kings have no count index, so they go back through PlaceKing.
  if (IsKing(m_Figure)) m_Position.PlaceKing(m_Figure, m_Square);
  else m_Position.CountAndListFigure(m_Figure, m_Square);
}

TTrialMove::TTrialMove(TChessboard& position, TSquare from, TSquare to, uint8_t promotedKind)
    : m_Position(position),
      m_From(from),
      m_To(to),
      m_Moving(position.m_Board[from]),
      m_Captured(position.m_Board[to]),
      m_Placed(PlacedFigure(m_Moving, to, promotedKind)),
      m_bListsWereValid(position.m_bFigureListsValid) {
  m_Position.m_Board[from] = EMPTY;
  m_Position.UncountFigure(m_Moving, from);
  m_Position.UncountFigure(m_Captured, to);
  m_Position.m_Board[to] = m_Placed;
  m_Position.CountAndListFigure(m_Placed, to);
  if (IsKing(m_Moving)) SetKingSquare(m_Position, m_Moving, to);
}

TTrialMove::~TTrialMove() {
  m_Position.UncountFigure(m_Placed, m_To);
  m_Position.m_Board[m_To] = m_Captured;
  m_Position.CountAndListFigure(m_Captured, m_To);
  m_Position.m_Board[m_From] = m_Moving;
  m_Position.CountAndListFigure(m_Moving, m_From);
  if (IsKing(m_Moving)) SetKingSquare(m_Position, m_Moving, m_From);
  // The flag may have changed on the way. If the lists were valid before the move, the flag is set
  // again and the lists are repaired to match it.
  if (m_Position.m_bFigureListsValid != m_bListsWereValid) {
    m_Position.m_bFigureListsValid = m_bListsWereValid;
    if (m_bListsWereValid) m_Position.RepairWhiteFigureLists();
  }
}
