// Key-line slider and black queen patterns of the special heuristics: a white
// line figure behind a black figure on the line between the black king and
// the key white figure (SH_KEYWHITEFIGURE), the corner box of a white queen
// and pawn against a king on the seventh rank, and a run of black queen checks.

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

bool IsOnBoardSquare(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// Helper of the key-line test.
// Walks from beside the black king toward the key figure and on to the edge:
// before the marking black figure white figures are passed over and any other
// black figure ends the search; after it the first white slider of the
// line's kind is the answer.
TSquare FindSliderBehindMarkingFigure(const TChessboard& position, int fileStep, int rankStep, bool bRookLine) {
  const TFigureCode slider = bRookLine ? WHITE_ROOK : WHITE_BISHOP;
  const TFigureCode markers[2] = {BLACK_KNIGHT, bRookLine ? BLACK_BISHOP : BLACK_ROOK};
  bool marked = false;
  for (int f = position.m_BlackKing.m_File + fileStep, r = position.m_BlackKing.m_Rank + rankStep;
       IsOnBoardSquare(f, r); f += fileStep, r += rankStep) {
    const TFigureCode code = position.m_Board[MakeSquare(f, r)];
    if (marked) {
      if (code == slider) return static_cast<TSquare>(MakeSquare(f, r));
      continue;
    }
    // A black figure that cannot move along the line marks it.
    if (code == markers[0] || code == markers[1])
      marked = true;
    else if (IsBlack(code))
      return NO_SQUARE;
  }
  return NO_SQUARE;
}

}  // namespace

TSquareAndFlag& TChessboard::FindWhiteSliderPinningOnKeyLine(TSquareAndFlag& result) {
  result = {NO_SQUARE, 0};
  const TSearchData& data = *m_pSearchData;
  const int king = m_BlackKing.Square(), key = data.m_sqKeyWhiteFigure;
  if (key > 63 || key == king) return result;
  const bool rookFlag = data.m_bKeyWhiteFigureIsRook != 0;
  const int fileStep = Sign(FileOf(key) - FileOf(king)), rankStep = Sign(RankOf(key) - RankOf(king));
  if (ShareRankOrFile(key, king)) {
    if (rookFlag) result.m_Square = FindSliderBehindMarkingFigure(*this, fileStep, rankStep, true);
    return result;
  }
  if (ShareDiagonal(key, king)) {
    if (!rookFlag) result.m_Square = FindSliderBehindMarkingFigure(*this, fileStep, rankStep, false);
    return result;
  }
  // The black king has just stepped off the key rook's line: the rook may
  // drive it back by checks unless every such check runs into a repetition.
  if (!rookFlag || m_Board[key] != WHITE_ROOK || !m_pParent || m_Board[m_LastMove.m_To] != BLACK_KING) return result;
  const int before = m_pParent->m_BlackKing.Square();
  if (!ShareRankOrFile(before, key)) return result;
  TMove moves[MAX_SIDE_MOVES];
  if (FindWhiteCheckForcingRetreatWithoutRepetition(moves) != 0) result = {static_cast<TSquare>(key), 1};
  return result;
}

bool TChessboard::IsBlackKingBoxedByQueenAndPawnOnSeventh() const {
  // The pattern on the h-side, then its mirror on the a-side.
  for (const int side : {+1, -1}) {
    const int kingFile = side > 0 ? 7 : 0, queenFile = kingFile - 2 * side, pawnFile = kingFile - side;
    if (m_Board[MakeSquare(kingFile, 6)] != BLACK_KING || m_Board[MakeSquare(queenFile, 6)] != WHITE_QUEEN ||
        m_Board[MakeSquare(pawnFile, 6)] != WHITE_PAWN || m_Board[MakeSquare(pawnFile, 7)] != EMPTY)
      continue;
    if (SquareDistance(m_WhiteKing.m_File, m_WhiteKing.m_Rank, pawnFile, 5) > 2) continue;
    if (!IsSquareAttackedByBlackExceptKing(queenFile, 6) && !IsSquareAttackedByBlackExceptKing(pawnFile, 6))
      return true;
  }
  return false;
}

bool TChessboard::HasBlackQueenCheckedRepeatedly(int checks) const {
  if (m_WhiteKingChecker == CHECKER_NONE) return false;
  int count = 1;
  for (const TChessboard* position = this;;) {
    if (position->m_Board[position->m_LastMove.m_To] != BLACK_QUEEN || !position->m_pParent) return false;
    const TChessboard* earlier = position->m_pParent->m_pParent;
    if (!earlier || !earlier->m_pParent) return false;
    const uint8_t checker = earlier->m_WhiteKingChecker;
    // The queen gave check two plies earlier from where it has just left.
    if (checker == CHECKER_NONE || (checker != CHECKER_DOUBLE && checker != position->m_LastMove.m_From)) return false;
    if (++count >= checks) return true;
    position = earlier;
  }
}
