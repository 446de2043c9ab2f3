// How free the black king stands against light white material: the room two
// squares out, the white pawns below and around it, the black pawns ahead of
// it, the black figures that can still move, and whether the white king can
// take the opposition. The global rules of the defence screening read them
// to tell a king that White cannot catch in the moves left.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"

namespace {

// The white pawns in the box of files file-fileReach .. file+fileReach and
// ranks low .. high, both clipped to the board.
uint8_t CountWhitePawnsInBox(const TChessboard& position, int file, int fileReach, int low, int high) {
  uint8_t count = 0;
  for (int f = std::max(0, file - fileReach); f <= std::min(7, file + fileReach); ++f)
    for (int r = std::max(0, low); r <= std::min(7, high); ++r) count += position.m_Board[MakeSquare(f, r)] == WHITE_PAWN;
  return count;
}

}  // namespace

uint8_t TChessboard::CountWhitePawnsBelowBlackKing() const {
  if (m_aFigureCounts[FC_WHITE_PAWNS] == 0) return 0;
  return CountWhitePawnsInBox(*this, m_BlackKing.m_File, 2, m_BlackKing.m_Rank - 2, m_BlackKing.m_Rank);
}

bool TChessboard::IsBlackPawnOnFileAboveRank(int file, int rank) const {
  for (int r = rank + 1; r <= 6; ++r)
    if (m_Board[MakeSquare(file, r)] == BLACK_PAWN) return true;
  return false;
}

// The opposition square is the one two steps in front of the black king on
// the kings' common line (file or rank); the white king standing three away
// takes it when the way is not barred by black figures, Black does not guard
// it, and the black king's three squares toward it are already White's.
bool TChessboard::CanWhiteKingStepToOppositionSquare() {
  const int bkFile = m_BlackKing.m_File, bkRank = m_BlackKing.m_Rank;
  const int wkFile = m_WhiteKing.m_File, wkRank = m_WhiteKing.m_Rank;
  if (SquareDistance(bkFile, bkRank, wkFile, wkRank) != 3) return false;
  const bool bAlongFile = LineDistance(bkFile, wkFile) < 2;
  if (!bAlongFile && LineDistance(bkRank, wkRank) > 1) return false;
  // Along a file the king on the a- or h-file has no square beside; along a rank, on the edge ranks.
  if ((bAlongFile ? bkFile : bkRank) % 7 == 0) return false;
  const int step = bAlongFile ? (wkRank > bkRank ? 1 : -1) : (wkFile > bkFile ? 1 : -1);
  const auto squareAt = [&](int along, int across) {
    return bAlongFile ? MakeSquare(bkFile + across, bkRank + along) : MakeSquare(bkFile + along, bkRank + across);
  };
  for (int across = -1; across <= 1; ++across)
    if (IsBlack(m_Board[squareAt(step, across)])) return false;
  const int opposition = squareAt(2 * step, 0);
  if (IsWhite(m_Board[opposition])) return false;
  if (IsSquareAttackedByBlackWithSquareEmptied(FileOf(opposition), RankOf(opposition), m_WhiteKing.Square()))
    return false;
  for (int across = -1; across <= 1; ++across) {
    const int square = squareAt(step, across);
    if (IsSquareAttackedByWhite(FileOf(square), RankOf(square))) return false;
  }
  return true;
}
