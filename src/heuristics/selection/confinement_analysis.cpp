// The confinement analysis of the safe-mode decision: when Black has a
// single figure with a safe move (not its king, not a pawn) and the white
// king is among White's movable figures, the white king may step closer,
// and the analysis asks whether that figure is then shut in: with none of
// its moves safe, Black is left with nothing but its king, and the search
// is better run in safe mode.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/material_counts.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

namespace {

constexpr int CONFINEMENT_KING_DISTANCE = 3;

}  // namespace

TSquare TChessboard::FindWhiteKingSquareForConfinement() {
  const int blackKing = m_BlackKing.Square(), whiteKing = m_WhiteKing.Square();
  if (SquareDistance(blackKing, whiteKing) > CONFINEMENT_KING_DISTANCE) return NO_SQUARE;
  // The step that brings the white king nearest to the black king, among
  // the free squares Black does not attack; none when no step gets nearer.
  TSquare best = NO_SQUARE;
  int bestDistance = SquareDistance(blackKing, whiteKing);
  TLiftedFigure king(*this, TSquare(whiteKing));
  for (const auto& step : g_abKingSteps) {
    const int file = m_WhiteKing.m_File + step[0], rank = m_WhiteKing.m_Rank + step[1];
    if (!IsOnBoard(file, rank)) continue;
    const int square = MakeSquare(file, rank);
    const int distance = SquareDistance(blackKing, square);
    if (m_Board[square] != EMPTY || distance <= 1 || distance >= bestDistance || IsSquareAttackedByBlack(file, rank))
      continue;
    best = TSquare(square);
    bestDistance = distance;
  }
  return best;
}

void TChessboard::PrepareConfinementRecord(TConfinementRecord& record, TSquare figure) const {
  record.m_aSquares[0] = figure;
  record.m_aSquares[1] = TSquare(m_WhiteKing.Square());
}

bool TChessboard::TestConfinementFirstSquare(const TConfinementRecord& record) const {
  // Only a black officer can be confined; anything else voids the record.
  const TSquare figure = record.m_aSquares[0];
  if (figure > 63) return false;
  const TFigureCode code = m_Board[figure];
  return !IsBlack(code) || code == BLACK_KING || code == BLACK_PAWN;
}

bool TChessboard::AnalyseConfinement(const TConfinementRecord& record) {
  const TSquare figure = record.m_aSquares[0];
  if (figure > 63) return false;
  TChessboard& blackToMove = (m_nMoves & 1) ? PlayWhitePassOnNextPly() : *this;
  if (blackToMove.m_BlackKingChecker != CHECKER_NONE) return false;
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = blackToMove.GenerateBlackFigureMoves(figure, moves);
  for (uint8_t i = 0; i < count; ++i) {
    bool bDefends;
    if (blackToMove.IsSafeBlackMove(moves[i], bDefends)) return false;
  }
  return true;
}

