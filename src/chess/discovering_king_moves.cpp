/*
 * Lists the white king's steps off the line joining the two kings, which must share a file, rank
 * or diagonal, and castling along a shared first rank. Whether Black attacks a step's new square
 * is not tested here.
 */
#include "board/chessboard.h"
#include "board/geometry.h"
#include "board/move_writer.h"

namespace {

constexpr int8_t kSteps[8][2] = {{0, -1}, {-1, -1}, {+1, -1}, {0, +1}, {-1, +1}, {+1, +1}, {-1, 0}, {+1, 0}};

}  // namespace

uint8_t TChessboard::GenerateWhiteKingMoves(int file, int rank, TMove* pMoves) const {
  TMove* out = pMoves;
  const int from = MakeSquare(file, rank), blackKing = m_BlackKing.Square();
  const bool straight = file == m_BlackKing.m_File || rank == m_BlackKing.m_Rank;
  for (const auto& step : kSteps) {
    const int toFile = file + step[0], toRank = rank + step[1];
    if (!IsOnBoard(toFile, toRank) || IsWhite(m_Board[MakeSquare(toFile, toRank)])) continue;
    const int to = MakeSquare(toFile, toRank);
    // Kings on e1 and e8: d1, d2, f1 and f2 are written, while e2 stays on the file and is
    // dropped.
    const bool staysOnLine = straight ? (toFile == m_BlackKing.m_File || toRank == m_BlackKing.m_Rank)
                                      : ShareDiagonal(to, blackKing);
    if (!staysOnLine) WriteMove(out, from, to);
  }
  // Castling brings the rook to the king's other side, where it can face a black king on the same
  // rank.
  if (from == 4 && m_BlackKing.m_Rank == 0 && IsPathEmpty(m_Board, from, blackKing) &&
      m_WhiteKingChecker == CHECKER_NONE) {
    if (m_Board[5] == EMPTY && m_Board[6] == EMPTY && m_Board[7] == WHITE_ROOK && HasCastlingRights(4, 7) &&
        !IsCastlingPathAttackedBy<BLACK>(4, 6))
      WriteMove(out, 4, 6);
    if (m_Board[3] == EMPTY && m_Board[2] == EMPTY && m_Board[1] == EMPTY && m_Board[0] == WHITE_ROOK &&
        HasCastlingRights(4, 0) && !IsCastlingPathAttackedBy<BLACK>(4, 2))
      WriteMove(out, 4, 2);
  }
  return static_cast<uint8_t>(out - pMoves);
}
