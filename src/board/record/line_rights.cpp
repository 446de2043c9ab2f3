// What the line of a position says about it: the castling and en-passant
// rights it leaves, the made-up line of a position set up from a FEN text,
// whether the squares alone identify the position, and its repetitions.

#include "board/record/line_rights.h"

#include <algorithm>
#include <initializer_list>

#include "board/chessboard.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

// Castling and en-passant rights by the move chain.

bool TChessboard::IsTargetOfMoveChain(TSquare square) const {
  for (const TChessboard* position = this; position->m_pParent; position = position->m_pParent)
    if (position->m_LastMove.m_To == square) return true;
  return false;
}

uint8_t TChessboard::GetCastlingRights() const {
  const TChessboard* owner = m_pSearchData ? m_pSearchData->m_pOwnerChessboard : this;
  uint8_t rights = 0;
  for (const TCastling& castling : g_aCastlings) {
    bool bStanding = m_Board[castling.m_KingSquare] == castling.m_King &&
                     m_Board[castling.m_RookSquare] == castling.m_Rook &&
                     owner->m_Board[castling.m_KingSquare] == castling.m_King &&
                     owner->m_Board[castling.m_RookSquare] == castling.m_Rook;
    if (bStanding && !IsTargetOfMoveChain(castling.m_KingSquare) && !IsTargetOfMoveChain(castling.m_RookSquare))
      rights |= castling.m_Right;
  }
  return rights;
}

TSquare TChessboard::GetEnPassantSquare() const {
  if (!m_pParent) return NO_SQUARE;
  const TMove& move = m_LastMove;
  if (move.m_To >= 64 || FileOf(move.m_From) != FileOf(move.m_To)) return NO_SQUARE;
  // White to move: Black's pawn went from the seventh rank to the fifth.
  const bool bWhiteToMove = m_nMoves & 1;
  const TFigureCode pawn = bWhiteToMove ? BLACK_PAWN : WHITE_PAWN;
  const int fromRank = bWhiteToMove ? 6 : 1;
  const int toRank = bWhiteToMove ? 4 : 3;
  if (RankOf(move.m_From) != fromRank || RankOf(move.m_To) != toRank || m_Board[move.m_To] != pawn)
    return NO_SQUARE;
  return static_cast<TSquare>((move.m_From + move.m_To) / 2);
}

// The made-up line of a FEN position.

void TSetupHistory::Build(TChessboard& position, uint8_t withheldCastlings, const std::optional<TMove>& doubleStep) {
  m_nPositions = 0;
  position.m_pParent = nullptr;
  position.m_LastMove = TMove{0, 0, 0, 0};
  TChessboard* child = &position;
  if (doubleStep) {
    TChessboard& before = AddAbove(*child, *doubleStep);
    before.SetSquare(doubleStep->m_From, before.m_Board[doubleStep->m_To]);
    before.SetSquare(doubleStep->m_To, EMPTY);
    // The reader has checked that this earlier position is possible.
    before.TryRecalculateFromSquares(true);
    child = &before;
  }
  for (int side = 0; side < 2; ++side) {
    const TCastling& shortCastling = g_aCastlings[2 * side];
    const TCastling& longCastling = g_aCastlings[2 * side + 1];
    const uint8_t sideRights = shortCastling.m_Right | longCastling.m_Right;
    const uint8_t withheld = withheldCastlings & sideRights;
    if (!withheld) continue;
    // A move that ends on the king's square takes both castlings away, one
    // that ends on a rook's corner only that rook's.
    TSquare square = withheld == sideRights            ? shortCastling.m_KingSquare
                     : withheld == shortCastling.m_Right ? shortCastling.m_RookSquare
                                                         : longCastling.m_RookSquare;
    child = &AddAbove(*child, TMove{square, square, 0, 0});
  }
}

TChessboard& TSetupHistory::AddAbove(TChessboard& child, const TMove& move) {
  TChessboard& parent = m_aPositions[m_nPositions++];
  parent = child;  // the plain copy: squares and search data shared; no parent yet
  parent.m_nMoves = static_cast<uint16_t>(child.m_nMoves + 1);
  if (parent.m_nRootMoves < parent.m_nMoves) parent.m_nRootMoves = parent.m_nMoves;
  child.m_pParent = &parent;
  child.m_LastMove = move;
  return parent;
}

int TSetupHistory::IndexOf(const TChessboard* position) const {
  for (int i = 0; i < m_nPositions; ++i)
    if (position == &m_aPositions[i]) return i;
  return -1;
}

TChessboard* TSetupHistory::Rebased(const TSetupHistory& source, TChessboard* position) {
  int index = source.IndexOf(position);
  return index >= 0 ? &m_aPositions[index] : position;
}

void TSetupHistory::CopyFrom(const TSetupHistory& source, TSearchData* searchData, TChessboard* newOwner) {
  m_nPositions = source.m_nPositions;
  for (int i = 0; i < m_nPositions; ++i) {
    m_aPositions[i] = source.m_aPositions[i];
    m_aPositions[i].m_pSearchData = searchData;
    m_aPositions[i].m_pParent = Rebased(source, m_aPositions[i].m_pParent);
  }
  if (newOwner) newOwner->m_pParent = Rebased(source, newOwner->m_pParent);
}

// Whether the squares describe the position fully, as the precalculated data
// require.

namespace {

// The rook of cornerSquare keeps its castling right: on its square here and in
// the root position, and no move of the chain went to the corner. The king's
// part is tested by the caller.
bool KeepsCastlingRight(const TChessboard& position, const TChessboard& root, int cornerSquare, TFigureCode rook) {
  return position.m_Board[cornerSquare] == rook && root.m_Board[cornerSquare] == rook &&
         !position.IsTargetOfMoveChain(static_cast<TSquare>(cornerSquare));
}

bool HasCastlingRightOf(const TChessboard& position, const TChessboard& root, uint8_t colour) {
  const int king = KingHome(colour);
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

// Position identity and repetitions.

namespace {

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
  const int king = KingHome(colour);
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
  const int king = KingHome(colour);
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
  const bool bCapturerBeside = (FileOf(target) > 0 && m_Board[target - 1] == capturer) ||
                               (FileOf(target) < 7 && m_Board[target + 1] == capturer);
  return bCapturerBeside && ReturnTrue();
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
    const bool counts =
        (ancestor->m_nMoves - m_nMoves) % 2 == 0 && ancestor->m_nMoves != 0 && ancestor->m_nMoves <= limit;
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
