// Black's answers of one move around a square: the guarding moves White
// cannot punish at once, guards of two squares together, a reply that guards
// now or after a White pass, whether a figure can guard or leave a square,
// whether a black officer can still move, whether a figure's move escapes a
// mate in one, and whether a black queen can give check.

#include "board/chessboard.h"
#include "board/record/figure_guards.h"
#include "board/record/search_data.h"
#include "board/squares/geometry.h"

// Safe guarding moves.

template <bool bSkipAttackers>
uint8_t TChessboard::CollectSafeBlackGuardMoves(int file, int rank, TMove* pMoves, int excluded) {
  const int target = MakeSquare(file, rank);
  uint8_t count = 0;
  for (TBitboard figures = FiguresOf(BLACK) & ~SquareBit(target); figures;) {
    const int square = PopLowestSquare(figures);
    if (square == excluded || !MayFigureGuardDespitePin<BLACK>(square)) continue;
    if (bSkipAttackers && IsSquareAttackedByFigureAt(target, square)) continue;
    // The list has room for a whole side; a figure that would not fit is left out.
    if (count + MAX_FIGURE_GUARD_MOVES > MAX_SIDE_GUARD_MOVES) break;
    count += GenerateBlackFigureMovesGuardingSquare(square, target, pMoves + count);
  }
  // Moves White can take at once are dropped, the rest keep their order.
  uint8_t kept = 0;
  for (int i = 0; i < count; ++i)
    if (IsSafeBlackLanding(pMoves[i])) pMoves[kept++] = pMoves[i];
  return kept;
}

uint8_t TChessboard::ListSafeBlackMovesGuardingSquare(int file, int rank, TMove* pMoves, int excluded) {
  return CollectSafeBlackGuardMoves<true>(file, rank, pMoves, excluded);
}

uint8_t TChessboard::ListSafeBlackMovesGuardingSquare(int file, int rank, TMove* pMoves) {
  return CollectSafeBlackGuardMoves<false>(file, rank, pMoves, NO_SQUARE);
}

uint8_t TChessboard::ListSafeBlackGuardingMovesAfterMove(int square, int from, int to, TMove* pMoves) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(TMove{TSquare(from), TSquare(to), 0, 0});
  return ListSafeBlackGuardingMoves(FileOf(square), RankOf(square), pMoves);
}

bool TChessboard::CanAnyBlackFigureGuardSquareAfterMove(int square, int from, int to) {
  TChessboardRestorer restorer(this);
  PlayMoveInPlace(TMove{TSquare(from), TSquare(to), 0, 0});
  return CanAnyBlackFigureGuardSquare(FileOf(square), RankOf(square));
}

uint8_t TChessboard::ListBlackMovesGuardingBothSquares(int first, int second, TMove* pMoves) {
  uint8_t count = 0;
  for (const auto& [guarded, also] : {std::pair{first, second}, std::pair{second, first}}) {
    TMove guards[MAX_SIDE_GUARD_MOVES];
    const uint8_t listed = ListSafeBlackMovesGuardingSquare(FileOf(guarded), RankOf(guarded), guards, also);
    for (int i = 0; i < listed && count < MAX_SIDE_GUARD_MOVES; ++i)
      if (IsSquareAttackedByBlackAfterMove(FileOf(also), RankOf(also), guards[i])) pMoves[count++] = guards[i];
  }
  return count;
}

// A black reply after which the square is guarded, or guarded by the moved
// figure's next move if White passes. The list is cut at the first move onto
// the excluded square, so the generators' order decides what is looked at.
bool TChessboard::CanBlackReplyGuardSquare(int square, int excluded) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = GenerateBlackReplyList(*this, moves);
  for (int i = 0; i < count; ++i) {
    if (moves[i].m_To == excluded) return false;
    TChessboard& child = CopyToChildSlot(*this);
    const uint8_t made = child.MakeBlackMove(moves[i], false);
    if (made == MM_NOTMADE) continue;
    uint8_t guard;
    if (made == MM_DEFENDS || child.FindBlackAttackerOfSquare<NoKing, SkipPinned>(FileOf(square), RankOf(square), guard))
      return true;
    TMove guards[MAX_FIGURE_GUARD_MOVES];
    if (child.PlayWhitePassOnNextPly().GenerateBlackFigureMovesGuardingSquare(moves[i].m_To, square, guards))
      return true;
  }
  return false;
}

bool TChessboard::CanBlackGuardOrVacateSquare(int file, int rank) {
  const int target = MakeSquare(file, rank);
  for (TBitboard figures = FiguresOf(BLACK); figures;) {
    const int square = PopLowestSquare(figures);
    if (square == target) {
      // A pawn cannot step aside to clear the square in this test.
      if (m_Board[square] == BLACK_PAWN) continue;
      TMove moves[MAX_FIGURE_MOVES];
      if (FilterLegalBlackMoves(moves, GenerateBlackFigureMoves(square, moves))) return true;
      continue;
    }
    if (MayFigureGuardDespitePin<BLACK>(square) && CanBlackFigureGuardSquare(square, target)) return true;
  }
  return false;
}

