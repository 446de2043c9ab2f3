// Forcing white moves: moves that leave Black little choice. A move is
// forcing when it checks, leaves Black one legal move, opens a white line
// onto the black king by a capture, or threatens mate; failing that, a quiet
// move still counts when White is ahead on material and the black king is
// boxed in so tightly that Black has nothing safe to do.

#include <algorithm>

#include "board/figure_guards.h"
#include "board/geometry.h"
#include "board/material.h"
#include "board/search_data.h"

namespace {

// The figure a move took, the pawn of an en-passant capture included; EMPTY
// for a quiet move or a pass.
TFigureCode CapturedBy(const TChessboard& before, const TMove& move) {
  if (move.IsPass()) return EMPTY;
  const TFigureCode target = before.m_Board[move.m_To];
  const bool enPassant = before.m_Board[move.m_From] == WHITE_PAWN && target == EMPTY &&
                         FileOf(move.m_From) != FileOf(move.m_To);
  return enPassant ? BLACK_PAWN : target;
}

}  // namespace

// The threat a played white move must keep (this: before the move, child:
// after it, Black to move and not in check). A quiet move, or any move while
// White has no heavy figure or Black many figures, must threaten mate in
// one; so must a small capture that let a black queen go, and a capture by
// a figure Black can win back. Any other capture may threaten mate within
// three plies.
bool TChessboard::DoesWhiteMoveKeepThreat(const TMove& move, TChessboard& child) const {
  const TFigureCode captured = CapturedBy(*this, move);
  if (captured == EMPTY || CountHeavyFigures(m_aFigureCounts, WHITE) == 0 || CountOfficers(m_aFigureCounts, BLACK) > 4)
    return child.DoesWhiteThreatenMateInOne2();
  const bool bQueenLeft = FigureValue(captured) < 4 && m_aFigureCounts[FC_BLACK_QUEENS] && CouldWhiteWinBlackQueen();
  if (bQueenLeft || !child.IsLastMovedWhiteFigureSafe(move)) return child.DoesWhiteThreatenMateInOne2();
  return child.DoesWhiteThreatenMateAfterBlackPass();
}

// White to move: a black queen White could win now. In check only a queen
// that gives the check or stands on the checking line counts, and against a
// check from another figure only the white king's own capture is asked.
bool TChessboard::CouldWhiteWinBlackQueen() const {
  TChessboard& position = const_cast<TChessboard&>(*this);
  const uint8_t checker = m_WhiteKingChecker;
  const int king = m_WhiteKing.Square();
  for (int queen = 0; queen < 64; ++queen) {
    if (m_Board[queen] != BLACK_QUEEN) continue;
    const bool bCheckedByQueen = checker == queen;
    const bool bOnCheckingLine = checker < 64 && IsSquareBetween(queen, king, checker);
    if (checker != CHECKER_NONE && !bCheckedByQueen && !bOnCheckingLine) continue;
    if (AreAdjacentOrEqual(queen, king)) {
      TLiftedFigure lifted(position, TSquare(king));
      if (!IsSquareAttackedByBlack(FileOf(queen), RankOf(queen))) return true;
    }
    uint8_t taker;
    if ((checker == CHECKER_NONE || bCheckedByQueen) &&
        FindWhiteAttackerOfSquare<NoKing, SkipPinned>(FileOf(queen), RankOf(queen), taker))
      return true;
  }
  return false;
}

// Black to move after the white move: the figure that moved cannot be won at
// once, neither by the black king (unless White covers the square behind
// it) nor by an unpinned black figure, nor, as a pawn's double step, en
// passant.
bool TChessboard::IsLastMovedWhiteFigureSafe(const TMove& move) {
  const int to = move.m_To, file = FileOf(to), rank = RankOf(to);
  if (AreAdjacentOrEqual(to, m_BlackKing.Square())) {
    TLiftedFigure king(*this, TSquare(m_BlackKing.Square()));
    if (!IsSquareAttackedByWhiteByRays(file, rank)) return false;
  }
  uint8_t taker;
  if (FindBlackAttackerOfSquare<NoKing, SkipPinned>(file, rank, taker)) return false;
  return !CanBlackTakeDoubleStepEnPassant(move);
}

