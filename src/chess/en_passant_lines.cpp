/*
 * Names the line figure of the capturing side that an en passant capture opens onto a given
 * square, such as the enemy king's. The cases are tried in a fixed order and the first hit is
 * returned, so two lines opening at once still give one square. The board is the one before the
 * capture; a pawn lifted for a look is put back before returning.
 */
#include "board/chessboard.h"
#include "board/geometry.h"


template <uint8_t Side>
TSquare TChessboard::GetLineOpenedOntoSquareByEnPassant(const TMove& move, int target) {
  const int from = move.m_From, to = move.m_To;
  const int victim = MakeSquare(FileOf(to), RankOf(from));
  const TFigureCode pawn = Side | PAWN, victimPawn = Opponent(Side) | PAWN;
  // Pawns d5 and e5, rook a5, target e5: with d5 lifted, the walk west from e5 meets the rook
  // first.
  if (target == victim) {
    m_Board[from] = EMPTY;
    const int fileStep = Sign(FileOf(from) - FileOf(victim));
    const TSquare first = FirstFigureOnRay(m_Board, FileOf(victim), RankOf(victim), fileStep, 0);
    m_Board[from] = pawn;
    return first != NO_SQUARE && IsRookOrQueenOf(Side, m_Board[first]) ? first : NO_SQUARE;
  }
  // Neither square of the capturing pawn can block this diagonal: it leaves from the taken pawn's
  // rank and lands on its file.
  if (ShareDiagonal(victim, target)) {
    const TSquare found = FindLineFigureBehind(Side, victim, target);
    if (found != NO_SQUARE) return found;
  }
  if (RankOf(target) == RankOf(from)) {
    m_Board[from] = EMPTY;  // both pawns leave the rank
    const TSquare found = FindLineFigureBehind(Side, victim, target);
    m_Board[from] = pawn;
    if (found != NO_SQUARE) return found;
  }
  // The capturing pawn changes both file and rank, so it can open either line; the taken pawn is
  // lifted because it may stand on that rank.
  if (FileOf(from) == FileOf(target) || RankOf(from) == RankOf(target)) {
    m_Board[victim] = EMPTY;
    const TSquare found = FindLineFigureBehind(Side, from, target);
    m_Board[victim] = victimPawn;
    if (found != NO_SQUARE) return found;
  }
  // A capture along the diagonal through the pawn's own square keeps it shut.
  if (ShareDiagonal(from, target) && !ShareDiagonal(to, target)) return FindLineFigureBehind(Side, from, target);
  return NO_SQUARE;
}

template TSquare TChessboard::GetLineOpenedOntoSquareByEnPassant<WHITE>(const TMove&, int);
template TSquare TChessboard::GetLineOpenedOntoSquareByEnPassant<BLACK>(const TMove&, int);

TSquare TChessboard::GetDiscoveredCheckerOfPawnMove(const TMove& move) {
  return GetLineOpenedOntoSquareByEnPassant<WHITE>(move, m_BlackKing.Square());
}
TSquare TChessboard::GetWhiteLineOpenedOntoSquareByEnPassant(const TMove& move, int target) {
  return GetLineOpenedOntoSquareByEnPassant<WHITE>(move, target);
}
TSquare TChessboard::GetBlackLineOpenedOntoSquareByEnPassant(const TMove& move, int target) {
  return GetLineOpenedOntoSquareByEnPassant<BLACK>(move, target);
}

bool TChessboard::IsWhiteEnPassantIllegal(const TMove& move) const {
  // The first test asks about a pin on the moving pawn, the second about lines that open because
  // the taken pawn goes too.
  return IsFigurePinnedForMove<WHITE>(move.m_From, move.m_To) || DoesEnPassantExposeKing<WHITE>(move);
}

bool TChessboard::DoesWhiteEnPassantDiscoverCheck(const TMove& move) {
  return GetLineOpenedOntoSquareByEnPassant<WHITE>(move, m_BlackKing.Square()) != NO_SQUARE;
}
bool TChessboard::DoesBlackEnPassantDiscoverCheck(const TMove& move) {
  return GetLineOpenedOntoSquareByEnPassant<BLACK>(move, m_WhiteKing.Square()) != NO_SQUARE;
}