// Black's mobility.

uint8_t TChessboard::CanBlackOfficerMove() {
  if (m_nMoves & 1) return PlayWhitePassOnNextPly().CanBlackOfficerMove();
  // After a pass made while White stood in check, the checking officer
  // counts as mobile: White's pass cannot have ended that check.
  const bool bPassInCheck =
      m_LastMove.IsPass() && m_pParent && m_pParent->m_WhiteKingChecker != CHECKER_NONE;
  const int checker = bPassInCheck ? m_pParent->m_WhiteKingChecker : NO_SQUARE;
  for (TBitboard officers = FiguresOf(BLACK) & ~FiguresWithBits(BLACK, PAWN) & ~SquareBit(m_BlackKing.Square());
       officers;) {
    const int square = PopLowestSquare(officers);
    if (square == checker) return 1;
    TMove moves[MAX_FIGURE_MOVES];
    if (FilterLegalBlackMoves(moves, GenerateBlackFigureMoves(square, moves))) return 1;
  }
  return 0;
}

// Escapes from a mate in one.

namespace {

// The black move, played on the child slot, leaves White without a mate in
// one, or the move maker already judges it hopeless for White.
bool DoesBlackMoveAvoidMateInOne(TChessboard& position, TMove move) {
  TChessboard& child = CopyToChildSlot(position);
  const uint8_t made = child.MakeBlackMove(move, false);
  return made == MM_DEFENDS || (made == MM_MADE && !child.HasWhiteMateInOne());
}

}  // namespace

bool TChessboard::CanBlackFigureMoveAvoidMateInOne(int square, bool bCapturesOnly) {
  TMove moves[MAX_FIGURE_MOVES];
  const uint8_t count = GenerateBlackFigureMoves(square, moves);
  const bool bPawn = m_Board[square] == BLACK_PAWN;
  for (int i = 0; i < count; ++i) {
    const int to = moves[i].m_To;
    const bool bCapture = m_Board[to] != EMPTY || (bPawn && FileOf(to) != FileOf(square));
    if (bCapturesOnly && !bCapture) continue;
    if (DoesBlackMoveAvoidMateInOne(*this, moves[i])) return true;
  }
  return false;
}

bool TChessboard::CanBlackGuardSquareWithoutMateInOne(int square) {
  if (m_nMoves & 1) return PlayWhitePassOnNextPly().CanBlackGuardSquareWithoutMateInOne(square);
  TMove guards[MAX_SIDE_GUARD_MOVES];
  const uint8_t count = ListBlackMovesGuardingSquareExcept(FileOf(square), RankOf(square), guards, NO_SQUARE);
  for (int i = 0; i < count; ++i)
    if (DoesBlackMoveAvoidMateInOne(*this, guards[i])) return true;
  return false;
}

bool TChessboard::CanBlackFigureAvoidMateInOne(int square) {
  if (!(m_nMoves & 1)) return CanBlackFigureMoveAvoidMateInOne(square, false);
  if (m_WhiteKingChecker == CHECKER_NONE) return PlayWhitePassOnNextPly().CanBlackFigureMoveAvoidMateInOne(square, false);
  // White must answer the check first; every answer must leave the figure an escape.
  TMove evasions[MAX_SIDE_MOVES];
  const uint8_t count = GenerateWhiteCheckEvasions(evasions);
  for (int i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(evasions[i]) != MM_MADE) continue;
    if (evasions[i].m_To == square || !child.CanBlackFigureMoveAvoidMateInOne(square, false)) return false;
  }
  return true;
}

// Checks of a black queen.

bool TChessboard::CanBlackQueenGiveCheck(int square) {
  const int king = m_WhiteKing.Square();
  const bool bInCheck = m_BlackKingChecker != CHECKER_NONE;
  const auto allowed = [&](int to) {
    const TMove move{TSquare(square), TSquare(to), 0, 0};
    return bInCheck ? IsLegalWhenInCheck<BLACK>(move) : !IsFigurePinnedForMove<BLACK>(square, to);
  };
  // From the square the queen reaches it would see the white king.
  const auto checksFrom = [&](int to) { return to != king && ShareLine(to, king) && IsPathEmptyBut(to, king, square); };
  for (const auto& step : g_abQueenDirections)
    for (int file = FileOf(square) + step[0], rank = RankOf(square) + step[1]; IsOnBoard(file, rank);
         file += step[0], rank += step[1]) {
      const int to = MakeSquare(file, rank);
      if (IsBlack(m_Board[to])) break;
      if (checksFrom(to) && allowed(to)) return true;
      if (m_Board[to] != EMPTY) break;
    }
  return false;
}
