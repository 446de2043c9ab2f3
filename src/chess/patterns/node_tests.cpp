// Small tests that the node analysis, the candidate sub-searches and the
// pattern evaluator ask of a node before they decide how to treat it: which
// king-confining heuristics are in force, whether a black minor figure has
// just come off the edge to a defended square, whether a square lies on a
// white rook's line with one figure between, whether Black still has an
// officer besides a figure just promoted, and whether a white king step
// leaves Black without a safe move.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

// The diagonal neighbours of the square that are on the board and hold no
// black figure: the ways a bishop there has out.
int CountFreeDiagonalNeighbours(const TChessboard& position, int square) {
  int free = 0;
  for (const auto& step : g_abDiagonalSteps) {
    const int file = FileOf(square) + step[0], rank = RankOf(square) + step[1];
    if (IsOnBoard(file, rank) && !IsBlack(position.m_Board[MakeSquare(file, rank)])) ++free;
  }
  return free;
}

}  // namespace

bool TChessboard::IsBlackKingConfinementHeuristicOn(bool bWithSurrounded) const {
  if (m_SpecialHeuristics & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE)) return true;
  return bWithSurrounded && (m_SpecialHeuristics & SH_ASSERTBLACKKINGSURROUNDED);
}

bool TChessboard::DidBlackMinorLeaveEdgeForDefendedSquare() const {
  const int from = m_LastMove.m_From, to = m_LastMove.m_To;
  if (!m_pParent || from >= 64 || to >= 64 || !IsEdgeSquare(from) || IsEdgeSquare(to)) return false;
  const TFigureCode moved = m_Board[to];
  if (moved != BLACK_BISHOP && moved != BLACK_KNIGHT) return false;
  // The figure stood unprotected on the edge and is protected now.
  if (m_pParent->IsSquareAttackedByBlack(FileOf(from), RankOf(from))) return false;
  if (!IsSquareAttackedByBlack(FileOf(to), RankOf(to))) return false;
  if (moved == BLACK_KNIGHT) return true;
  // A bishop counts when it had a single way out on the edge and has more now.
  return CountFreeDiagonalNeighbours(*m_pParent, from) == 1 && CountFreeDiagonalNeighbours(*this, to) > 1;
}

bool TChessboard::IsFindForcedMateLevelAboveThree() const {
  return (m_SpecialHeuristics & SH_FINDFORCEDMATE) && m_pSearchData->m_nFFMLevel >= 4;
}

bool TChessboard::IsSquareOnWhiteRookLineThroughOneFigure(int file, int rank) const {
  const int square = MakeSquare(file, rank);
  // Queens count along their files and ranks only; one figure of either
  // colour may stand between.
  TBitboard heavies = FiguresWithBits(WHITE, ROOK) & (RankSquares(rank) | FileSquares(file));
  heavies &= ~SquareBit(square);
  while (heavies) {
    const int heavy = PopLowestSquare(heavies);
    if (CountSquares(Between(heavy, square) & m_bbOccupied) <= 1) return true;
  }
  return false;
}

TSquare TChessboard::FindDiagonalNeighbourNextToBlackKing(int square) const {
  constexpr int8_t kOrder[4][2] = {{-1, -1}, {-1, +1}, {+1, -1}, {+1, +1}};
  for (const auto& step : kOrder) {
    const int file = FileOf(square) + step[0], rank = RankOf(square) + step[1];
    if (!IsOnBoard(file, rank)) continue;
    if (SquareDistance(file, rank, m_BlackKing.m_File, m_BlackKing.m_Rank) == 1) return TSquare(MakeSquare(file, rank));
  }
  return NO_SQUARE;
}

bool TChessboard::HasBlackOfficerBesidesFreshPromotion() const {
  const int officers = CountBlackOfficers(*this);
  if (officers != 1) return officers > 1;
  if (m_nMoves == m_nRootMoves) return true;
  // Black's last move is this position's with White to move, else the parent's.
  const TMove& blackMove = (m_nMoves & 1) ? m_LastMove : (m_pParent ? m_pParent->m_LastMove : m_LastMove);
  return blackMove.PromotedKind() == 0;
}

bool TChessboard::HasWhiteKingStepLeavingBlackNoSafeMove() {
  const int king = m_WhiteKing.Square();
  for (int file = m_WhiteKing.m_File - 1; file <= m_WhiteKing.m_File + 1; ++file)
    for (int rank = m_WhiteKing.m_Rank - 1; rank <= m_WhiteKing.m_Rank + 1; ++rank) {
      const int target = MakeSquare(file, rank);
      // A white figure's square is no step for the king.
      if (!IsOnBoard(file, rank) || target == king || IsWhite(m_Board[target])) continue;
      bool bAttacked;
      {
        TLiftedFigure lifted(*this, TSquare(king));
        bAttacked = IsSquareAttackedByBlack(file, rank);
      }
      if (!bAttacked && !HasBlackSafeMoveAfterMove(TMove{TSquare(king), TSquare(target), 0, 0})) return true;
    }
  return false;
}
