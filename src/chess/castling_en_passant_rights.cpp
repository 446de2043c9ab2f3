#include <initializer_list>

#include "board/chessboard.h"
#include "board/geometry.h"
#include "search/search_data.h"

namespace {

// The rook of cornerSquare keeps its castling right: on its square here and in
// the root position, and no move of the chain went to the corner. The king's
// part is tested by the caller.
bool KeepsCastlingRight(const TChessboard& position, const TChessboard& root, int cornerSquare, TFigureCode rook) {
  return position.m_Board[cornerSquare] == rook && root.m_Board[cornerSquare] == rook &&
         !position.IsTargetOfMoveChain(static_cast<TSquare>(cornerSquare));
}

bool HasCastlingRightOf(const TChessboard& position, const TChessboard& root, uint8_t colour) {
  const int king = colour == WHITE ? 4 : 60;
  const TFigureCode kingCode = colour | KING, rook = colour | ROOK;
  if (position.m_Board[king] != kingCode || root.m_Board[king] != kingCode) return false;
  if (position.m_Board[king - 4] != rook && position.m_Board[king + 3] != rook) return false;
  if (position.IsTargetOfMoveChain(static_cast<TSquare>(king))) return false;
  return KeepsCastlingRight(position, root, king - 4, rook) || KeepsCastlingRight(position, root, king + 3, rook);
}

}  // namespace

bool TChessboard::HasNoCastlingOrEnPassantRights() const {
  if (m_OneColorPlayMode) return false;
  const TChessboard& root = OwnerChessboard();
  if (HasCastlingRightOf(*this, root, WHITE) || HasCastlingRightOf(*this, root, BLACK)) return false;
  return !IsEnPassantCaptureAvailable();
}

uint8_t TChessboard::ListEnPassantCapturersOfDoubleStep(const TMove& move, TSquare* pSquares) const {
  const bool whiteToMove = m_nMoves & 1;
  const int target = move.m_To;
  const int origin = MakeSquare(FileOf(target), whiteToMove ? 1 : 6);
  const TKingSquare& enemyKing = whiteToMove ? m_BlackKing : m_WhiteKing;
  // Leaving the origin must not uncover a check on the rank or a diagonal
  // (the pawn stays on its file): then no capture is possible.
  if (enemyKing.m_File != FileOf(origin) &&
      FindLineFigureBehind(whiteToMove ? WHITE : BLACK, origin, enemyKing.Square()) != NO_SQUARE)
    return 0;
  const TFigureCode capturer = whiteToMove ? BLACK_PAWN : WHITE_PAWN;
  uint8_t count = 0;
  if (FileOf(target) > 0 && m_Board[target - 1] == capturer) pSquares[count++] = static_cast<TSquare>(target - 1);
  if (FileOf(target) < 7 && m_Board[target + 1] == capturer) pSquares[count++] = static_cast<TSquare>(target + 1);
  return count;
}
