/*
 * Tells whether every white figure except the queen stands right below a black pawn that Black
 * guards with a bishop or higher kind, directly or through a chain of pawns. White pawns are
 * judged only while White has a queen.
 */
#include "board/chessboard.h"

bool TChessboard::IsSquareGuardedByBlackOfficerThroughPawns(int file, int rank) const {
  uint8_t attackers[40];
  const uint8_t count = ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, rank, attackers);
  for (int i = 0; i < count; ++i) {
    const TFigureCode code = m_Board[attackers[i]];
    if (KindOf(code) >= BISHOP) return true;
    // A guarding pawn stands one rank above what it guards, so the recursion climbs and ends.
    if (code == BLACK_PAWN && IsSquareGuardedByBlackOfficerThroughPawns(FileOf(attackers[i]), RankOf(attackers[i])))
      return true;
  }
  return false;
}

bool TChessboard::AreWhiteFiguresBlockedByGuardedBlackPawns() const {
  const bool pawnsCount = m_aFigureCounts[FC_WHITE_QUEENS] != 0;
  for (int square = 0; square < 64; ++square) {
    const TFigureCode code = m_Board[square];
    if (!IsWhite(code) || code == WHITE_QUEEN || (code == WHITE_PAWN && !pawnsCount)) continue;
    // The rank test comes first because square + 8 leaves the board from the last rank.
    if (RankOf(square) > 5 || m_Board[square + 8] != BLACK_PAWN) return false;
    if (!IsSquareGuardedByBlackOfficerThroughPawns(FileOf(square + 8), RankOf(square + 8))) return false;
  }
  return true;
}
