// Black officers shut in by their own figures: every bishop, rook, queen and
// knight has only black men on the squares it could step to, and none of the
// men in front of a line piece can step aside to let it out. Then no black
// officer can move, which the mate search uses to judge Black's resources.

#include "board/chessboard.h"
#include "board/squares/geometry.h"

namespace {

// The directions a black officer steps in: its own lines, or its jumps.
struct TStepSet {
  const int8_t (*m_aSteps)[2];
  int m_nCount;
};

TStepSet StepsOf(TFigureCode figure) {
  switch (KindOf(figure)) {
    case BISHOP: return {g_abDiagonalSteps, 4};
    case ROOK: return {g_abOrthogonalSteps, 4};
    case QUEEN: return {g_abQueenDirections, 8};
    case KNIGHT: return {g_abKnightJumps, 8};
    default: return {nullptr, 0};
  }
}

// Every square the officer could step to holds a black man other than the king.
bool IsShutInByBlackMen(const TChessboard& position, int square, TStepSet steps) {
  for (int i = 0; i < steps.m_nCount; ++i) {
    const int file = FileOf(square) + steps.m_aSteps[i][0], rank = RankOf(square) + steps.m_aSteps[i][1];
    if (!IsOnBoard(file, rank)) continue;
    const TFigureCode neighbour = position.m_Board[MakeSquare(file, rank)];
    if (!IsBlack(neighbour) || neighbour == BLACK_KING) return false;
  }
  return true;
}

}  // namespace

bool TChessboard::CanBlackFigureStepAway(int square) {
  const TFigureCode figure = m_Board[square];
  const int file = FileOf(square), rank = RankOf(square);
  auto canGo = [&](int toFile, int toRank, bool bCapture) {
    if (!IsOnBoard(toFile, toRank)) return false;
    const int to = MakeSquare(toFile, toRank);
    const TFigureCode target = m_Board[to];
    if (bCapture ? !IsWhite(target) : IsBlack(target)) return false;
    return !IsBlackFigurePinnedForMove(square, to);
  };
  switch (KindOf(figure)) {
    case KING: return CanBlackFigureMove(file, rank);
    case PAWN:
      return (IsOnBoard(file, rank - 1) && m_Board[MakeSquare(file, rank - 1)] == EMPTY && canGo(file, rank - 1, false)) ||
             canGo(file - 1, rank - 1, true) || canGo(file + 1, rank - 1, true);
    default: {
      const TStepSet steps = StepsOf(figure);
      for (int i = 0; i < steps.m_nCount; ++i)
        if (canGo(file + steps.m_aSteps[i][0], rank + steps.m_aSteps[i][1], false)) return true;
      return false;
    }
  }
}

bool TChessboard::CanBlockingNeighbourStepAway(int square) {
  const TFigureCode figure = m_Board[square];
  const TStepSet steps = StepsOf(figure);
  const bool bJumps = KindOf(figure) == KNIGHT;
  for (int i = 0; i < steps.m_nCount; ++i) {
    const int df = steps.m_aSteps[i][0], dr = steps.m_aSteps[i][1];
    const int file = FileOf(square) + df, rank = RankOf(square) + dr;
    if (!IsOnBoard(file, rank) || !IsBlack(m_Board[MakeSquare(file, rank)])) continue;
    // A neighbour with the board's edge behind it opens no line for a line piece.
    if (!bJumps && !IsOnBoard(file + df, rank + dr)) continue;
    if (CanBlackFigureStepAway(MakeSquare(file, rank))) return true;
  }
  return false;
}

bool TChessboard::AreBlackOfficersWalledInByOwnFigures() const {
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    if (!IsBlack(figure)) continue;
    const TStepSet steps = StepsOf(figure);
    if (steps.m_nCount != 0 && !IsShutInByBlackMen(*this, square, steps)) return false;
  }
  return true;
}

bool TChessboard::AreBlackOfficersBoxedInByOwnFigures(TSquareSet&) {
  for (int square = 0; square < 64; ++square) {
    const TFigureCode figure = m_Board[square];
    if (!IsBlack(figure)) continue;
    const TStepSet steps = StepsOf(figure);
    if (steps.m_nCount == 0) continue;  // pawns and the king are not examined
    if (!IsShutInByBlackMen(*this, square, steps)) return false;
    if (KindOf(figure) != KNIGHT && CanBlockingNeighbourStepAway(square)) return false;
  }
  return true;
}

bool TChessboard::IsBlackQueenNearlyImmobile(int square) const {
  if (m_Board[square] != BLACK_QUEEN) return false;
  int moves = 0;
  for (const auto& step : g_abQueenDirections) {
    for (int file = FileOf(square) + step[0], rank = RankOf(square) + step[1]; IsOnBoard(file, rank);
         file += step[0], rank += step[1]) {
      const TFigureCode figure = m_Board[MakeSquare(file, rank)];
      if (IsBlack(figure)) break;
      ++moves;  // an empty square, or the white figure it may take
      if (figure != EMPTY) break;
    }
    if (moves > 2) return false;
  }
  return true;
}
