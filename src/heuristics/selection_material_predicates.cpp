// Material predicates of the special-heuristics selection: whether White's
// officers are few, whether the position is a white pawn ending, and the
// removal of squares from the SH_DONTLETFIGUREUNBLOCK list.

#include "board/bitboards.h"
#include "board/chessboard.h"
#include "board/geometry.h"
#include "board/material.h"
#include "board/search_data.h"

// Answers two material questions from the figure counts and maintains the blocked-figures list.
// One officer or none is few; two are few if both are bishops or the board has no pawns. Without
// queens and rooks, White's minor pieces also count as few against three black officers standing
// away from their king, or, on a pawnless board without black minor pieces, up to three of them.
bool TChessboard::HasFewWhiteOfficers() const {
  const uint8_t* counts = m_aFigureCounts;
  const int officers = CountOfficers(counts, WHITE);
  if (officers <= 1) return true;
  const bool bPawns = counts[FC_WHITE_PAWNS] + counts[FC_BLACK_PAWNS] > 0;
  if (officers == 2 && (counts[FC_WHITE_BISHOPS] == 2 || !bPawns)) return true;
  const bool bWhiteHeavy = counts[FC_WHITE_QUEENS] + counts[FC_WHITE_ROOKS] > 0;
  // Minor pieces against a black army that stays away from its king.
  if (!bWhiteHeavy && CountOfficers(counts, BLACK) >= 3 && CountBlackFiguresInBlackKingBox() <= 3 &&
      CountWhitePawnsNearBlackKing() <= 2)
    return true;
  if (!bPawns && counts[FC_BLACK_BISHOPS] + counts[FC_BLACK_KNIGHTS] == 0 && !bWhiteHeavy)
    return counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] <= 3;
  return false;
}

// Allows White one minor piece at most beside the pawns. The black king may have one black man
// next to it, but none when it stands in a corner.
bool TChessboard::IsWhitePawnEnding() const {
  const uint8_t* counts = m_aFigureCounts;
  if (counts[FC_WHITE_QUEENS] || counts[FC_WHITE_ROOKS] || counts[FC_WHITE_BISHOPS] + counts[FC_WHITE_KNIGHTS] > 1 ||
      !counts[FC_WHITE_PAWNS])
    return false;
  const int king = m_BlackKing.Square();
  const int beside = CountSquares(g_abbKingAttacks[king] & FiguresOf(BLACK));
  return IsCornerSquare(king) ? beside == 0 : beside <= 1;
}

// Without an argument the first two sea snake squares are used, and then only under SH_SEASNAKE.
void TChessboard::RemoveSquaresFromBlockedFiguresList(std::optional<std::pair<TSquare, TSquare>> squares) {
  if (!(m_SpecialHeuristics & SH_DONTLETFIGUREUNBLOCK)) return;
  TSearchData& data = *m_pSearchData;
  if (!squares) {
    if (!(m_SpecialHeuristics & SH_SEASNAKE)) return;
    const TSquareSet& snake = data.m_SeaSnakeSquares;
    squares = std::pair{snake.m_nCount > 0 ? snake.m_aSquares[0] : NO_SQUARE,
                        snake.m_nCount > 1 ? snake.m_aSquares[1] : NO_SQUARE};
  }
  // The index stays put after a removal, so the entry that takes the freed place is tested too.
  for (uint8_t i = 0; i < data.m_nDLFUSquares;) {
    const TSquare listed = m_aDLFUSquares[i];
    if (listed != NO_SQUARE && (listed == squares->first || listed == squares->second))
      RemoveDLFUSquareAt(i);
    else
      ++i;
  }
  // An empty list must not leave its rule switched on.
  if (data.m_nDLFUSquares == 0) m_SpecialHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
}
