#include "board/chessboard.h"
#include "board/geometry.h"

namespace {

// The line figure of the side first beyond `square`, seen from target, on a
// line whose kind is given; NO_SQUARE when it is another figure or none.
TSquare LineFigureBeyond(const TChessboard& position, uint8_t side, int square, int target, bool straight) {
  const int file = FileOf(square), rank = RankOf(square);
  const int fileStep = Sign(file - FileOf(target)), rankStep = Sign(rank - RankOf(target));
  const TSquare beyond = FirstFigureOnRay(position.m_Board, file, rank, fileStep, rankStep);
  if (beyond == NO_SQUARE) return NO_SQUARE;
  const TFigureCode code = position.m_Board[beyond];
  return (straight ? IsRookOrQueenOf(side, code) : IsBishopOrQueenOf(side, code)) ? beyond : NO_SQUARE;
}

}  // namespace

template <uint8_t Side>
TSquare TChessboard::GetLineOpenedOntoSquareByEnPassant(const TMove& move, int target) {
  const int from = move.m_From, to = move.m_To;
  const int victim = MakeSquare(FileOf(to), RankOf(from));
  const TFigureCode pawn = Side | PAWN, victimPawn = Opponent(Side) | PAWN;
  if (target == victim) {
    m_Board[from] = EMPTY;
    const int fileStep = Sign(FileOf(from) - FileOf(victim));
    const TSquare first = FirstFigureOnRay(m_Board, FileOf(victim), RankOf(victim), fileStep, 0);
    m_Board[from] = pawn;
    return first != NO_SQUARE && IsRookOrQueenOf(Side, m_Board[first]) ? first : NO_SQUARE;
  }
  if (ShareDiagonal(victim, target) && IsPathEmpty(m_Board, victim, target)) {
    const TSquare found = LineFigureBeyond(*this, Side, victim, target, false);
    if (found != NO_SQUARE) return found;
  }
  if (RankOf(target) == RankOf(from)) {
    m_Board[from] = EMPTY;
    TSquare found = NO_SQUARE;
    if (IsPathEmpty(m_Board, victim, target)) found = LineFigureBeyond(*this, Side, victim, target, true);
    m_Board[from] = pawn;
    if (found != NO_SQUARE) return found;
  }
  if (FileOf(from) == FileOf(target) || RankOf(from) == RankOf(target)) {
    m_Board[victim] = EMPTY;
    TSquare found = NO_SQUARE;
    if (IsPathEmpty(m_Board, from, target)) found = LineFigureBeyond(*this, Side, from, target, true);
    m_Board[victim] = victimPawn;
    if (found != NO_SQUARE) return found;
  }
  if (ShareDiagonal(from, target) && !ShareDiagonal(to, target) && IsPathEmpty(m_Board, from, target))
    return LineFigureBeyond(*this, Side, from, target, false);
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
  return IsFigurePinnedForMove<WHITE>(move.m_From, move.m_To) || DoesEnPassantExposeKing<WHITE>(move);
}

bool TChessboard::DoesWhiteEnPassantDiscoverCheck(const TMove& move) {
  return GetLineOpenedOntoSquareByEnPassant<WHITE>(move, m_BlackKing.Square()) != NO_SQUARE;
}
bool TChessboard::DoesBlackEnPassantDiscoverCheck(const TMove& move) {
  return GetLineOpenedOntoSquareByEnPassant<BLACK>(move, m_WhiteKing.Square()) != NO_SQUARE;
}
