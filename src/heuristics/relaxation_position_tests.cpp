// Small tests on the root position by which the relaxation of the special
// heuristics decides its steps: how White's forces stand against the black
// king and whether a fixed blocking pattern holds.

#include "board/chessboard.h"
#include "board/geometry.h"

bool TChessboard::HasLoneQueenUnstoppablePawn() {
  const auto& counts = m_aFigureCounts;
  return counts[FC_WHITE_QUEENS] == 1 && counts[FC_WHITE_ROOKS] == 0 && counts[FC_WHITE_BISHOPS] == 0 &&
         counts[FC_WHITE_KNIGHTS] == 0 && IsWhitePawnPromotionUnstoppable();
}

bool TChessboard::IsQueenAndKnightsAgainstEdgeKing() const {
  const auto& counts = m_aFigureCounts;
  return counts[FC_WHITE_PAWNS] == 0 && counts[FC_WHITE_ROOKS] == 0 && counts[FC_WHITE_BISHOPS] == 0 &&
         counts[FC_WHITE_QUEENS] > 0 && counts[FC_WHITE_KNIGHTS] > 0 && IsEdgeSquare(m_BlackKing.Square());
}

uint8_t TChessboard::CountWhiteFiguresNearBlackKing() const {
  const int king = m_BlackKing.Square();
  uint8_t count = 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    count += IsWhite(figure) && figure != WHITE_PAWN && SquareDistance(square, king) <= 4;
  }
  return count;
}

uint8_t TChessboard::IsQueenAgainstPawnWallPattern() {
  const auto& counts = m_aFigureCounts;
  if (counts[FC_WHITE_QUEENS] != 1 || counts[FC_WHITE_ROOKS] + counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] != 0 ||
      counts[FC_WHITE_PAWNS] == 0)
    return 0;
  const int king = m_BlackKing.Square();
  const int file = FileOf(king), rank = RankOf(king);
  if (EdgeDistance(king) != 1 || rank < 3) return 0;
  int wall = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr)
      wall += IsOnBoard(file + df, rank + dr) && m_Board[MakeSquare(file + df, rank + dr)] == BLACK_PAWN;
  if (wall != 3) return 0;
  const auto at = [&](int f, int r) { return IsOnBoard(f, r) ? m_Board[MakeSquare(f, r)] : TFigureCode(0xFF); };
  // The black king behind its blocked pawn, with room beside that pawn.
  if (at(file, rank - 2) != WHITE_PAWN || at(file, rank - 1) != BLACK_PAWN) return 0;
  if (at(file - 1, rank - 1) != EMPTY || at(file + 1, rank - 1) != EMPTY) return 0;
  // The white king on its first rank, held by a guarded black pawn.
  const int whiteKing = m_WhiteKing.Square();
  if (RankOf(whiteKing) != 0 || m_Board[whiteKing + 8] != BLACK_PAWN ||
      !IsSquareAttackedByBlackExceptKing(FileOf(whiteKing), 1))
    return 0;
  if (CanBlackOfficerMove() != 0) return 0;
  for (int square = 0; square < 64; ++square)
    if (m_Board[square] == WHITE_PAWN && CanWhitePawnPromoteInTime(square)) return 0;
  return rank == 3 ? 255 : 1;
}
