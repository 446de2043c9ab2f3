// SH_SEASNAKE: small board tests of the sea-snake candidates: a white pawn's
// way up its file and a white figure's move along an open line.

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

// Tied black figures and the one on `exempt` don't count as attackers, so only a free attacker or
// a black figure further up blocks the way.
bool TChessboard::IsPawnPathBlockedByBlack(int file, int rank, int exempt) const {
  const TSquareList64& bound = m_pSearchData->m_TiedBlackFigures;
  for (int up = rank + 1; up <= 7; ++up) {
    const int square = MakeSquare(file, up);
    // The square straight ahead is tested for attackers only: with the white pawn on rank 3 and
    // the capturing black pawn on rank 4, occupancy counts from rank 5.
    if (up >= rank + 2 && IsBlack(m_Board[square])) return true;
    uint8_t attackers[40];
    const uint8_t count = ListBlackAttackersOfSquare<King, SkipPinned, NoXRay>(file, up, attackers);
    for (int i = 0; i < count; ++i)
      if (attackers[i] != exempt && !bound.Contains(attackers[i])) return true;
  }
  return false;
}

// An existing check on the white king is not considered, so ApplyOnlyAfterRules rules that out
// first.
bool TChessboard::IsWhiteFigureMoveLegal(int from, int to) const {
  if (from == to || IsWhite(m_Board[to])) return false;
  const TFigureCode figure = m_Board[from];
  if (figure == WHITE_KNIGHT) return IsKnightJump(from, to) && !IsFigurePinnedForMove<WHITE>(from, to);
  const bool bDiagonal = ShareDiagonal(from, to), bStraight = ShareRankOrFile(from, to);
  const bool bMoves = (bDiagonal && (figure & BISHOP)) || (bStraight && (figure & ROOK));
  if (!IsWhite(figure) || !bMoves) return false;
  // Only squares between the two must be empty; a black figure on `to` may be captured.
  return (Between(from, to) & m_bbOccupied) == 0 && !IsFigurePinnedForMove<WHITE>(from, to);
}
