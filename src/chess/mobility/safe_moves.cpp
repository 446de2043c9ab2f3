// Safe moves: whether a figure, or a whole side, has a legal move after which
// the opponent cannot take the figure that moved. A figure with such a move
// cannot be won by simply attacking it; a side with none is close to losing
// material with every move.

#include "board/chessboard.h"
#include "board/moves/move.h"
#include "board/record/figure_guards.h"

template <uint8_t Side>
bool TChessboard::HasSafeMoveOf(int square, TKingSteps kingSteps) {
  constexpr bool white = Side == WHITE;
  if (static_cast<bool>(m_nMoves & 1) != white) {
    // The other side to move passes first; it cannot pass out of check.
    if ((white ? m_BlackKingChecker : m_WhiteKingChecker) != CHECKER_NONE) return false;
    if (m_nMoves == 0) return false;  // no ply left for the pass
    TChessboard& passed = white ? PlayBlackPassOnNextPly() : PlayWhitePassOnNextPly();
    return passed.HasSafeMoveOf<Side>(square, kingSteps);
  }
  TMove moves[MAX_SIDE_MOVES];
  uint8_t count = 0;
  for (int from = 0; from < 64; ++from)
    if (from == square || (square & ALL_FIGURES))
      count += white ? GenerateWhiteFigureMoves(from, moves + count) : GenerateBlackFigureMoves(from, moves + count);
  count = white ? FilterLegalWhiteMoves(moves, count) : FilterLegalBlackMoves(moves, count);
  for (int i = 0; i < count; ++i) {
    TMove move = moves[i];
    if constexpr (white)
      if (kingSteps == TKingSteps::OnlyUncoveringCheck && !DoesWhiteKingStepUncoverCheck(move)) continue;
    if (m_nMoves == 0) {
      // At the horizon no ply is left to play the move on: it is tried in
      // place (the moves are legal already), and the record put back.
      TChessboardRestorer restorer(this);
      PlayMoveInPlace(move);
      if (white ? !CanBlackTakeOnSquare(move.m_To) : !CanWhiteTakeOnSquare(move.m_To)) return true;
      continue;
    }
    TChessboard& child = CopyToNextPly();
    if constexpr (white) {
      if (child.MakeWhiteMove(move) == MM_MADE && !child.CanBlackTakeOnSquare(move.m_To)) return true;
    } else {
      const uint8_t made = child.MakeBlackMove(move, true);
      // A move into a position White cannot win any more is as good as safe.
      if (made == MM_DEFENDS || (made == MM_MADE && !child.CanWhiteTakeOnSquare(move.m_To))) return true;
    }
  }
  return false;
}

bool TChessboard::HasWhiteFigureSafeMove(int square) { return HasSafeMoveOf<WHITE>(square, TKingSteps::Counted); }

bool TChessboard::HasWhiteFigureSafeMoveEntry(int square) { return HasWhiteFigureSafeMove(square); }

bool TChessboard::HasWhiteSafeMove() { return HasSafeMoveOf<WHITE>(ALL_FIGURES, TKingSteps::OnlyUncoveringCheck); }

bool TChessboard::HasBlackFigureSafeMove(int square) { return HasSafeMoveOf<BLACK>(square, TKingSteps::Counted); }
