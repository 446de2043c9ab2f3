#include <algorithm>

#include "board/chessboard.h"
#include "board/geometry.h"
#include "search/black_pass_marker.h"
#include "search/search_data.h"

namespace {

constexpr int HomeSquare(uint8_t colour) { return colour == WHITE ? 4 : 60; }

// A ply that can be undone: the target held nothing before, and holds no
// pawn afterwards (a promotion leaves the new figure there); a pass always.
bool IsReversiblePly(const TChessboard& child) {
  const TMove& move = child.m_LastMove;
  if (move.IsPass()) return true;
  return (child.m_Board[move.m_To] & 0x3F) != PAWN && child.m_pParent->m_Board[move.m_To] == EMPTY;
}

bool HaveSameSquares(const TChessboard& a, const TChessboard& b) {
  return std::equal(std::begin(a.m_Board), std::end(a.m_Board), std::begin(b.m_Board));
}

// The rights the king and rook squares suggest: 2 for a rook on the a-file
// corner plus 1 for one on the h-file corner, with the king at home.
uint8_t CastlingRightsBySquares(const TChessboard& position, uint8_t colour) {
  const int king = HomeSquare(colour);
  if (position.m_Board[king] != (colour | KING)) return 0;
  const TFigureCode rook = colour | ROOK;
  return 2 * (position.m_Board[king - 4] == rook) + (position.m_Board[king + 3] == rook);
}

// Equal positions for the repetition walks: the same squares and, with the
// black king and a rook at home, the same black castling rights. An ancestor
// in which an en-passant capture was available gave Black (or White) one
// answer more than the later position has, so it is no equal.
bool IsEqualForRepetition(const TChessboard& later, const TChessboard& earlier) {
  if (!HaveSameSquares(later, earlier) || earlier.IsEnPassantCaptureAvailable()) return false;
  return CastlingRightsBySquares(later, BLACK) == 0 ||
         later.CastlingRightsByHistory(BLACK) == earlier.CastlingRightsByHistory(BLACK);
}

// One ply up the line, or null where the walk must end: no parent, a ply that
// cannot be undone, or the search root (nothing above it belongs to the
// search: the set-up line of a FEN position carries made-up moves and plies).
const TChessboard* StepUp(const TChessboard* position) {
  const TChessboard* root = position->m_pSearchData ? position->m_pSearchData->m_pRootChessboard : nullptr;
  if (position == root || !position->m_pParent || !IsReversiblePly(*position)) return nullptr;
  return position->m_pParent;
}

}  // namespace

TSquare FindBlackPassMarkerSquare(const TFigureCode* board, uint8_t passBits) {
  if (passBits != 1 && passBits != 2) return NO_SQUARE;
  for (int square = passBits & 1; square < 64; square += 2)
    if (board[square] == EMPTY) return static_cast<TSquare>(square);
  return NO_SQUARE;
}

uint8_t TChessboard::CastlingRightsByHistory(uint8_t colour) const {
  const int king = HomeSquare(colour);
  if (m_Board[king] != (colour | KING)) return 0;
  const TFigureCode rook = colour | ROOK;
  uint8_t rights = 0;
  if (m_Board[king - 4] == rook && HasCastlingRights(king, king - 4)) rights |= 2;
  if (m_Board[king + 3] == rook && HasCastlingRights(king, king + 3)) rights |= 1;
  return rights;
}

bool TChessboard::IsEnPassantCaptureAvailable() const {
  if (!m_pParent) return false;
  const bool whiteToMove = m_nMoves & 1;
  const int target = m_LastMove.m_To;
  const int origin = whiteToMove ? target + 16 : target - 16;
  const TFigureCode stepper = whiteToMove ? BLACK_PAWN : WHITE_PAWN, capturer = whiteToMove ? WHITE_PAWN : BLACK_PAWN;
  if (target >= 64 || RankOf(target) != (whiteToMove ? 4 : 3) || m_LastMove.m_From != origin ||
      m_Board[target] != stepper)
    return false;
  const uint8_t checker = whiteToMove ? m_WhiteKingChecker : m_BlackKingChecker;
  if (checker != CHECKER_NONE && checker != target) return false;
  return (FileOf(target) > 0 && m_Board[target - 1] == capturer) ||
         (FileOf(target) < 7 && m_Board[target + 1] == capturer);
}

bool TChessboard::IsDeterminedBySquares() const {
  if (!m_pParent) return true;
  if (IsEnPassantCaptureAvailable()) return false;
  for (uint8_t colour : {WHITE, BLACK})
    if (CastlingRightsBySquares(*this, colour) != CastlingRightsByHistory(colour)) return false;
  return true;
}

const TChessboard* TChessboard::FindRepeatedAncestor(uint16_t limit) const {
  const TChessboard* ancestor = this;
  for (int distance = 2;; distance += 2) {
    for (int ply = 0; ply < 2 && ancestor; ++ply) ancestor = StepUp(ancestor);
    if (!ancestor) return nullptr;
    if (distance < 4 || !IsEqualForRepetition(*this, *ancestor)) continue;
    const bool counts = (ancestor->m_nMoves - m_nMoves) % 2 == 0 && ancestor->m_nMoves != 0 && ancestor->m_nMoves <= limit;
    return counts ? ancestor : nullptr;
  }
}

bool TChessboard::IsPositionRepetition() const { return FindRepeatedAncestor(m_nRootMoves) != nullptr; }

uint16_t TChessboard::GetTempoRepetitionPlies(uint16_t limit) const {
  const TChessboard* ancestor = this;
  for (int distance = 1; distance <= 9; ++distance) {
    ancestor = StepUp(ancestor);
    if (!ancestor) return 0;
    if (distance < 3 || distance % 2 == 0 || !IsEqualForRepetition(*this, *ancestor)) continue;
    const bool counts = (ancestor->m_nMoves - m_nMoves) % 2 != 0 && ancestor->m_nMoves <= limit;
    return counts ? ancestor->m_nMoves : 0;
  }
  return 1;
}