bool TChessboard::CanBlackTakeDoubleStepEnPassant(const TMove& move) const {
  const int from = move.m_From, to = move.m_To;
  if (m_Board[to] != WHITE_PAWN || to - from != 16 || (m_nMoves & 1)) return false;
  for (const int beside : {to - 1, to + 1}) {
    if (RankOf(beside) != RankOf(to) || m_Board[beside] != BLACK_PAWN) continue;
    if (!IsBlackEnPassantIllegal(TMove{TSquare(beside), TSquare(to - 8), 0, 0})) return true;
  }
  return false;
}

uint8_t TChessboard::AppendForcingWhiteMoves(uint8_t count, TMove* pMoves) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t total = GenerateWhiteMoveList(*this, moves);
  const uint8_t given = count;
  for (uint8_t i = 0; i < total; ++i) {
    const TMove move = moves[i];
    if (std::any_of(pMoves, pMoves + given, [&](const TMove& listed) { return listed.IsSameMove(move); })) continue;
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    const bool bOpensLine = CapturedBy(*this, move) != EMPTY && child.m_Board[move.m_To] != WHITE_PAWN &&
                            child.IsSquareOnOpenLineFromWhiteSliderToBlackKing(move.m_To);
    const bool bForcing = child.m_BlackKingChecker != CHECKER_NONE || child.HasBlackExactlyOneLegalMove() || bOpensLine ||
                          DoesWhiteMoveKeepThreat(move, child) ||
                          (child.m_nMoves > 2 && child.PassesMaterialGate(move, *this));
    if (bForcing) pMoves[count++] = move;
  }
  return count;
}

uint8_t TChessboard::ListForcingWhiteMoves(TMove* pMoves) {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t total = GenerateWhiteMoveList(*this, moves);
  uint8_t count = 0;
  for (uint8_t i = 0; i < total; ++i) {
    const TMove move = moves[i];
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    const bool bThreat = child.m_BlackKingChecker != CHECKER_NONE ? child.DoesWhiteThreatenMateInOne2()
                                                                   : DoesWhiteMoveKeepThreat(move, child);
    if (bThreat || (child.m_nMoves > 2 && child.PassesMaterialGate(move, *this))) pMoves[count++] = move;
  }
  return count;
}

bool TChessboard::HasForcingWhiteMoveWithSafeFigure() {
  TMove moves[SIDE_MOVE_LIST_SIZE];
  const uint8_t count = ListForcingWhiteMoves(moves);
  for (uint8_t i = 0; i < count; ++i) {
    TChessboard& child = CopyToChildSlot(*this);
    if (child.MakeWhiteMove(moves[i]) != MM_MADE) continue;
    const uint8_t checker = child.m_BlackKingChecker;
    if (checker == CHECKER_DOUBLE) {
      // In double check the king alone answers: the figure is safe away from
      // it or covered.
      const int to = moves[i].m_To;
      if (!AreAdjacentOrEqual(to, child.m_BlackKing.Square())) return true;
      TLiftedFigure king(child, TSquare(child.m_BlackKing.Square()));
      if (child.IsSquareAttackedByWhiteByRays(FileOf(to), RankOf(to))) return true;
      continue;
    }
    // In single check the checker must be safe, else the moved figure.
    const TMove judged = checker == CHECKER_NONE ? moves[i] : TMove{moves[i].m_From, checker, 0, 0};
    if (child.IsLastMovedWhiteFigureSafe(judged)) return true;
  }
  return false;
}

bool TChessboard::HasWhiteMateInOneAfterBlackPass2() {
  TChessboard& copy = CopyToNextPly();
  if (m_BlackKingChecker == CHECKER_NONE) copy.MakeBlackNullMove();
  return copy.HasWhiteMateInOneByFigureMoves();
}
