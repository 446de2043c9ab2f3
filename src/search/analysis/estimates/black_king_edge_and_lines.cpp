// Board predicates the estimate rules of the node analysis ask about the
// black king: escapes along the edge, the edge opposition of the kings, and
// the lines from a square or a pair of squares to the king.

#include <algorithm>

#include "board/chessboard.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

// The edge and the opposition.

bool TChessboard::IsBlackKingEdgeEscapeCovered() {
  return SweepBlackReplies(*this, [](TChessboard& child, const TMove&) {
    return child.BlackKingEdgeDistance() != 0 || child.HasWhiteMateInOne();
  });
}

bool TChessboard::IsEdgeOppositionPattern(int, bool bKingsTwoApart) {
  if (BlackKingEdgeDistance() != 0) return false;
  if (bKingsTwoApart) return true;
  // Only a move of the white king changes the kings' distance: its legal
  // moves (the evasions in check) are the ones to try.
  const int whiteKing = m_WhiteKing.Square(), blackKing = m_BlackKing.Square();
  TMove moves[SIDE_MOVE_LIST_SIZE];
  uint8_t count = m_WhiteKingChecker != CHECKER_NONE ? GenerateWhiteCheckEvasions(moves)
                                                     : GenerateWhiteFigureMoves(whiteKing, moves);
  count = FilterLegalWhiteMoves(moves, count);
  for (int i = 0; i < count; ++i) {
    const int to = moves[i].m_To;
    if (moves[i].m_From != whiteKing) continue;
    const bool bOneLine = FileOf(to) == FileOf(blackKing) || RankOf(to) == RankOf(blackKing);
    if (bOneLine && SquareDistance(to, blackKing) == 2) return true;
  }
  return false;
}

// Lines to the black king.

bool TChessboard::IsSquarePairAlignedWithBlackKing(int a, int b) const {
  const int king = m_BlackKing.Square();
  int step;
  if (RankOf(a) == RankOf(king) && RankOf(b) == RankOf(king))
    step = 1;
  else if (FileOf(a) == FileOf(king) && FileOf(b) == FileOf(king))
    step = 8;
  else
    return false;
  const int first = std::min({a, b, king}), last = std::max({a, b, king});
  for (int square = first + step; square < last; square += step)
    if (square != a && square != b && square != king && m_Board[square] != EMPTY) return false;
  return true;
}

bool TChessboard::IsLineToBlackKingBlockedForBishop(int file, int rank) const {
  const int kingFile = m_BlackKing.m_File, kingRank = m_BlackKing.m_Rank;
  for (const auto& step : g_abDiagonalSteps) {
    // Only the diagonals that come no farther from the king on either axis.
    if (step[0] * (kingFile - file) < 0 || step[1] * (kingRank - rank) < 0) continue;
    for (int f = file + step[0], r = rank + step[1]; IsOnBoard(f, r); f += step[0], r += step[1]) {
      if (LineDistance(f, kingFile) <= 1 && LineDistance(r, kingRank) <= 1) return false;
      if (m_Board[MakeSquare(f, r)] != EMPTY) break;
    }
  }
  return true;
}
