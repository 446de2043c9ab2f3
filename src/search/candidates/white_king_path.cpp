// The white king's path toward a square: a depth-first walk over squares
// Black does not attack, nearest candidate first, refusing shortcuts (a step
// the king could have made from an earlier square of the path). The caller
// keeps what the walk learns per square across the recursion.

#include <algorithm>

#include "board/record/figure_guards.h"
#include "board/squares/geometry.h"
#include "search/nodes/node_control.h"

namespace {

constexpr uint8_t ATTACK_UNKNOWN = 255;

}  // namespace

bool TChessboard::IsShortcutToPathSquare(const TSquare* pPath, int count, int square) {
  for (int i = 0; i < count; ++i) {
    const int earlier = pPath[i];
    if (SquareDistance(square, earlier) == 1) return true;
    if (SquareDistance(square, earlier) != 2 || i == count - 1) continue;
    for (TBitboard common = g_abbKingAttacks[square] & g_abbKingAttacks[earlier]; common;) {
      const int between = PopLowestSquare(common);
      if (!IsWhite(m_Board[between]) && !IsSquareAttackedByBlack(FileOf(between), RankOf(between))) return true;
    }
  }
  return false;
}

namespace {

// A step of the white king's path: no white figure, not on the path, not
// attacked by Black (cached), no shortcut.
bool IsPathCandidate(TChessboard& position, const TSquare* pPath, int depth, int step, uint8_t* pAttacks) {
  if (IsWhite(position.m_Board[step]) || std::find(pPath, pPath + depth, step) != pPath + depth) return false;
  if (pAttacks[step] == ATTACK_UNKNOWN) {
    TEmptiedSquare lifted(position, position.m_WhiteKing.Square());
    pAttacks[step] = position.IsSquareAttackedByBlack(FileOf(step), RankOf(step));
  }
  return !pAttacks[step] && !position.IsShortcutToPathSquare(pPath, depth - 1, step);
}

}  // namespace

bool TChessboard::FindWhiteKingPathToSquare(int depth, TSquare* pPath, int from, int target, uint8_t* pAttacks,
                                            uint8_t* pOpen) {
  // A position asked outside a solve has no problem to stop it.
  if (m_pProblem && IsStopMeantForThread(*this)) return false;
  TSquareSet candidates;
  for (int fileStep = -1; fileStep <= 1; ++fileStep)
    for (int rankStep = -1; rankStep <= 1; ++rankStep) {
      const int file = FileOf(from) + fileStep, rank = RankOf(from) + rankStep;
      if ((fileStep || rankStep) && IsOnBoard(file, rank) &&
          IsPathCandidate(*this, pPath, depth, MakeSquare(file, rank), pAttacks))
        candidates.AddUnique(TSquare(MakeSquare(file, rank)));
    }
  SortSquareSetByDistanceFromSquare(candidates, target);
  for (int i = 0; i < candidates.m_nCount; ++i) {
    const TSquare step = candidates.m_aSquares[i];
    pPath[depth] = step;
    if (SquareDistance(step, target) <= 1) {
      pPath[depth + 1] = TSquare(target);
      return true;
    }
    if (!pOpen[step]) continue;
    if (FindWhiteKingPathToSquare(depth + 1, pPath, step, target, pAttacks, pOpen)) return true;
    pOpen[step] = 0;
  }
  return false;
}
