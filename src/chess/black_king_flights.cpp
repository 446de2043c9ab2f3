/*
 * Works out which squares around the black king are open to it: on the board, not held by a black
 * figure and not attacked by White. Two methods ask the attack test square by square, one counting
 * and one stopping at the first hit. The third enters White's attacks in a 3 x 3 box instead and
 * also describes how two or three free squares lie to each other.
 */
#include "board/board_tables.h"
#include "board/chessboard.h"
#include "board/geometry.h"

uint8_t TChessboard::CountBlackKingFlightSquares() const {
  uint8_t count = 0;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = m_BlackKing.m_File + fileStep, rank = m_BlackKing.m_Rank + rankStep;
      if ((fileStep || rankStep) && IsOnBoard(file, rank) && !IsBlack(m_Board[MakeSquare(file, rank)]) &&
          !IsSquareAttackedByWhite(file, rank))
        ++count;
    }
  return count;
}

bool TChessboard::HasBlackKingFlightSquareFrom(int file, int rank) {
  const int square = MakeSquare(file, rank);
  const TFigureCode lifted = m_Board[square];
  // The figure's square is emptied so that it cannot shield the squares behind it from white
  // lines. The loops end through found rather than a return, so the square is always restored.
  m_Board[square] = EMPTY;
  bool found = false;
  for (int fileStep = -1; fileStep <= 1 && !found; ++fileStep)
    for (int rankStep = -1; rankStep <= 1 && !found; ++rankStep) {
      const int toFile = file + fileStep, toRank = rank + rankStep;
      found = (fileStep || rankStep) && IsOnBoard(toFile, toRank) && !IsBlack(m_Board[MakeSquare(toFile, toRank)]) &&
              !IsSquareAttackedByWhite(toFile, toRank);
    }
  m_Board[square] = lifted;
  return found;
}

namespace {

// The 3 x 3 box around the black king; cell (file offset + 1) * 3 + (rank offset + 1).
struct TKingBox {
  bool m_aFree[9];
  int m_KingFile, m_KingRank;

  bool Contains(int file, int rank) const {
    return Distance(file - m_KingFile) <= 1 && Distance(rank - m_KingRank) <= 1;
  }
  void Block(int file, int rank) {
    if (Contains(file, rank)) m_aFree[(file - m_KingFile + 1) * 3 + (rank - m_KingRank + 1)] = false;
  }
};

// Blocks the box squares a line figure on `square` reaches along its rays,
// passing through the black king's square.
void BlockAlongRays(TKingBox& box, const TFigureCode* board, int square, int kingSquare, const int8_t (*rays)[2]) {
  for (int ray = 0; ray < 4; ++ray) {
    for (int file = FileOf(square) + rays[ray][0], rank = RankOf(square) + rays[ray][1]; IsOnBoard(file, rank);
         file += rays[ray][0], rank += rays[ray][1]) {
      // The square is blocked before the ray stops there, because a white figure standing on it is
      // covered by the line figure and the king may not take it.
      box.Block(file, rank);
      const int reached = MakeSquare(file, rank);
      if (board[reached] != EMPTY && reached != kingSquare) break;
    }
  }
}

constexpr int8_t kStraightRays[4][2] = {{0, +1}, {0, -1}, {+1, 0}, {-1, 0}};
constexpr int8_t kDiagonalRays[4][2] = {{+1, +1}, {-1, +1}, {+1, -1}, {-1, -1}};

}  // namespace

// The flags are written only for their own counts, pairFlag for two free squares and lineFlag for
// three, so the caller must set both beforehand.
uint8_t TChessboard::CountBlackKingFlightSquaresWithShape(uint8_t& pairFlag, uint8_t& lineFlag) const {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  const int kingSquare = m_BlackKing.Square();
  TKingBox box{{true, true, true, true, true, true, true, true, true}, kingFile, kingRank};
  for (int cell = 0; cell < 9; ++cell) {
    const int file = kingFile + cell / 3 - 1, rank = kingRank + cell % 3 - 1;
    if (IsBlack(m_Board[MakeSquare(file, rank)]) && cell != 4) box.m_aFree[cell] = false;
  }
  for (int slot = 0; slot < m_aFigureCounts[FC_WHITE_ROOKS] && slot < 2; ++slot)
    BlockAlongRays(box, m_Board, m_aWhiteRooks[slot], kingSquare, kStraightRays);
  for (int slot = 0; slot < m_aFigureCounts[FC_WHITE_BISHOPS] && slot < 2; ++slot) {
    const int bishop = m_aWhiteBishops[slot];
    // A bishop reaches the box only when its file and rank distances to the
    // king differ by at most two.
    if (Distance(Distance(FileOf(bishop) - kingFile) - Distance(RankOf(bishop) - kingRank)) <= 2)
      BlockAlongRays(box, m_Board, bishop, kingSquare, kDiagonalRays);
  }
  for (int slot = 0; slot < m_aFigureCounts[FC_WHITE_KNIGHTS] && slot < 2; ++slot) {
    const int knight = m_aWhiteKnights[slot];
    // A jump covers at most two files or ranks and the box reaches one from the king, so a knight
    // more than three away cannot touch it.
    if (Distance(FileOf(knight) - kingFile) > 3 || Distance(RankOf(knight) - kingRank) > 3) continue;
    for (const auto& jump : g_abKnightJumps) box.Block(FileOf(knight) + jump[0], RankOf(knight) + jump[1]);
  }
  if (Distance(m_WhiteKing.m_File - kingFile) <= 2 && Distance(m_WhiteKing.m_Rank - kingRank) <= 2)
    for (const auto& step : g_abKingSteps) box.Block(m_WhiteKing.m_File + step[0], m_WhiteKing.m_Rank + step[1]);
  for (int cell = 0; cell < 9; ++cell) {
    const int file = kingFile + cell / 3 - 1, rank = kingRank + cell % 3 - 1;
    for (int side : {-1, +1})
      if (rank >= 1 && IsOnBoard(file + side, rank - 1) && m_Board[MakeSquare(file + side, rank - 1)] == WHITE_PAWN)
        box.m_aFree[cell] = false;
  }

  int freeCells[8];
  uint8_t count = 0;
  for (int cell = 0; cell < 9; ++cell)
    if (cell != 4 && box.m_aFree[cell]) freeCells[count++] = cell;
  if (count == 2) {
    const int difference = freeCells[1] - freeCells[0];
    // True when the two squares share a diagonal. Cells 1 and 5 differ by 4 and touch at a corner,
    // 0 and 8 are opposite corners, and 1 and 3 differ by 2 across files. Cells 0 and 2 also
    // differ by 2 but lie on one file, so they do not count.
    pairFlag = difference == 4 || difference == 8 || (difference == 2 && freeCells[0] / 3 != freeCells[1] / 3);
  } else if (count == 3) {
    const int rankOffset = freeCells[0] % 3;
    // Three cells with the same remainder share a rank. Since the king's own cell is left out,
    // that rank is the one above or below him: 0, 3 and 6 all give 0.
    lineFlag = freeCells[1] % 3 == rankOffset && freeCells[2] % 3 == rankOffset;
  }
  return count;
}
