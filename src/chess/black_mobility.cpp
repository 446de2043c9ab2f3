/*
 * Answers whether Black can move, from the whole side down to a single figure. The side-wide tests
 * generate moves and check each for legality, stopping as soon as the answer is settled. The
 * single-figure tests generate nothing and look only at neighbouring or jump squares and at pins.
 */
#include "board/board_tables.h"
#include "board/chessboard.h"

bool TChessboard::HasBlackLegalMove() {
  TMove moves[MAX_SIDE_MOVES];
  if (m_BlackKingChecker != CHECKER_NONE) {
    const uint8_t count = GenerateBlackCheckEvasions(moves);
    for (int i = 0; i < count; ++i)
      if (IsLegalWhenInCheck<BLACK>(moves[i])) return true;
    return false;
  }
  for (int square = 0; square < 64; ++square) {
    if (!IsBlack(m_Board[square])) continue;
    const uint8_t count = GenerateBlackFigureMoves(square, moves);
    for (int i = 0; i < count; ++i)
      if (IsLegalWhenNotInCheck<BLACK>(moves[i])) return true;
  }
  return false;
}

// Valid only when Black is not in check, because it uses the legality test for that case. It gives
// up at the second legal move.
bool TChessboard::HasBlackExactlyOneLegalMove() const {
  TMove moves[MAX_SIDE_MOVES];
  int found = 0;
  for (int square = 0; square < 64; ++square) {
    if (!IsBlack(m_Board[square])) continue;
    const uint8_t count = GenerateBlackFigureMoves(square, moves);
    for (int i = 0; i < count; ++i)
      if (IsLegalWhenNotInCheck<BLACK>(moves[i]) && ++found > 1) return false;
  }
  return found == 1;
}

namespace {

// One step is enough for a line figure too: if a black figure holds the first square of a ray,
// nothing beyond it can be reached. A check against the king is not considered.
template <typename Steps>
bool CanStep(const TChessboard& position, int file, int rank, const Steps& steps) {
  const int from = MakeSquare(file, rank);
  for (const auto& step : steps) {
    const int toFile = file + step[0], toRank = rank + step[1];
    if (!IsOnBoard(toFile, toRank) || IsBlack(position.m_Board[MakeSquare(toFile, toRank)])) continue;
    if (!position.IsFigurePinnedForMove<BLACK>(from, MakeSquare(toFile, toRank))) return true;
  }
  return false;
}

constexpr int8_t kOrthogonalSteps[4][2] = {{-1, 0}, {+1, 0}, {0, -1}, {0, +1}};
constexpr int8_t kDiagonalSteps[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};

}  // namespace

bool TChessboard::CanBlackFigureStepOrthogonally(int file, int rank) const {
  return CanStep(*this, file, rank, kOrthogonalSteps);
}
bool TChessboard::CanBlackFigureStepDiagonally(int file, int rank) const {
  return CanStep(*this, file, rank, kDiagonalSteps);
}
bool TChessboard::CanBlackKnightMove(int file, int rank) const { return CanStep(*this, file, rank, g_abKnightJumps); }
