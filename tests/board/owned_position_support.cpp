/*
 * Reads a FEN into a board with its own search data and plays moves on copies kept in that data's
 * ply stack.
 */
#include "owned_position_support.h"

#include <stdexcept>

#include "board/search_data.h"
#include "position_support.h"

TFENPosition::TFENPosition(const char* fen, uint16_t plies) {
  m_Board.m_nMoves = plies;
  bool castlingDiffers = false, enPassantGiven = false;
  if (!m_Board.SetFromFEN(fen, castlingDiffers, enPassantGiven)) throw std::invalid_argument(fen);
  // Taken after the read, because the reader may change m_nMoves to fit the side to move.
  m_Board.m_nRootMoves = m_Board.m_nMoves;
}

TFENPosition::~TFENPosition() { m_Board.DeleteSearchData(); }

TChessboard& PlyCopy(TChessboard& parent) {
  TChessboard& child = parent.m_pSearchData->m_pPlyStack[parent.m_nMoves];
  child = parent;
  child.m_pParent = &parent;
  return child;
}

TPlayed Play(TChessboard& parent, const char* text) {
  TChessboard& child = PlyCopy(parent);
  TMove move = MakeMove(text);
  // Odd plies left mean White moves, so at 9 MakeWhiteMove runs.
  const uint8_t result = parent.m_nMoves & 1 ? child.MakeWhiteMove(move) : child.MakeBlackMove(move, false);
  return {result, &child};
}
