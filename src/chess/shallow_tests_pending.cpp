#include "board/chessboard.h"
#include "chess/exhaustive_mate.h"
#include "search/search_data.h"

// Not yet built: the five-ply mate search with its register probes and stores; neutral behaviour: the exact answer by trying every move.
bool TChessboard::HasMateWithinFivePlies() { return ForcesMateByTryingEveryMove(*this); }

// Not yet built: the threat test with its register probe; neutral behaviour: the exact answer (mate in one after a Black pass).
bool TChessboard::DoesWhiteThreatenMateInOne2() { return HasWhiteMateInOneAfterBlackPass(); }

// Not yet built: the threat test after a pass with its quick patterns; neutral behaviour: the exact answer by trying every move.
bool TChessboard::DoesWhiteThreatenMateAfterBlackPass() {
  if (m_BlackKingChecker != CHECKER_NONE) return false;
  TChessboard& passed = PlayBlackPassOnNextPly();
  if (passed.HasWhiteMateInOne()) return true;
  if (passed.m_nMoves <= 1) return false;
  if (passed.m_nMoves <= 3) return passed.HasMateWithinThreePlies();
  // A copy limited to three plies, in a slot above the ones its moves use.
  TChessboard& threeMoves = passed.CopyToNextPly();
  threeMoves.m_nMoves = 3;
  threeMoves.m_pParent = passed.m_pParent;
  return threeMoves.HasMateWithinThreePlies();
}

// Not yet built: the safe-move test after a White pass; neutral behaviour: the exact answer by trying every black move.
bool TChessboard::HasBlackSafeMoveAfterWhitePass() {
  if (m_nMoves & 1) return PlayWhitePassOnNextPly().HasBlackSafeMoveAfterWhitePass();
  TMove moves[MAX_SIDE_MOVES];
  TChessboard& child = m_pSearchData->m_pPlyStack[m_nMoves];
  for (int square = 0; square < 64; ++square) {
    if (!IsBlack(m_Board[square])) continue;
    const uint8_t count = GenerateBlackFigureMoves(square, moves);
    for (int i = 0; i < count; ++i) {
      child = *this;
      child.m_pParent = this;
      const uint8_t made = child.MakeBlackMove(moves[i], false);
      if (made == MM_DEFENDS) return true;
      if (made == MM_MADE && !child.HasWhiteMateInOne() && !child.CanSideToMoveWinLastMovedFigure()) return true;
    }
  }
  return false;
}

// Not yet built: the repetition-answer filter; neutral behaviour: every legal white move counts.
uint8_t TChessboard::ListWhiteMovesWithoutRepetitionAnswer(TMove* pMoves) {
  uint8_t count = 0;
  if (m_WhiteKingChecker != CHECKER_NONE) count = GenerateWhiteCheckEvasions(pMoves);
  else
    for (int square = 0; square < 64; ++square) count += GenerateWhiteFigureMoves(square, pMoves + count);
  return FilterLegalWhiteMoves(pMoves, count);
}

// Not yet built: the blocked-figure tests; neutral behaviour: black figures never count as blocked.
bool TChessboard::AreBlackFiguresBlocked(TSquareSet&) { return false; }
bool TChessboard::AreBlackFiguresPermanentlyBlocked(TSquareSet&) { return false; }
bool TChessboard::IsLockedExceptWhiteQueen(int) { return false; }

// Not yet built: the walled-in tests of white figures; neutral behaviour: never walled in.
bool TChessboard::IsWhiteBishopWalledIn(int) const { return false; }
bool TChessboard::IsWhiteRookWalledIn(int) const { return false; }

// Not yet built: the single-queen-mate decision of the search; neutral behaviour: the heuristic is never switched on.
bool TChessboard::TrySetSingleQueenMate() { return false; }

// Not yet built: the guard test of black figures; neutral behaviour: Black can always guard the square.
bool TChessboard::CanAnyBlackFigureGuardSquare(int, int) { return true; }
