#include <algorithm>
#include <array>

#include "board/chessboard.h"
#include "board/line_rights.h"
#include "problems/problem.h"
#include "registers/aggregated_temporary_register.h"

namespace {

// A pawn of the side to move beside the pawn that just made its double step
// may take it en passant, unless the side is in check by another figure.
bool MayCaptureEnPassant(const TChessboard& position) {
  if (position.GetEnPassantSquare() == NO_SQUARE) return false;
  const bool bWhiteToMove = position.m_nMoves & 1;
  const TSquare pawn = position.m_LastMove.m_To;
  const uint8_t checker = bWhiteToMove ? position.m_WhiteKingChecker : position.m_BlackKingChecker;
  if (checker != CHECKER_NONE && checker != pawn) return false;
  const TFigureCode capturer = bWhiteToMove ? WHITE_PAWN : BLACK_PAWN;
  return (FileOf(pawn) > 0 && position.m_Board[pawn - 1] == capturer) ||
         (FileOf(pawn) < 7 && position.m_Board[pawn + 1] == capturer);
}

// King and rooks on their squares, compared with the rights the line holds:
// 2 * (rook on the a-file corner) + (rook on the h-file corner) against
// 2 * (long right) + (short right).
bool CastlingMatchesPlacement(const TChessboard& position, uint8_t rights, const TCastling& shortSide,
                              const TCastling& longSide) {
  const TFigureCode* board = position.m_Board;
  if (board[shortSide.m_KingSquare] != shortSide.m_King) return true;
  const bool bLongRook = board[longSide.m_RookSquare] == longSide.m_Rook;
  const bool bShortRook = board[shortSide.m_RookSquare] == shortSide.m_Rook;
  if (!bLongRook && !bShortRook) return true;
  const bool bLongRight = rights & longSide.m_Right, bShortRight = rights & shortSide.m_Right;
  return 2 * bLongRook + bShortRook == 2 * bLongRight + bShortRight;
}

}  // namespace

bool TChessboard::IsRegisterSafe() const {
  if (!m_pParent) return true;
  if (MayCaptureEnPassant(*this)) return false;
  const uint8_t rights = GetCastlingRights();
  return CastlingMatchesPlacement(*this, rights, g_aCastlings[0], g_aCastlings[1]) &&
         CastlingMatchesPlacement(*this, rights, g_aCastlings[2], g_aCastlings[3]);
}

bool TChessboard::IsMateInTemporaryRegister() const {
  if (!m_pProblem || !IsRegisterSafe()) return false;
  std::array<TFigureCode, 64> squares;
  std::copy(std::begin(m_Board), std::end(m_Board), squares.begin());
  if (m_OneColorPlayMode == 1 || m_OneColorPlayMode == 2) {
    // The pass mark: a black bishop on the first empty square of the mode's
    // parity keeps positions in which Black may pass apart from the others.
    for (int square = m_OneColorPlayMode == 1 ? 1 : 0; square < 64; square += 2)
      if (squares[square] == EMPTY) {
        squares[square] = BLACK_BISHOP;
        break;
      }
  }
  return m_pProblem->m_tempRegister.Lookup(m_nMoves, squares.data(), m_SpecialHeuristics, m_HeurParams) ==
         REGISTER_MATE;
}
