// Side tests of the black-king-surrounded rules: whether a white king step
// leaves Black without a move, and how strongly Black's officers cover the
// squares next to their king.

#include <bit>

#include "board/chessboard.h"
#include "board/figure_guards.h"
#include "board/geometry.h"

bool TChessboard::CanWhiteKingStepLeaveBlackWithoutMoves() {
  const int whiteKing = m_WhiteKing.Square(), blackKing = m_BlackKing.Square();
  if (SquareDistance(whiteKing, blackKing) != 3) return false;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int file = m_WhiteKing.m_File + df, rank = m_WhiteKing.m_Rank + dr;
      if (!(df || dr) || !IsOnBoard(file, rank)) continue;
      const int target = MakeSquare(file, rank);
      if (SquareDistance(target, blackKing) != 2 || IsWhite(m_Board[target])) continue;
      {
        TLiftedFigure lifted(*this, static_cast<TSquare>(whiteKing));
        if (IsSquareAttackedByBlackExceptKing(file, rank)) continue;
      }
      TChessboardRestorer restorer(this);
      TTrialMove step(*this, static_cast<TSquare>(whiteKing), static_cast<TSquare>(target), 0);
      m_WhiteKingChecker = CHECKER_NONE;
      uint8_t flights;
      {
        TLiftedFigure lifted(*this, static_cast<TSquare>(blackKing));
        flights = CountBlackKingFlightSquares();
      }
      // One flight is no escape when the king just came from there and the
      // white king now guards it.
      const TMove& last = m_LastMove;
      const bool bCameBack = !last.IsPass() && m_Board[last.m_To] == BLACK_KING &&
                             IsSquareAttackedByWhite(FileOf(last.m_From), RankOf(last.m_From));
      if (flights > 1 || (flights == 1 && bCameBack)) continue;
      --m_nMoves;  // Black's turn for the question
      if (!HasBlackLegalMove()) return true;
    }
  return false;
}

uint8_t TChessboard::CountBlackOfficerGuardsNextToBlackKing() const {
  uint8_t guards = 0;
  for (TBitboard zone = g_abbKingAttacks[m_BlackKing.Square()]; zone; zone &= zone - 1) {
    const int square = std::countr_zero(zone);
    uint8_t attackers[32];
    const int count = ListBlackAttackersOfSquare<NoKing, SkipPinned, NoXRay>(FileOf(square), RankOf(square), attackers);
    for (int i = 0; i < count; ++i) guards += KindOf(m_Board[attackers[i] & 63]) != PAWN;
  }
  return guards;
}
