/*
 * Derives castling rights and the en-passant square from the figures and the chain of parent
 * positions. GetCastlingRights asks IsTargetOfMoveChain about king and rook squares, so the parent
 * links must be intact, while GetEnPassantSquare needs only the last move.
 */
#include "board/line_rights.h"

#include "board/chessboard.h"
#include "search/search_data.h"

// The first position of the chain has no parent, and its last move is not looked at.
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
    // Arrivals are enough: a king or rook that left and stayed away fails the standing test, and
    // one that returned is found as a target.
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
  // The midpoint is the passed square: 52 to 36 gives 44.
  return static_cast<TSquare>((move.m_From + move.m_To) / 2);
}
