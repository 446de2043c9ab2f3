// The left-right mirror of a problem position (files a-h, b-g, c-f, d-e
// exchanged), with what the problem keeps about the position's squares.

#include <utility>

#include "board/chessboard.h"
#include "problems/problem.h"

namespace {

// A king on its castling square with a rook on a corner of its rank: a right
// to castle may exist, and castling has no mirror image.
bool MayCastle(const TFigureCode* board, TFigureCode king, TFigureCode rook, int rank) {
  const int base = MakeSquare(0, rank);
  const bool bKingHome = board[base + 4] == king || board[base + 3] == king;
  return bKingHome && (board[base] == rook || board[base + 7] == rook);
}

TSquare MirroredSquare(TSquare square) {
  return square == NO_SQUARE ? square : static_cast<TSquare>((square & 0xF8) + 7 - (square & 7));
}

void MirrorSortIndicationSquares(TSortIndications& indications) {
  for (auto& [number, list] : indications.m_mapIndications)
    for (TSortIndication& indication : list) {
      indication.m_From = MirroredSquare(indication.m_From);
      indication.m_To = MirroredSquare(indication.m_To);
    }
}

}  // namespace

bool TChessboard::MirrorFiles() {
  const bool bNoCastling =
      !MayCastle(m_Board, WHITE_KING, WHITE_ROOK, 0) && !MayCastle(m_Board, BLACK_KING, BLACK_ROOK, 7);
  for (int rank = 0; rank < 8; ++rank)
    for (int file = 0; file < 4; ++file) std::swap(m_Board[MakeSquare(file, rank)], m_Board[MakeSquare(7 - file, rank)]);
  RecalculateFromSquares(false);
  if (m_pProblem) {
    m_pProblem->m_solvedProblemsRegister.SetRootPosition(*this, nullptr);
    MirrorSortIndicationSquares(m_pProblem->m_sortIndications);
  }
  return bNoCastling;
}
