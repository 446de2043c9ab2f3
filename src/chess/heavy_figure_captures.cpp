/*
 * Asks whether Black can at once take a white queen, or a rook if White has no queen, other than
 * the one on a given square.
 */
#include "board/chessboard.h"
#include "board/geometry.h"

bool TChessboard::IsSquareAttackedByWhiteWithSquareEmptied(int file, int rank, int emptied) {
  const TFigureCode saved = m_Board[emptied];
  m_Board[emptied] = EMPTY;
  const bool attacked = IsSquareAttackedByWhiteByRays(file, rank);
  m_Board[emptied] = saved;
  return attacked;
}

bool TChessboard::CanBlackCaptureOtherWhiteHeavyFigure(int square) {
  const TFigureCode target = m_aFigureCounts[FC_WHITE_QUEENS] ? WHITE_QUEEN : WHITE_ROOK;
  const int king = m_BlackKing.Square();
  for (int candidate = 0; candidate < 64; ++candidate) {
    if (m_Board[candidate] != target || candidate == square) continue;
    const int file = FileOf(candidate), rank = RankOf(candidate);
    // The king is lifted for the test, since a white line through his square would go on to the
    // candidate.
    if (AreAdjacentOrEqual(candidate, king) && !IsSquareAttackedByWhiteWithSquareEmptied(file, rank, king)) return true;
    // Against a check from elsewhere, taking the candidate is no answer for another figure, so
    // only the king's capture counts.
    const bool otherCheck = m_BlackKingChecker != CHECKER_NONE && m_BlackKingChecker != candidate;
    uint8_t taker;
    if (!otherCheck && FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker)) return true;
  }
  return false;
}
