// Target squares of the single-queen mate: squares where the lone white
// queen can mate the black king, because the king has only one way out along
// a rank or file and the queen can take the square beyond it.

#include <algorithm>

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace {

constexpr uint32_t NO_TARGET_SQUARES = 255;
constexpr int MAX_TARGET_SQUARES = 4;

// Open for the black king: on the board, no black figure but the king, and
// no white attacker but the queen.
bool IsOpen(TChessboard& position, int file, int rank) {
  if (!IsOnBoard(file, rank)) return false;
  const TFigureCode code = position.m_Board[MakeSquare(file, rank)];
  if (IsBlack(code) && code != BLACK_KING) return false;
  uint8_t attackers[40];
  const uint8_t count = position.ListWhiteAttackersOfSquare<King, MarkPinned, XRay>(file, rank, attackers);
  return count == 0 || (count == 1 && (attackers[0] & 63) == position.m_WhiteQueen);
}

// Corners last, then the more central squares first.
int TargetRank(int square) { return IsCornerSquare(square) ? -1 : EdgeDistance(square); }

}  // namespace

bool TChessboard::IsSingleQueenMatingSquare(int file, int rank) {
  if (!IsOpen(*this, file, rank)) return false;
  int targets[2], count = 0;
  // Along the rank: the one open neighbour (f+d, r) with the squares across
  // it closed; the target lies beyond on the side where the king gets out.
  for (int d : {-1, +1}) {
    if (!IsOpen(*this, file + d, rank) || IsOpen(*this, file - d, rank + 1) || IsOpen(*this, file - d, rank - 1) ||
        IsOpen(*this, file, rank + 1) || IsOpen(*this, file, rank - 1))
      continue;
    const bool above = IsOpen(*this, file + d, rank + 1), below = IsOpen(*this, file + d, rank - 1);
    if (above && below) continue;
    if (above != below) {
      targets[count++] = IsOnBoard(file + 2 * d, rank) ? MakeSquare(file + 2 * d, rank) : -1;
    } else {
      targets[count++] = IsOnBoard(file - 2, rank) ? MakeSquare(file - 2, rank) : -1;
      targets[count++] = IsOnBoard(file + 2, rank) ? MakeSquare(file + 2, rank) : -1;
    }
    break;
  }
  // Along the file, only when the rank gave no direction.
  for (int d : {-1, +1}) {
    if (count) break;
    if (!IsOpen(*this, file, rank + d) || IsOpen(*this, file - 1, rank - d) || IsOpen(*this, file + 1, rank - d) ||
        IsOpen(*this, file - 1, rank) || IsOpen(*this, file + 1, rank))
      continue;
    const bool left = IsOpen(*this, file - 1, rank + d), right = IsOpen(*this, file + 1, rank + d);
    if (left && right) continue;
    if (left != right) {
      targets[count++] = IsOnBoard(file, rank + 2 * d) ? MakeSquare(file, rank + 2 * d) : -1;
    } else {
      targets[count++] = IsOnBoard(file, rank + 2) ? MakeSquare(file, rank + 2) : -1;
      targets[count++] = IsOnBoard(file, rank - 2) ? MakeSquare(file, rank - 2) : -1;
    }
  }
  for (int i = 0; i < count; ++i) {
    if (targets[i] < 0) continue;
    uint8_t attacker;
    if (!FindBlackAttackerOfSquare<NoKing, MarkPinned>(FileOf(targets[i]), RankOf(targets[i]), attacker)) return true;
  }
  return false;
}

uint32_t TChessboard::PackSquaresWithUnattackedNeighbourhood() {
  int squares[64], count = 0;
  for (int file = 0; file < 8; ++file)
    for (int rank = 0; rank < 8; ++rank)
      if (IsSingleQueenMatingSquare(file, rank)) squares[count++] = MakeSquare(file, rank);
  if (count == 0) return NO_TARGET_SQUARES;
  std::stable_sort(squares, squares + count, [](int a, int b) { return TargetRank(a) > TargetRank(b); });
  uint32_t packed = NO_TARGET_SQUARES;
  for (int i = 0; i < count && i < MAX_TARGET_SQUARES; ++i) packed = (packed << 8) + uint32_t(squares[i]);
  return packed;
}
