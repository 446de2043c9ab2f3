// Threat tests after a pass: does White threaten mate if Black does nothing,
// and does Black keep a move that costs nothing if White does nothing. The
// candidate lists ask them of a white move before they keep it as a quiet
// candidate; none looks deeper than a short mate test.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"

bool TChessboard::DoesWhiteThreatenMateInOne2() {
  return m_BlackKingChecker == CHECKER_NONE && HasWhiteMateInOneAfterBlackPass();
}

bool TChessboard::DoesWhiteThreatenMateAfterBlackPass() {
  if (m_BlackKingChecker != CHECKER_NONE) return false;
  TChessboard& passed = PlayBlackPassOnNextPly();
  if (passed.HasWhiteMateInOne()) return true;
  if (passed.m_nMoves <= 1) return false;
  if (passed.m_nMoves <= 3) return passed.HasMateWithinThreePlies();
  // The quick test never looks past three plies. The copy lies in a slot
  // above the ones its own moves use, with this position as its parent.
  TChessboard& threePlies = passed.CopyToNextPly();
  threePlies.m_nMoves = 3;
  threePlies.m_pParent = this;
  return threePlies.HasMateWithinThreePlies();
}

bool TChessboard::HasBlackSafeMoveAfterWhitePass() {
  if (m_nMoves & 1) return PlayWhitePassOnNextPly().HasBlackSafeMoveAfterWhitePass();
  // White passed out of check: any legal black move, or taking the checker,
  // already shows the pass was no answer; nothing more is asked then.
  const TChessboard* parent = m_pParent;
  const bool bPassedInCheck = m_LastMove.IsPass() && parent && parent->m_WhiteKingChecker != CHECKER_NONE;
  TMove moves[MAX_SIDE_MOVES];
  for (int square = 0; square < 64; ++square) {
    if (!IsBlack(m_Board[square])) continue;
    if (!bPassedInCheck) {
      if (HasBlackFigureUnpunishedMove(square, false)) return true;
      continue;
    }
    if (square == parent->m_WhiteKingChecker) return true;
    if (FilterLegalBlackMoves(moves, GenerateBlackFigureMoves(square, moves)) != 0) return true;
  }
  return false;
}

bool TChessboard::HasBlackFigureUnpunishedMove(int square, bool bCapturesOnly) {
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateBlackFigureMoves(square, moves);
  const bool bPawn = m_Board[square] == BLACK_PAWN;
  for (uint8_t i = 0; i < count; ++i) {
    const bool bCapture = m_Board[moves[i].m_To] != EMPTY || (bPawn && FileOf(moves[i].m_From) != FileOf(moves[i].m_To));
    if (bCapturesOnly && !bCapture) continue;
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(moves[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE) return true;
    if (!child.CanSideToMoveWinLastMovedFigure() && !child.CanWhiteCaptureSoleBlackQueenOnLastOriginDiagonal() &&
        !child.HasWhiteMateInOne())
      return true;
  }
  return false;
}

bool TChessboard::IsBlackKingSurroundedAssertionBroken() {
  const bool bBroken = IsBlackKingFreeWithoutQuickMate();
  if (bBroken) m_pSearchData->m_nDoubtfulReason = SH_ASSERTBLACKKINGSURROUNDED;
  return bBroken;
}

// Five flight squares or more with the king lifted off its square.
bool TChessboard::IsBlackKingWideOpen() {
  TLiftedFigure king(*this, TSquare(m_BlackKing.Square()));
  return CountBlackKingFlightSquares() >= 5;
}

bool TChessboard::HasMateWithinThreePliesOrFewer() {
  if (m_nMoves <= 1) return HasWhiteMateInOne();
  if (m_nMoves <= 3) return HasMateWithinThreePlies2();
  TChessboard& threePlies = CopyToChildSlot(*this);
  threePlies.m_nMoves = 3;
  threePlies.m_pParent = m_pParent;
  return threePlies.HasMateWithinThreePlies2();
}

bool TChessboard::CanBlackReachSquareWithoutMateInOne(int file, int rank) {
  uint8_t attacker;
  const bool bAttacker = FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, attacker);
  if (m_nMoves & 1) {
    // White to move: in check no pass is possible, so only the attack counts.
    if (m_WhiteKingChecker != CHECKER_NONE) return bAttacker;
    return PlayWhitePassOnNextPly().CanBlackReachSquareWithoutMateInOne(file, rank);
  }
  if (!bAttacker) return false;
  // Only the first attacker is tried, with each of its moves onto the square.
  const int target = MakeSquare(file, rank);
  TMove moves[MAX_SIDE_MOVES];
  const uint8_t count = GenerateBlackFigureMoves(attacker, moves);
  for (uint8_t i = 0; i < count; ++i) {
    if (moves[i].m_To != target) continue;
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(moves[i], false);
    if (made == MM_NOTMADE) continue;
    if (made != MM_MADE || !child.HasWhiteMateInOne()) return true;
  }
  return false;
}
