// Blocked black figures: whether the black figures other than the king are
// locked in place now, or for good while the white figures stay where they
// are. The move makers, the register's material reduction and the
// single-queen-mate pattern ask them with the white queen lifted.

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace {

// An officer's neighbour square holds it in: off the board, or a black figure
// other than the king (a white figure could be taken, the king steps aside).
bool IsBlocker(const TChessboard& position, int file, int rank) {
  if (!IsOnBoard(file, rank)) return true;
  const TFigureCode code = position.m_Board[MakeSquare(file, rank)];
  return IsBlack(code) && code != BLACK_KING;
}

template <size_t N>
bool AreAllStepsBlocked(const TChessboard& position, int square, const int8_t (&steps)[N][2]) {
  for (const auto& step : steps)
    if (!IsBlocker(position, FileOf(square) + step[0], RankOf(square) + step[1])) return false;
  return true;
}

// The pawn cannot step (the square ahead occupied by anything but the black
// king) and has no white figure to take; en passant is not considered.
bool IsBlackPawnBlockedNow(const TChessboard& position, int square) {
  const TFigureCode ahead = position.m_Board[square - 8];
  if (ahead == EMPTY || ahead == BLACK_KING) return false;
  const int file = FileOf(square);
  if (file > 0 && IsWhite(position.m_Board[square - 9])) return false;
  if (file < 7 && IsWhite(position.m_Board[square - 7])) return false;
  return true;
}

}  // namespace

bool TChessboard::AreBlackFiguresBlocked(TSquareSet& squares) {
  for (int square = 0; square < 64; ++square) {
    switch (m_Board[square]) {
      case BLACK_PAWN:
        if (!IsBlackPawnBlockedNow(*this, square)) return false;
        break;
      case BLACK_BISHOP:
        if (!AreAllStepsBlocked(*this, square, g_abDiagonalSteps)) return false;
        break;
      case BLACK_ROOK:
        if (!AreAllStepsBlocked(*this, square, g_abOrthogonalSteps)) return false;
        break;
      case BLACK_QUEEN: {
        // The shared queen boxing test, the king no blocker and no recursion
        // through neighbouring queens: exactly the eight-neighbour rule.
        TSquareSet guards;
        if (!IsBlackQueenBoxedIn(FileOf(square), RankOf(square), squares, guards, {})) return false;
        break;
      }
      case BLACK_KNIGHT:
        if (!AreAllStepsBlocked(*this, square, g_abKnightJumps)) return false;
        break;
      default: break;
    }
  }
  return true;
}

bool TChessboard::AreBlackFiguresPermanentlyBlocked(TSquareSet&) {
  for (int square = 0; square < 64; ++square) {
    bool blocked = true;
    switch (m_Board[square]) {
      case BLACK_PAWN: blocked = IsBlackPawnPathBlockedFrom(FileOf(square), RankOf(square)); break;
      case BLACK_BISHOP: blocked = AreAllStepsBlocked(*this, square, g_abDiagonalSteps); break;
      case BLACK_ROOK: blocked = AreAllStepsBlocked(*this, square, g_abOrthogonalSteps); break;
      case BLACK_QUEEN: blocked = AreAllStepsBlocked(*this, square, g_abKingSteps); break;
      case BLACK_KNIGHT: blocked = AreAllStepsBlocked(*this, square, g_abKnightJumps); break;
      default: break;
    }
    if (!blocked) return false;
  }
  return true;
}
